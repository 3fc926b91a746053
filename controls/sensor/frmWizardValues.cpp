/*
 * Edits a list of conditions in a four-column grid and turns them into a conditions script. Each
 * row holds a connector list (empty, And, Or), the sensor-value text, a comparison operator list
 * and a comparison value. Insert and Delete on the grid, or the two tool buttons, add and remove
 * rows, and after each change the first row's connector is disabled. OK validates the rows, reads
 * every cell as text, passes them to ConditionsScript, keeps the result in m_conditionsCode,
 * clears the cancel flag and accepts; a failed check shows a message and keeps the dialog open.
 */
#include "controls/sensor/frmWizardValues.h"

#include "controls/sensor/SensorProfile.h"
#include "platform/com/Convert.h"
#include "platform/outside/LanguageStep.h"
#include "platform/outside/Prompts.h"
#include "platform/widgets/OkCancelRow.h"
#include "platform/widgets/SkinColours.h"
#include "platform/widgets/WindowSkin.h"
#include "platform/widgets/WindowTexts.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace Tressik {

namespace {

// Returns an unparented list; setCellWidget hands it to the table. It starts on its first entry,
// which here is always the empty one.
QComboBox *listCell(const QStringList &entries)
{
    auto *list = new QComboBox;
    list->addItems(entries);
    return list;
}

} // namespace

frmWizardValues::frmWizardValues(QWidget *parent) : Widgets::BorderlessDialog(parent)
{
    setObjectName(QStringLiteral("frmWizardValues"));
    setWindowTitle(QStringLiteral("Conditions Wizard"));
    panelToolbar = new QFrame(clientArea());
    panelToolbar->setObjectName(QStringLiteral("panelToolbar"));
    cmdNewCondition = new QToolButton(panelToolbar);
    cmdNewCondition->setObjectName(QStringLiteral("cmdNewCondition"));
    cmdNewCondition->setIcon(QIcon(QStringLiteral(":/tressik/cmdNewCondition.svg")));
    cmdNewCondition->setToolTip(QStringLiteral("New Condition (Insert)"));
    cmdDeleteCondition = new QToolButton(panelToolbar);
    cmdDeleteCondition->setObjectName(QStringLiteral("cmdDeleteCondition"));
    cmdDeleteCondition->setIcon(QIcon(QStringLiteral(":/tressik/cmdDeleteCondition.svg")));
    cmdDeleteCondition->setToolTip(QStringLiteral("Delete Condition (Delete)"));
    auto *tools = new QHBoxLayout(panelToolbar);
    tools->setContentsMargins(2, 2, 2, 2);
    tools->addWidget(cmdNewCondition);
    tools->addWidget(cmdDeleteCondition);
    tools->addStretch();

    panelContainer = new QFrame(clientArea());
    panelContainer->setObjectName(QStringLiteral("panelContainer"));
    dtConditions = new QTableWidget(0, 4, panelContainer);
    dtConditions->setObjectName(QStringLiteral("dtConditions"));
    dtConditions->setHorizontalHeaderLabels({QStringLiteral("Operator"), QStringLiteral("Sensor Value"),
                                             QStringLiteral("Operator"), QStringLiteral("Comparision Value")});
    dtConditions->horizontalHeader()->setStretchLastSection(true);
    dtConditions->setSelectionBehavior(QAbstractItemView::SelectRows);
    dtConditions->setSelectionMode(QAbstractItemView::SingleSelection);
    // The dialog sees the grid's key presses first, so it can catch Insert and Delete.
    dtConditions->installEventFilter(this);
    (new QVBoxLayout(panelContainer))->addWidget(dtConditions);

    const Widgets::OkCancelRow buttons =
        Widgets::okCancelRow(this, clientArea(), QStringLiteral("&Ok"), QStringLiteral("&Cancel"));
    cmdOk = buttons.ok;
    cmdCancel = buttons.cancel;
    auto *layout = new QVBoxLayout(clientArea());
    layout->addWidget(panelToolbar);
    layout->addWidget(panelContainer, 1);
    layout->addLayout(buttons.row);
    resize(560, 320);

    connect(cmdNewCondition, &QToolButton::clicked, this, &frmWizardValues::NewCondition);
    connect(cmdDeleteCondition, &QToolButton::clicked, this, &frmWizardValues::DeleteCondition);
    connect(cmdOk, &QPushButton::clicked, this, &frmWizardValues::cmdOk_Click);
}

