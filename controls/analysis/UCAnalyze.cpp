#include "controls/analysis/UCAnalyze.h"

#include "controls/analysis/ColorCombo.h"
#include "controls/analysis/PindrelModule.h"
#include "editors/cEngine.h"
#include "platform/com/CaughtError.h"
#include "platform/com/Convert.h"
#include "platform/com/Registry.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/outside/Encode.h"
#include "platform/outside/Prompts.h"
#include "platform/widgets/ToolBarView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <functional>

namespace Pindrel {

namespace {

std::shared_ptr<Olmeret::cEngine> editorsEngine()
{
    return Com::Registry::create<Olmeret::cEngine>(QStringLiteral("Olmeret.cEngine"));
}

// The XML text of a copy of the element; 91 for nothing.
QString textOfCopy(const Xml::Node &element)
{
    if (element.isNull())
        throw Com::runtimeError(Com::ErrObjectNotSet, QString());
    return element.cloneNode(true).xml();
}

// The root of an editor's result. A text that does not parse gives no root, and taking it
// raises 91 before anything changes.
Xml::Node editedRoot(const QString &text)
{
    Xml::Document document;
    if (!document.loadXML(text) || document.documentElement().isNull())
        throw Com::runtimeError(Com::ErrObjectNotSet, QString());
    return document.documentElement();
}

} // namespace

UCAnalyze::UCAnalyze(QWidget *parent)
    : QWidget(parent),
      m_contract(general(), Controls::JobIdentity{QStringLiteral("ANALYZE"), QStringLiteral("BASIC"),
                                                  QStringLiteral("ANALYZE")})
{
    buildForm();
    connectHandlers();
    UpdateTestButtons();
    setTabShown(QStringLiteral("Distribution"), false);
    setTabShown(QStringLiteral("Operations"), false);
}

UCAnalyze::~UCAnalyze() = default;

void UCAnalyze::connectHandlers()
{
    connect(m_toolView, &Widgets::ToolBarView::ToolClick, this, &UCAnalyze::ssToolBarJob_ToolClick);
    connect(rtfCnnString, &QPlainTextEdit::textChanged, this, &UCAnalyze::rtfCnnString_Change);
    connect(rtfQuery, &QPlainTextEdit::textChanged, this, &UCAnalyze::rtfQuery_Change);
    connect(chkActive, &QCheckBox::toggled, this, &UCAnalyze::chkActive_Click);
    for (QComboBox *combo : styleCombos())
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { m_contract.FormModified(); });
    for (ColorCombo *combo : colorCombos())
        connect(combo, &QComboBox::currentIndexChanged, this, [this] {
            m_contract.FormModified();
            RefreshTabs();
        });

    for (QComboBox *combo : {cmbAgregationType, cmbFooterType})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { m_contract.FormModified(); });
    for (QTableWidget *grid : fieldGrids()) {
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
        grid->viewport()->setAcceptDrops(true);
    }
    connect(ssTabDatos, &QTabWidget::currentChanged, this, &UCAnalyze::ssTabDatos_Click);
    connect(cmdGetFields, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral(" frmJob.cmdGetFields_Click() "), [&] { GetFields(); }); });
    connect(treeFields, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) {
        guarded(QStringLiteral(" frmJob.treeFields_NodeClick() "), [&] { treeFields_NodeClick(node); });
    });
    connect(cmdLoadCnnString, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral(" frmJob.cmdLoadCnnString_Click() "), [&] { LoadCnnString(); }); });
    connect(cmdEditCnnString, &QPushButton::clicked, this, &UCAnalyze::EditCnnString);
    connect(cmdTestCnnString, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral(" frmJob.cmdTestCnnString_Click() "), [&] { TestCnnString(); }); });
    connect(cmdTestQuery, &QPushButton::clicked, this, &UCAnalyze::TestQuery);
    connect(cmdAssing, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral(" frmJob.cmdAssing_Click() "), [&] { cmdAssing_Click(); }); });
}

