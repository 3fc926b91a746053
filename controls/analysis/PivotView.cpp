/*
 * Turns the fields set through the control interface into a pivot grid. addField stores each
 * field's settings in a Field whose setters change them in place until refresh copies them all.
 * refresh has a PivotAggregator read the record source grouped by the model's key and data fields,
 * loads the groups into the PivotModel, rebuilds one labelled combo box per page field and shows
 * the grid. Picking a page choice passes its id to the model and resizes the columns. A private
 * delegate paints each cell from the view's Look by the kind the model reports for it, so Look
 * setters take effect at the next paint.
 */
#include "controls/analysis/PivotView.h"

#include "platform/com/ComError.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/widgets/SkinColours.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <qdrawutil.h>

namespace Pindrel {

// One field's settings, edited through the PivotField reference that addField returns and read
// back by settings() at refresh.
class PivotView::Field : public PivotField {
public:
    explicit Field(PivotFieldSettings settings) : m_settings(std::move(settings)) {}
    void setNumberFormat(const QString &format) override { m_settings.numberFormat = format; }
    void setFooterType(qint32 type) override { m_settings.footerType = type; }
    void setFooterCaption(const QString &caption) override { m_settings.footerCaption = caption; }
    void setSortOrder(qint32 order) override { m_settings.sortOrder = order; }
    void setAggregate(qint32 function) override { m_settings.aggregate = function; }
    const PivotFieldSettings &settings() const { return m_settings; }

private:
    PivotFieldSettings m_settings;
};

namespace {

// Draws each cell with the colours and font of its kind, and headings with their style's edge
// (1 and 2 raised, 3 and 4 sunken; 2 and 4 heavy).
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(const PivotView::Look &look, const PivotModel &model, QObject *parent)
        : QStyledItemDelegate(parent), m_look(look), m_model(model)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base paint draws background and text with the colours chosen in initStyleOption; the
        // edge is drawn over them, and only for heading and caption cells.
        QStyledItemDelegate::paint(painter, option, index);
        const auto kind = index.data(PivotModel::KindRole).toInt();
        if (kind != PivotModel::Heading && kind != PivotModel::FieldCaption)
            return;
        // Rows above headingRows() head the columns, so they take the column style; the other
        // heading and caption cells take the row style. With two heading rows, row 1 uses
        // columnStyle and row 2 uses rowStyle.
        const bool columnHeading = index.row() < m_model.headingRows();
        const qint32 style = columnHeading ? m_look.columnStyle : m_look.rowStyle;
        if (style <= 0)
            return;
        // Style 3 gives a sunken edge of width 1, style 2 a raised edge of width 2.
        qDrawShadePanel(painter, option.rect, option.palette, style >= 3, style % 2 == 0 ? 2 : 1);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Starts from the grid's own look, which Blank and Data cells keep; headings change
        // colours but keep the grid's bold.
        qint32 back = m_look.back;
        qint32 fore = m_look.fore;
        bool bold = m_look.bold;
        switch (index.data(PivotModel::KindRole).toInt()) {
        case PivotModel::FieldCaption:
            back = m_look.fieldBack;
            fore = m_look.fieldFore;
            bold = m_look.fieldBold;
            break;
        case PivotModel::Heading:
            back = m_look.headingBack;
            fore = m_look.headingFore;
            break;
        case PivotModel::Total:
            back = m_look.totalBack;
            fore = m_look.totalFore;
            bold = m_look.totalBold;
            break;
        default:
            break;
        }
        // Any negative colour keeps the palette's.
        if (back >= 0)
            option->backgroundBrush = Widgets::colorFromLong(back);
        if (fore >= 0)
            option->palette.setColor(QPalette::Text, Widgets::colorFromLong(fore));
        option->font.setBold(bold);
    }

private:
    // A reference to the view's Look, so the Look setters, which only store values, show at the
    // next paint.
    const PivotView::Look &m_look;
    const PivotModel &m_model;
};

} // namespace

PivotView::PivotView(QWidget *parent)
    : QWidget(parent), m_pageBar(new QWidget(this)), m_pageLayout(new QHBoxLayout(m_pageBar)),
      m_grid(new QTableView(this)), m_model(new PivotModel(this))
{
    m_pageBar->setObjectName(QStringLiteral("fraPages"));
    m_pageLayout->setContentsMargins(6, 4, 6, 4);
    // The stretch stays the layout's last item: fillPageFilters removes everything before it and
    // inserts the filters in front of it.
    m_pageLayout->addStretch();
    m_grid->setObjectName(QStringLiteral("grdPivot"));
    m_grid->setModel(m_model);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrows move from cell to cell; Tab goes on to the other controls.
    m_grid->setTabKeyNavigation(false);
    // The delegate reads the view's Look and the model's heading rows for every cell it paints.
    m_grid->setItemDelegate(new CellDelegate(m_look, *m_model, m_grid));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pageBar);
    layout->addWidget(m_grid, 1);
    // Focus given to the view goes to the grid.
    setFocusProxy(m_grid);
}

