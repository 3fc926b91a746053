/*
 * Edits an analysis job whose settings live in the cube object m_oCube. The constructor builds the
 * form, registers the Preview command and wires each widget to a handler; the connection string
 * and query handlers write into the cube as the user types and mark the form modified. fillWindow
 * fills the style combos and, for a job read from file, copies the cube into the form with
 * FillFromCube; ValidateOwn later checks the required entries and writes field order, colours and
 * styles back into the cube. The connection string is shown enciphered in its box and deciphered
 * before the cube stores it, and errors are scrubbed of it before they are shown.
 */
#include "controls/analysis/UCAnalyze.h"

#include "controls/analysis/ColorCombo.h"
#include "controls/analysis/PindrelModule.h"
#include "platform/com/Convert.h"
#include "platform/com/Registry.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/commands/CommandTable.h"
#include "platform/outside/Encode.h"
#include "platform/outside/Prompts.h"
#include "platform/widgets/LongTextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <functional>

namespace Pindrel {

UCAnalyze::UCAnalyze(QWidget *parent)
    : NodeExchangeControlBase(
          general(),
          {.className = QStringLiteral("UCAnalyze"),
           .caption = QString::fromUtf16(CaptionText),
           .identity = {QStringLiteral("ANALYZE"), QStringLiteral("BASIC"), QStringLiteral("ANALYZE")},
           .modelElement = QStringLiteral("Analyze"),
           .initDataLabel = QStringLiteral(" cFormEngine.InitDataToProcess() "),
           .setDataTrail = true,
           .validateTrail = false},
          parent)
{
    buildForm();
    commands().add(QStringLiteral("ID_Preview"), [this] { Preview(); });
    bindTools(m_toolView);
    connectHandlers();
    // Sets the test buttons from the boxes' current texts.
    UpdateTestButtons();
    // Both field tabs stay hidden until fillWindow is called with a job that has fields.
    setTabShown(QStringLiteral("Distribution"), false);
    setTabShown(QStringLiteral("Operations"), false);
}

UCAnalyze::~UCAnalyze() = default;

void UCAnalyze::connectHandlers()
{
    connect(rtfCnnString, &QPlainTextEdit::textChanged, this, &UCAnalyze::rtfCnnString_Change);
    connect(rtfQuery, &QPlainTextEdit::textChanged, this, &UCAnalyze::rtfQuery_Change);
    connect(chkActive, &QCheckBox::toggled, this, &UCAnalyze::chkActive_Click);
    // A style change only marks the form modified; a colour change also repaints the tabs.
    for (QComboBox *combo : styleCombos())
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { contract().FormModified(); });
    for (ColorCombo *combo : colorCombos())
        connect(combo, &QComboBox::currentIndexChanged, this, [this] {
            contract().FormModified();
            RefreshTabs();
        });

    for (QComboBox *combo : {cmbAgregationType, cmbFooterType})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { contract().FormModified(); });
    // Each field grid and its viewport pass their events to this control's eventFilter, and the
    // viewport accepts drops.
    for (QTableWidget *grid : fieldGrids()) {
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
        grid->viewport()->setAcceptDrops(true);
    }
    connect(ssTabDatos, &QTabWidget::currentChanged, this, &UCAnalyze::ssTabDatos_Click);
    // These handlers run through guard under their label, so an error is reported instead of
    // leaving the slot.
    connect(cmdGetFields, &QPushButton::clicked, this,
            [this] { guard(QStringLiteral(" frmJob.cmdGetFields_Click() "))([&] { GetFields(); }); });
    connect(treeFields, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) {
        guard(QStringLiteral(" frmJob.treeFields_NodeClick() "))([&] { treeFields_NodeClick(node); });
    });
    connect(cmdLoadCnnString, &QPushButton::clicked, this,
            [this] { guard(QStringLiteral(" frmJob.cmdLoadCnnString_Click() "))([&] { LoadCnnString(); }); });
    connect(cmdEditCnnString, &QPushButton::clicked, this, &UCAnalyze::EditCnnString);
    connect(cmdTestCnnString, &QPushButton::clicked, this,
            [this] { guard(QStringLiteral(" frmJob.cmdTestCnnString_Click() "))([&] { TestCnnString(); }); });
    connect(cmdTestQuery, &QPushButton::clicked, this, &UCAnalyze::TestQuery);
    connect(cmdAssing, &QPushButton::clicked, this,
            [this] { guard(QStringLiteral(" frmJob.cmdAssing_Click() "))([&] { cmdAssing_Click(); }); });
}