void UCAnalyze::guarded(const QString &label, const std::function<void()> &work)
{
    try {
        work();
    } catch (const std::exception &) {
        ShowError(Com::caughtError(), label, QString(), true);
    }
}

void UCAnalyze::setTabShown(const QString &key, bool shown)
{
    ssTabDatos->setTabVisible(tabIndex(key), shown);
}

// The contract.

void UCAnalyze::SetData(const QString &pData)
{
    Com::trail(u" UCAnalyze.Engine_SetData() ", [&] {
        m_contract.LoadExchange(pData);
        InitDataToProcess();
    });
}

QString UCAnalyze::GetData()
{
    return Com::trail(u" UCAnalyze.Engine_GetData() ", [&] { return m_contract.GetData(m_oCube.GetCubeXML()); });
}

bool UCAnalyze::Validate()
{
    return ValidateForm();
}

QString UCAnalyze::Caption()
{
    return Com::trail(u" UCAnalyze.Engine_Caption() ", [&] { return QString::fromUtf16(CaptionText); });
}

void UCAnalyze::SetPathData(const QString &pData)
{
    Com::trail(u" UCAnalyze.Engine_SetPathData() ", [&] { m_contract.SetPathData(pData); });
}

void UCAnalyze::ShowData()
{
    Com::trail(u" UCAnalyze.Engine_ShowData() ", [&] {
        m_contract.ShowData([&](const QString &languageId) {
            ChangeLanguage(languageId);
            FillDataToProcess();
            if (m_contract.oDataExchange().GetJobFromFile() > 0) {
                setTabShown(QStringLiteral("Distribution"), true);
                setTabShown(QStringLiteral("Operations"), true);
            }
        });
    });
}

void UCAnalyze::UpdateLanguages(const Xml::Node &pLanguages)
{
    Com::trail(u" UCAnalyze.Engine_UpdateLanguages() ", [&] {
        if (pLanguages.isNull())
            throw Com::runtimeError(Com::ErrObjectNotSet, QString());
        SetLanguagesList(pLanguages.cloneNode(true));
    });
}

void UCAnalyze::ChangeInterfaceLanguage(const QString &pLanguageId)
{
    Com::trail(u" UCAnalyze.Engine_ChangeInterfaceLanguage() ", [&] {
        m_contract.ChangeInterfaceLanguage(pLanguageId);
        ChangeLanguageNow(pLanguageId);
    });
}

void UCAnalyze::ChangeSettings(const std::shared_ptr<Ilbrand::cSkin> &pSkin)
{
    Com::trail(u" UCAnalyze.Engine_ChangeSettings() ", [&] {
        m_contract.ChangeSettings(pSkin);
        ApplySkin();
    });
}

void UCAnalyze::InitControl(JobControl::FormEventNotifier *pNotifier, const Xml::Node &pLanguages,
                            const std::shared_ptr<Ilbrand::cSkin> &pSkin)
{
    m_contract.InitControl(pNotifier, pLanguages, pSkin, QStringLiteral(" UCAnalyze.Engine_InitControl() "),
                           {[this] { setToolPictures(); }, [this] { ApplySkin(); }});
}

// The data flow.

void UCAnalyze::InitDataToProcess()
{
    Com::trail(u" cFormEngine.InitDataToProcess() ", [&] { m_contract.InitDataToProcess(); });
}

void UCAnalyze::FillDataToProcess()
{
    Com::trail(u" frmJob.FillDataToProcess() ", [&] {
        const qint32 fromFile = m_contract.oDataExchange().GetJobFromFile();
        Controls::cJob &job = m_contract.oJob();
        if (fromFile != 0) {
            const Xml::Node freeDefinition = job.GetFreeDefinition();
            const Xml::Node analyze =
                freeDefinition ? freeDefinition.selectSingleNode(QStringLiteral("Analyze")) : Xml::Node();
            if (analyze.isNull())
                throw Com::ComError(Com::ErrObjectNotSet,
                                    QStringLiteral("The job's free definition holds no Analyze element."), QString());
            m_oCube.SetCubeXML(analyze);
        } else {
            const std::shared_ptr<Olmeret::cEngine> engine = editorsEngine();
            job.SetProperties(engine->GetNewPropertyDefinition().cloneNode(true));
            job.SetSchedule(engine->GetNewScheduleDefinition().cloneNode(true));
            m_oCube.Create(m_contract.sPathData());
            m_oCube.SetProperties(engine->GetNewPropertyDefinition().cloneNode(true));
            setTabShown(QStringLiteral("Distribution"), false);
            setTabShown(QStringLiteral("Operations"), false);
        }
        FillStyleCombos();
        if (fromFile == 1)
            FillFromCube();
    });
}