void frmWizardValues::Show()
{
    Form_Load();
    dtConditions->setFocus();
    exec();
}

void frmWizardValues::Form_Load()
{
    ApplySkin();
    ChangeLanguage();
}

void frmWizardValues::ApplySkin()
{
    if (!oSkin)
        return;
    using G = Controls::General;
    using Widgets::Paint;
    const G &g = general();
    Widgets::applySkin(this, {{Paint::Fore, g.skinColour(&G::GetColorFont, oSkin), {u"dtConditions", u"cmdOk", u"cmdCancel"}},
                              {Paint::Back, g.skinColour(&G::GetFormBackColor, oSkin), {u""}},
                              {Paint::Back, g.skinColour(&G::GetToolbarBackColor, oSkin),
                               {u"cmdNewCondition", u"cmdDeleteCondition", u"panelToolbar"}},
                              {Paint::Back, g.skinColour(&G::GetTabBackColor, oSkin), {u"panelContainer"}},
                              {Paint::Back, g.skinColour(&G::GetButtonBackColor, oSkin), {u"cmdOk", u"cmdCancel"}}});
    // The grid's cells take the tab colour as their base.
    if (const qint32 tab = g.colourOrNone(&G::GetTabBackColor, oSkin); tab > -1) {
        QPalette palette = dtConditions->palette();
        palette.setColor(QPalette::Base, Widgets::colorFromLong(tab));
        dtConditions->setPalette(palette);
    }
}

void frmWizardValues::ChangeLanguage()
{
    // A language file that cannot be read ends the loading: the caller reports it.
    const Outside::LanguageStep step(sInterfaceLanguage, sPathData);
    const Widgets::TextLookup texts = Widgets::sectionTexts(step, QStringLiteral("frmWizardValues"));
    Widgets::applyTexts(this, texts, QStringLiteral(" "));
    // These messages are the ones ValidateConditions shows when it refuses.
    Widgets::readTexts(texts, {{u"MsgNoConditions", &sMsgNoConditions},
                               {u"MsgConditionIncomplete", &sMsgConditionIncomplete},
                               {u"MsgConditionDuplicated", &sMsgConditionDuplicated}});
    // Headings are looked up as dtConditionsHeading0 to dtConditionsHeading3; a missing text keeps
    // the English heading.
    for (int column = 0; column < dtConditions->columnCount(); ++column) {
        if (const std::optional<QString> text = texts(QStringLiteral("dtConditionsHeading") + QString::number(column)))
            dtConditions->horizontalHeaderItem(column)->setText(*text);
    }
}

bool frmWizardValues::eventFilter(QObject *watched, QEvent *event)
{
    // While a cell is edited its editor has the keys: Delete deletes text there, not the row.
    if (watched == dtConditions && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Insert always appends at the end, not at the current row; returning true keeps the grid
        // from handling the key as well.
        if (key == Qt::Key_Insert) {
            NewCondition();
            return true;
        }
        if (key == Qt::Key_Delete) {
            DeleteCondition();
            return true;
        }
    }
    return Widgets::BorderlessDialog::eventFilter(watched, event);
}