void UCAnalyze::setTabShown(const QString &key, bool shown)
{
    ssTabDatos->setTabVisible(tabIndex(key), shown);
}

// The cube.

Xml::Node UCAnalyze::modelXml() const
{
    return m_oCube.GetCubeXML();
}

void UCAnalyze::openModel(const Xml::Node &element)
{
    m_oCube.SetCubeXML(element);
}

void UCAnalyze::createModel(const QString &pathData)
{
    m_oCube.Create(pathData);
}

void UCAnalyze::setModelProperties(const Xml::Node &properties)
{
    m_oCube.SetProperties(properties);
}

void UCAnalyze::fillWindow(qint32 jobFromFile)
{
    // A new job has no fields to place yet.
    if (jobFromFile == 0) {
        setTabShown(QStringLiteral("Distribution"), false);
        setTabShown(QStringLiteral("Operations"), false);
    }
    FillStyleCombos();
    // Only 1 copies the cube into the form, but any value above 0 shows the field tabs; 2 shows
    // them without reading the cube.
    if (jobFromFile == 1)
        FillFromCube();
    if (jobFromFile > 0) {
        setTabShown(QStringLiteral("Distribution"), true);
        setTabShown(QStringLiteral("Operations"), true);
    }
}

void UCAnalyze::propertiesChanged()
{
    rtfDescription->setText(contract().oJob().GetDefaultDescription());
}

void UCAnalyze::FillFromCube()
{
    // Index 0 is the text, 1 the grid, 2 the field captions, 3 the headings and 4 the totals;
    // ValidateOwn writes back with the same indices.
    const std::pair<ColorCombo *, std::function<qint32()>> colours[] = {
        {cmbColorText, [&] { return m_oCube.GetForeColor(0); }},
        {cmbColorBackground, [&] { return m_oCube.GetBackColor(0); }},
        {cmbColorGrid, [&] { return m_oCube.GetForeColor(1); }},
        {cmbColorFieldText, [&] { return m_oCube.GetForeColor(2); }},
        {cmbColorFieldBackground, [&] { return m_oCube.GetBackColor(2); }},
        {cmbColorHeaderText, [&] { return m_oCube.GetForeColor(3); }},
        {cmbColorHeaderBackground, [&] { return m_oCube.GetBackColor(3); }},
        {cmbColorTotalText, [&] { return m_oCube.GetForeColor(4); }},
        {cmbColorTotalBackground, [&] { return m_oCube.GetBackColor(4); }},
    };
    for (const auto &[combo, read] : colours)
        combo->selectColor(read());
    // Style sections: 0 column, 1 line, 2 cursor, 3 grid; each combo's index is the stored style
    // value.
    const std::pair<QComboBox *, qint32> styles[] = {
        {cmbColumnStyle, 0}, {cmbLineStyle, 1}, {cmbGridStyle, 3}, {cmbCursorStyle, 2}};
    for (const auto &[combo, styleSection] : styles)
        combo->setCurrentIndex(m_oCube.GetStyle(styleSection));

    setTabShown(QStringLiteral("Distribution"), true);
    setTabShown(QStringLiteral("Operations"), true);
    rtfDescription->setText(contract().oJob().GetDefaultDescription());
    chkActive->setChecked(m_oCube.GetStatus() != 0);
    // Shown enciphered; setting the box fires rtfCnnString_Change, which deciphers it back into
    // the cube and marks the form modified.
    rtfCnnString->setPlainText(EncipherText(m_oCube.GetCnnString()));
    rtfQuery->setText(m_oCube.GetQuery());
    // Ticked exactly when the box has text.
    CheckCnnString->setChecked(!rtfCnnString->toPlainText().isEmpty());

    const std::pair<QTableWidget *, qint32> areas[] = {
        {dtFields, 0}, {dtFieldsPage, 4}, {dtFieldsColumns, 1}, {dtFieldsRows, 2}, {dtFieldsData, 3}};
    // Each grid is emptied and refilled with the names of its area's fields, one per row in column
    // 0.
    for (const auto &[grid, area] : areas) {
        grid->setRowCount(0);
        for (const std::shared_ptr<cField> &field : m_oCube.oFields()->GetFieldsAsCollection(false, area)) {
            const int row = grid->rowCount();
            grid->insertRow(row);
            grid->setItem(row, 0, new QTableWidgetItem(field->GetName()));
        }
    }
}

