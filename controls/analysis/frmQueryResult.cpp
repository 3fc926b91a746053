/*
 * Shows a recordset's rows in a read-only grid. setRsResult builds a new model from the field
 * names and from each record between the first one and EOF, turning each value into text. The
 * first show paints the skin's form back colour.
 */
#include "controls/analysis/frmQueryResult.h"

#include "controls/analysis/PindrelModule.h"
#include "platform/ado/Fields.h"
#include "platform/ado/Recordset.h"
#include "platform/widgets/Placement.h"
#include "platform/widgets/SkinColours.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace Pindrel {

frmQueryResult::frmQueryResult(QWidget *parent) : QDialog(parent), m_grid(new QTableView(this))
{
    setObjectName(QStringLiteral("frmQueryResult"));
    Widgets::CentreWhenShown(this);
    setWindowTitle(QStringLiteral("Query Result"));
    m_grid->setObjectName(QStringLiteral("dtResult"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    resize(640, 400);
}

void frmQueryResult::setRsResult(const std::shared_ptr<ADODB::Recordset> &rsResult)
{
    // The model is parented to the dialog and freed with it; each call adds another model and the
    // grid shows the newest.
    auto *model = new QStandardItemModel(this);
    const ADODB::Fields &fields = rsResult->Fields();
    QStringList headings;
    for (qint32 column = 0; column < fields.Count(); ++column)
        headings << fields.Item(column).Name();
    model->setHorizontalHeaderLabels(headings);
    // Rewinds so that rows already passed are shown too; a count of zero skips the move on an
    // empty recordset.
    if (rsResult->RecordCount() != 0)
        rsResult->MoveFirst();
    for (; !rsResult->Eof(); rsResult->MoveNext()) {
        QList<QStandardItem *> row;
        for (qint32 column = 0; column < fields.Count(); ++column) {
            const QVariant value = fields.Item(column).Value();
            // Null values become empty cells.
            row << new QStandardItem(value.isNull() ? QString() : value.toString());
        }
        model->appendRow(row);
    }
    m_grid->setModel(model);
}

void frmQueryResult::showEvent(QShowEvent *event)
{
    // The skin is painted before the base showEvent, and only on the first show.
    if (m_firstActivation) {
        m_firstActivation = false;
        // A skin without that colour leaves the window's own.
        if (m_gSkin)
            Widgets::setBackColor(this, general().colourOrNone(&Controls::General::GetFormBackColor, m_gSkin));
    }
    QDialog::showEvent(event);
}

} // namespace Pindrel