void frmWizardValues::NewCondition()
{
    // A new row holds a connector list, the fixed text pSsrValue as the sensor value, an operator
    // list and an empty value, with both lists on their empty entry.
    const int row = dtConditions->rowCount();
    dtConditions->insertRow(row);
    dtConditions->setCellWidget(row, 0, listCell({QString(), QStringLiteral("And"), QStringLiteral("Or")}));
    dtConditions->setItem(row, 1, new QTableWidgetItem(QStringLiteral("pSsrValue")));
    dtConditions->setCellWidget(row, 2, listCell({QString(), QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<"),
                                                  QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>")}));
    dtConditions->setItem(row, 3, new QTableWidgetItem(QString()));
    // Locks the first row's connector again, which matters only when the grid was empty and this
    // row is row 0.
    lockFirstConnector();
    // The cursor lands on the sensor-value cell of the new row.
    dtConditions->setCurrentCell(row, 1);
}

void frmWizardValues::DeleteCondition()
{
    const int row = dtConditions->currentRow();
    // Deletes only when a row is both current and selected. Deleting row 0 of three makes the old
    // row 1 the first row, and its And/Or list is then locked.
    if (row >= 0 && !dtConditions->selectionModel()->selectedRows().isEmpty()) {
        dtConditions->removeRow(row);
        lockFirstConnector();
    }
    dtConditions->setFocus();
}

void frmWizardValues::lockFirstConnector()
{
    // Row 0 has no connector to choose, and every other row's list is enabled.
    for (int row = 0; row < dtConditions->rowCount(); ++row)
        if (QWidget *connector = dtConditions->cellWidget(row, 0))
            connector->setEnabled(row != 0);
}

QString frmWizardValues::cell(int row, int column) const
{
    // A list cell gives its current text, an item gives its text, and an empty cell gives an empty
    // string.
    if (const auto *list = qobject_cast<const QComboBox *>(dtConditions->cellWidget(row, column)))
        return list->currentText();
    const QTableWidgetItem *item = dtConditions->item(row, column);
    return item ? item->text() : QString();
}

void frmWizardValues::refuse(const QString &message, int row)
{
    Outside::Prompts::current().MsgBox(message, Outside::vbInformation, windowTitle());
    // Row -1 selects nothing; it is used when the grid has no rows.
    if (row >= 0)
        dtConditions->selectRow(row);
    dtConditions->setFocus();
}

bool frmWizardValues::ValidateConditions()
{
    // Three checks in order: at least one row, every cell filled, and no two rows with the same
    // operator and value. The first failure is shown and ends the check.
    const int rows = dtConditions->rowCount();
    if (rows == 0) {
        refuse(sMsgNoConditions, -1);
        return false;
    }
    for (int row = 0; row < rows; ++row) {
        // On row 0 the check starts at column 1, so its locked connector may be empty.
        for (int column = row == 0 ? 1 : 0; column < 4; ++column) {
            if (Com::vbTrim(cell(row, column)).isEmpty()) {
                refuse(sMsgConditionIncomplete, row);
                return false;
            }
        }
    }
    for (int first = 0; first < rows; ++first) {
        for (int second = first + 1; second < rows; ++second) {
            // Only the operator and the value are compared, after vbTrim: rows "And, >, 10" and
            // "Or, >, 10 " count as duplicates, and the second of them is selected.
            if (Com::vbTrim(cell(first, 2)) == Com::vbTrim(cell(second, 2))
                && Com::vbTrim(cell(first, 3)) == Com::vbTrim(cell(second, 3))) {
                refuse(sMsgConditionDuplicated, second);
                return false;
            }
        }
    }
    return true;
}

void frmWizardValues::cmdOk_Click()
{
    if (!ValidateConditions())
        return;
    QList<Condition> conditions;
    // Every row's four cells are read as text, row 0's connector included, whatever its list
    // shows.
    for (int row = 0; row < dtConditions->rowCount(); ++row)
        conditions.append({cell(row, 0), cell(row, 1), cell(row, 2), cell(row, 3)});
    m_conditionsCode = ConditionsScript(conditions);
    // The flag is cleared only after the script is built, just before accept.
    setCancelado(false);
    accept();
}

} // namespace Tressik