void UCAnalyze::FillFromCube()
{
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
    const std::pair<QComboBox *, qint32> styles[] = {
        {cmbColumnStyle, 0}, {cmbLineStyle, 1}, {cmbGridStyle, 3}, {cmbCursorStyle, 2}};
    for (const auto &[combo, styleSection] : styles)
        combo->setCurrentIndex(m_oCube.GetStyle(styleSection));

    setTabShown(QStringLiteral("Distribution"), true);
    setTabShown(QStringLiteral("Operations"), true);
    rtfDescription->setPlainText(m_contract.oJob().GetDefaultDescription());
    chkActive->setChecked(m_oCube.GetStatus() != 0);
    rtfCnnString->setPlainText(EncipherText(m_oCube.GetCnnString()));
    rtfQuery->setPlainText(m_oCube.GetQuery());
    CheckCnnString->setChecked(!rtfCnnString->toPlainText().isEmpty());

    const std::pair<QTableWidget *, qint32> areas[] = {
        {dtFields, 0}, {dtFieldsPage, 4}, {dtFieldsColumns, 1}, {dtFieldsRows, 2}, {dtFieldsData, 3}};
    for (const auto &[grid, area] : areas) {
        grid->setRowCount(0);
        for (const std::shared_ptr<cField> &field : m_oCube.oFields()->GetFieldsAsCollection(false, area)) {
            const int row = grid->rowCount();
            grid->insertRow(row);
            grid->setItem(row, 0, new QTableWidgetItem(field->GetName()));
        }
    }
}