bool UCAnalyze::ValidateOwn()
{
    // The checks run in order, and the first that fails shows its message, switches tab, focuses
    // its widget and returns false before anything is written to the cube.
    return Com::trail(u" frmJob.Validate() ", [&] {
        const QString general = QStringLiteral("General");
        const QString distribution = QStringLiteral("Distribution");
        if (Com::vbTrim(m_oCube.GetCnnString()).isEmpty()) {
            refuse(m_texts.MsgCnnString, general, cmdEditCnnString);
            return false;
        }
        if (Com::vbTrim(m_oCube.GetQuery()).isEmpty()) {
            refuse(m_texts.MsgQuery, general, rtfQuery);
            return false;
        }
        // A hidden Distribution tab means no fields have been read yet.
        if (!ssTabDatos->isTabVisible(tabIndex(distribution))) {
            refuse(m_texts.MsgMustSelectFields, general, nullptr);
            return false;
        }
        const std::pair<QTableWidget *, const QString *> needed[] = {
            {dtFieldsRows, &m_texts.MsgMustSelectRow},
            {dtFieldsColumns, &m_texts.MsgMustSelectColumn},
            {dtFieldsData, &m_texts.MsgMustSelectData},
        };
        for (const auto &[grid, message] : needed) {
            if (grid->rowCount() == 0) {
                refuse(*message, distribution, grid);
                return false;
            }
        }

        // Each field's order becomes its row in its grid; a name the cube does not know, or an
        // empty cell, raises an object-not-set error.
        for (QTableWidget *grid : {dtFieldsPage, dtFieldsRows, dtFieldsColumns, dtFieldsData}) {
            for (int row = 0; row < grid->rowCount(); ++row) {
                const QTableWidgetItem *item = grid->item(row, 0);
                const std::shared_ptr<cField> field = m_oCube.oFields()->GetField(item ? item->text() : QString());
                if (!field)
                    throw Com::runtimeError(Com::ErrObjectNotSet, QString());
                field->SetOrder(row);
            }
        }
        // Same colour indices as FillFromCube: 0 text, 1 grid, 2 field, 3 heading, 4 total.
        m_oCube.SetForeColor(0, cmbColorText->selectedColor());
        m_oCube.SetForeColor(2, cmbColorFieldText->selectedColor());
        m_oCube.SetForeColor(1, cmbColorGrid->selectedColor());
        m_oCube.SetForeColor(3, cmbColorHeaderText->selectedColor());
        m_oCube.SetForeColor(4, cmbColorTotalText->selectedColor());
        m_oCube.SetBackColor(0, cmbColorBackground->selectedColor());
        m_oCube.SetBackColor(2, cmbColorFieldBackground->selectedColor());
        m_oCube.SetBackColor(3, cmbColorHeaderBackground->selectedColor());
        m_oCube.SetBackColor(4, cmbColorTotalBackground->selectedColor());
        m_oCube.SetStyle(0, cmbColumnStyle->currentIndex());
        m_oCube.SetStyle(2, cmbCursorStyle->currentIndex());
        m_oCube.SetStyle(3, cmbGridStyle->currentIndex());
        m_oCube.SetStyle(1, cmbLineStyle->currentIndex());
        return true;
    });
}