PivotView::~PivotView() = default;

void PivotView::setActive(bool active)
{
    // An inactive view drops its laid-out grid; the page bar shows only when active and the model
    // has page fields.
    if (!active)
        m_model->clear();
    m_grid->setVisible(active);
    m_pageBar->setVisible(active && m_model->pageCount() > 0);
}

void PivotView::clearFields()
{
    m_fields.clear();
}

void PivotView::setSourceKind(qint32 kind)
{
    m_sourceKind = kind;
}

void PivotView::setConnectionString(const QString &text)
{
    m_connectionString = text;
}

void PivotView::setRecordSource(const QString &text)
{
    m_recordSource = text;
}

void PivotView::setRowLimit(qint16 rows)
{
    m_rowLimit = rows;
}

PivotField &PivotView::addField(const QString &name, const QString &caption, qint32 orientation)
{
    PivotFieldSettings settings;
    settings.name = name;
    settings.caption = caption;
    settings.orientation = orientation;
    // The settings are copied into the Field; the returned reference is the stored Field seen as a
    // PivotField.
    m_fields.push_back(std::make_unique<Field>(settings));
    return *m_fields.back();
}

void PivotView::setBackColor(qint32 color)
{
    m_look.back = color;
    // Kept for Blank and Data cells and also applied to the widget itself.
    Widgets::setBackColor(this, color);
}

void PivotView::setGridColor(qint32 color)
{
    // A negative colour leaves the grid lines as the style draws them.
    if (color >= 0)
        m_grid->setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }")
                                  .arg(Widgets::colorFromLong(color).name()));
}

void PivotView::setForeColor(qint32 color)
{
    m_look.fore = color;
    Widgets::setForeColor(this, color);
}

void PivotView::setCursorStyle(qint32 style)
{
    // Style 1 selects whole rows; every other value selects single cells.
    m_grid->setSelectionBehavior(style == 1 ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void PivotView::setGridStyle(qint32 style)
{
    // Style 0 has neither grid lines nor frame; 2 frames raised, 3 sunken, others plain.
    m_grid->setShowGrid(style != 0);
    m_grid->setFrameShape(style == 0 ? QFrame::NoFrame : QFrame::Panel);
    m_grid->setFrameShadow(style == 2 ? QFrame::Raised : style == 3 ? QFrame::Sunken : QFrame::Plain);
}

QList<PivotFieldSettings> PivotView::settings() const
{
    // In the order the fields were added.
    QList<PivotFieldSettings> all;
    for (const std::unique_ptr<Field> &field : m_fields)
        all.append(field->settings());
    return all;
}

void PivotView::refresh()
{
    Com::trail(u" PivotView.refresh() ", [&] {
        // Only source kind 5 is read; any other raises an invalid-call error through the trail.
        if (m_sourceKind != 5)
            throw Com::runtimeError(Com::ErrInvalidCall, QString());
        const QList<PivotFieldSettings> fields = settings();
        auto data = std::make_shared<PivotAggregator>();
        data->read(m_connectionString, m_recordSource, PivotModel::keyFields(fields), PivotModel::dataFields(fields),
                   m_rowLimit);
        // The filters are built after load because they ask the model for page captions and
        // choices; setActive then sizes the page bar by the new page count.
        m_model->load(std::move(data), fields);
        fillPageFilters();
        setActive(true);
        m_grid->resizeColumnsToContents();
    });
}

void PivotView::fillPageFilters()
{
    // Deletes each label and combo box from the last refresh, keeping only the trailing stretch.
    while (m_pageLayout->count() > 1) {
        QLayoutItem *item = m_pageLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    for (qsizetype page = 0; page < m_model->pageCount(); ++page) {
        auto *label = new QLabel(m_model->pageCaption(page), m_pageBar);
        auto *filter = new QComboBox(m_pageBar);
        filter->setObjectName(QStringLiteral("cmbPage%1").arg(page));
        label->setBuddy(filter);
        // The "(All)" choice carries -1, which setPageFilter takes as showing every value.
        filter->addItem(m_allText, qint64(-1));
        for (const auto &[id, text] : m_model->pageChoices(page))
            filter->addItem(text, qint64(id));
        connect(filter, &QComboBox::currentIndexChanged, this, [this, page, filter] {
            m_model->setPageFilter(page, filter->currentData().toLongLong());
            m_grid->resizeColumnsToContents();
        });
        // Page p's label goes at 2p and its combo box at 2p+1, so pairs stay in page order ahead
        // of the stretch.
        m_pageLayout->insertWidget(static_cast<int>(2 * page), label);
        m_pageLayout->insertWidget(static_cast<int>(2 * page + 1), filter);
        // Tab takes the filters in reading order, then the grid below them.
        setTabOrder(filter, m_grid);
    }
}

} // namespace Pindrel