bool UCAnalyze::ValidateForm()
{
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

        for (QTableWidget *grid : {dtFieldsPage, dtFieldsRows, dtFieldsColumns, dtFieldsData}) {
            for (int row = 0; row < grid->rowCount(); ++row) {
                const QTableWidgetItem *item = grid->item(row, 0);
                const std::shared_ptr<cField> field = m_oCube.oFields()->GetField(item ? item->text() : QString());
                if (!field)
                    throw Com::runtimeError(Com::ErrObjectNotSet, QString());
                field->SetOrder(row);
            }
        }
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
    Outside::Prompts::current().MsgBox(message, Outside::vbOKOnly | Outside::vbInformation,
                                       QString::fromUtf16(LibraryTitle));
    ssTabDatos->setCurrentIndex(tabIndex(tabKey));
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

// The three editors.

void UCAnalyze::EditProperties()
{
    Com::trail(u" frmJob.EditProperties() ", [&] {
        const std::shared_ptr<Olmeret::cEngine> engine = editorsEngine();
        QString text = textOfCopy(m_contract.oJob().GetProperties());
        if (!engine->EditProperties(text, false))
            return;
        const Xml::Node edited = editedRoot(text);
        m_contract.oJob().SetProperties(edited.cloneNode(true));
        m_oCube.SetProperties(edited.cloneNode(true));
        rtfDescription->setPlainText(m_contract.oJob().GetDefaultDescription());
        m_contract.FormModified();
    });
}

void UCAnalyze::EditSchedule()
{
    Com::trail(u" frmJob.EditSchedule() ", [&] {
        const std::shared_ptr<Olmeret::cEngine> engine = editorsEngine();
        QString text = textOfCopy(m_contract.oJob().GetSchedule());
        if (!engine->EditSchedule(text))
            return;
        m_contract.oJob().SetSchedule(editedRoot(text).cloneNode(true));
        m_contract.FormModified();
    });
}

void UCAnalyze::EditDocumentation()
{
    Com::trail(u" frmJob.EditDocumentation() ", [&] {
        const std::shared_ptr<Olmeret::cEngine> engine = editorsEngine();
        QString text = textOfCopy(m_contract.oJob().GetDocumentation());
        if (!engine->EditDocumentation(text))
            return;
        m_contract.oJob().SetDocumentation(editedRoot(text).cloneNode(true));
        m_contract.FormModified();
    });
}

void UCAnalyze::ChangeLanguageNow(const QString &pLanguageId)
{
    Com::trail(u" frmJob.ChangeInterfaceLanguage() ", [&] { ChangeLanguage(pLanguageId); });
}

void UCAnalyze::UpdateTestButtons()
{
    const bool connection = !Com::vbTrim(rtfCnnString->toPlainText()).isEmpty();
    const bool query = !Com::vbTrim(rtfQuery->toPlainText()).isEmpty();
    CheckCnnString->setChecked(connection);
    cmdTestCnnString->setEnabled(connection);
    cmdTestQuery->setEnabled(connection && query);
    cmdGetFields->setEnabled(connection && query);
}

void UCAnalyze::RefreshTabs()
{
    ssTabDatos->update();
}

void UCAnalyze::SetLanguagesList(const Xml::Node &pLanguages)
{
    m_contract.setLanguages(pLanguages);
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

// Handlers. None lets an error into the event loop: what they do not trap themselves goes to
// the error report with a box.

void UCAnalyze::ssToolBarJob_ToolClick(const QString &id)
{
    static const QHash<QString, void (UCAnalyze::*)()> commands = {
        {QStringLiteral("ID_GeneralProperties"), &UCAnalyze::EditProperties},
        {QStringLiteral("ID_ScheduleProperties"), &UCAnalyze::EditSchedule},
        {QStringLiteral("ID_Documentation"), &UCAnalyze::EditDocumentation},
        {QStringLiteral("ID_Preview"), &UCAnalyze::Preview},
    };
    try {
        if (const auto command = commands.value(id))
            (this->*command)();
    } catch (const std::exception &) {
        ShowError(Com::caughtError(), QStringLiteral(" frmJob.ssToolBarJob_ToolClick() "), QString::fromUtf16(CaptionText), true);
    }
}

void UCAnalyze::rtfCnnString_Change()
{
    try {
        UpdateTestButtons();
        QString plain;
        try {
            plain = DecipherText(Com::vbTrim(rtfCnnString->toPlainText()));
        } catch (const std::exception &) {
            // A damaged enciphered text: the cube keeps its connection string.
            ShowError(Com::caughtError(), QStringLiteral(" frmJob.rtfCnnString_Change() "), QString(), false);
            return;
        }
        m_oCube.SetCnnString(plain);
        m_contract.FormModified();
    } catch (const std::exception &) {
        ShowError(Com::caughtError(), QStringLiteral(" frmJob.rtfCnnString_Change() "), QString(), true);
    }
}

void UCAnalyze::rtfQuery_Change()
{
    try {
        UpdateTestButtons();
        m_oCube.SetQuery(Com::vbTrim(rtfQuery->toPlainText()));
        m_contract.FormModified();
    } catch (const std::exception &) {
        ShowError(Com::caughtError(), QStringLiteral(" frmJob.rtfQuery_Change() "), QString(), true);
    }
}

void UCAnalyze::chkActive_Click()
{
    try {
        m_oCube.SetStatus(chkActive->isChecked() ? 1 : 0);
        m_contract.FormModified();
    } catch (const std::exception &) {
        ShowError(Com::caughtError(), QStringLiteral(" frmJob.chkActive_Click() "), QString(), true);
    }
}

Com::ComError UCAnalyze::withoutConnectionString(Com::ComError error) const
{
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
    general().ShowError(withoutConnectionString(error), label, title, show);
}

} // namespace Pindrel