void UCAnalyze::refuse(const QString &message, const QString &tabKey, QWidget *focus)
{
    // Shows the message, then switches to the named tab and focuses the widget when one is given.
    Outside::Prompts::current().MsgBox(message, Outside::vbOKOnly | Outside::vbInformation,
                                       QString::fromUtf16(LibraryTitle));
    ssTabDatos->setCurrentIndex(tabIndex(tabKey));
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

void UCAnalyze::ChangeLanguageNow(const QString &pLanguageId)
{
    Com::trail(u" frmJob.ChangeInterfaceLanguage() ", [&] { ChangeLanguage(pLanguageId); });
}

void UCAnalyze::UpdateTestButtons()
{
    // Spaces alone count as empty; the query test and field reading need both a connection string
    // and a query.
    const bool connection = !Com::vbTrim(rtfCnnString->toPlainText()).isEmpty();
    const bool query = !Com::vbTrim(rtfQuery->text()).isEmpty();
    CheckCnnString->setChecked(connection);
    cmdTestCnnString->setEnabled(connection);
    cmdTestQuery->setEnabled(connection && query);
    cmdGetFields->setEnabled(connection && query);
}

void UCAnalyze::RefreshTabs()
{
    ssTabDatos->update();
}

void UCAnalyze::UpdateLanguagesOwn(const Xml::Node &pLanguages)
{
    contract().setLanguages(pLanguages);
}

QString UCAnalyze::DecipherText(const QString &text) const
{
    return Com::Registry::create<MORVEXDataEncode::Encode>(QStringLiteral("MORVEXDataEncode.Encode"))->Decrypt(text);
}

QString UCAnalyze::EncipherText(const QString &text) const
{
    // An empty connection string stays empty, so that the box shows that none is set.
    if (text.isEmpty())
        return text;
    return Com::Registry::create<MORVEXDataEncode::Encode>(QStringLiteral("MORVEXDataEncode.Encode"))->Encrypt(text);
}

// Handlers. None lets an error into the event loop: each runs through the control's guard, whose
// report has a box.

void UCAnalyze::rtfCnnString_Change()
{
    const QString label = QStringLiteral(" frmJob.rtfCnnString_Change() ");
    guard(label)([&] {
        // Runs before deciphering, so the buttons follow the box even when deciphering fails.
        UpdateTestButtons();
        QString plain;
        // A damaged enciphered text is logged, and the cube keeps its connection string.
        if (!guard(label, QString(), false)([&] { plain = DecipherText(Com::vbTrim(rtfCnnString->toPlainText())); }))
            return;
        m_oCube.SetCnnString(plain);
        contract().FormModified();
    });
}

void UCAnalyze::rtfQuery_Change()
{
    guard(QStringLiteral(" frmJob.rtfQuery_Change() "))([&] {
        UpdateTestButtons();
        // The query is stored trimmed.
        m_oCube.SetQuery(Com::vbTrim(rtfQuery->text()));
        contract().FormModified();
    });
}

void UCAnalyze::chkActive_Click()
{
    guard(QStringLiteral(" frmJob.chkActive_Click() "))([&] {
        // The check box is stored as status 1 or 0; FillFromCube ticks it for any nonzero status.
        m_oCube.SetStatus(chkActive->isChecked() ? 1 : 0);
        contract().FormModified();
    });
}

Com::ComError UCAnalyze::withoutConnectionString(Com::ComError error) const
{
    // Scrubs the box text both raw and trimmed; the cube's string and the deciphered text are
    // added when they can be read, and a failure while reading them keeps the texts gathered so
    // far.
    QStringList secrets{rtfCnnString->toPlainText(), Com::vbTrim(rtfCnnString->toPlainText())};
    try {
        if (m_oCube.GetCubeXML())
            secrets << m_oCube.GetCnnString();
        secrets << DecipherText(Com::vbTrim(rtfCnnString->toPlainText()));
    } catch (const std::exception &) {
    }
    for (const QString &secret : std::as_const(secrets))
        error = withoutSecret(std::move(error), secret);
    return error;
}

void UCAnalyze::ShowError(const Com::ComError &error, const QString &label, const QString &title, bool show) const
{
    // Every error shown through this control is first scrubbed of the connection string.
    general().ShowError(withoutConnectionString(error), label, title, show);
}

} // namespace Pindrel
