/*
 * A test job control that records the name of each engine call, with its argument for some of
 * them, in m_calls. While an override cursor is set it also records the call in m_busyCalls, and
 * it throws a ComError on the member named in m_failOn. Shared job behaviour goes to m_contract:
 * loading the exchange, initialising, showing data, languages and skin. Its model is a Recording
 * element with a Text child, taken from the job's free definition or made new. The model is shown
 * in txtText and written back when the user edits it, followed by FormModified.
 */
#include "tests/support/jobcontrol/RecordingControl.h"

#include "platform/com/Trail.h"
#include "platform/outside/LanguageStep.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Tests {

namespace {

// The helper module of this control library.
Controls::General &general()
{
    // Made on first use and shared by every RecordingControl.
    static Controls::General module(
        Controls::ControlProfile{QStringLiteral("Job - Recording Test"), Controls::commonSkinGetters()});
    return module;
}

QColor fromBgr(qint32 colour)
{
    // The colour is read as 0xBBGGRR; for example, 0x00336699 gives red 0x99, green 0x66, blue
    // 0x33.
    return QColor(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff);
}

} // namespace

RecordingControl::RecordingControl(QWidget *parent)
    : QWidget(parent),
      m_contract(general(), Controls::JobIdentity{QStringLiteral("TEST"), QStringLiteral("RECORDING"),
                                                  QStringLiteral("TEST")}),
      m_lblText(new QLabel(QStringLiteral("Text"), this)),
      m_txtText(new QLineEdit(this))
{
    setObjectName(QStringLiteral("RecordingControl"));
    m_lblText->setObjectName(QStringLiteral("lblText"));
    m_txtText->setObjectName(QStringLiteral("txtText"));
    m_lblText->setBuddy(m_txtText);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lblText);
    layout->addWidget(m_txtText);
    layout->addStretch();
    connect(m_txtText, &QLineEdit::textEdited, this, &RecordingControl::TextEdited);
}

void RecordingControl::record(const QString &member, const QString &argument)
{
    // For example, member "SetPathData" with argument "C:/x" gives "SetPathData(C:/x)". A null
    // argument gives the bare name; an empty non-null one gives "SetPathData()".
    m_calls.append(argument.isNull() ? member : member + QLatin1Char('(') + argument + QLatin1Char(')'));
    // Marks calls made while the application shows a busy (override) cursor.
    if (QGuiApplication::overrideCursor())
        m_busyCalls.append(m_calls.last());
    // Checked after recording, so the failing call still appears in the lists.
    if (m_failOn == member)
        throw Com::ComError(5, QStringLiteral("Failure asked for in %1.").arg(member), QStringLiteral("Tests"));
}

void RecordingControl::SetData(const QString &pData)
{
    // SetData and SetDataNode record the same name, so a test sees one entry whichever form the
    // host uses.
    record(QStringLiteral("SetData"));
    m_contract.LoadExchange(pData);
    Com::trail(u" RecordingControl.InitDataToProcess() ", [&] { m_contract.InitDataToProcess(); });
}

QString RecordingControl::GetData()
{
    return Com::trail(u" RecordingControl.Engine_GetData() ", [&] {
        record(QStringLiteral("GetData"));
        return m_contract.GetData(m_model);
    });
}

void RecordingControl::SetDataNode(const Xml::Node &pData)
{
    record(QStringLiteral("SetData"));
    m_contract.LoadExchange(pData);
    Com::trail(u" RecordingControl.InitDataToProcess() ", [&] { m_contract.InitDataToProcess(); });
}

Xml::Node RecordingControl::GetDataNode()
{
    return Com::trail(u" RecordingControl.Engine_GetData() ", [&] {
        record(QStringLiteral("GetData"));
        return m_contract.GetDataNode(m_model);
    });
}

bool RecordingControl::Validate()
{
    return Com::trail(u" RecordingControl.Engine_Validate() ", [&] {
        record(QStringLiteral("Validate"));
        // Returns whatever m_validateResult holds, so a test chooses the answer Validate gives.
        return m_validateResult;
    });
}

QString RecordingControl::Caption()
{
    return Com::trail(u" RecordingControl.Engine_Caption() ", [&] {
        record(QStringLiteral("Caption"));
        // The caption is the control profile's title, "Job - Recording Test".
        return general().profile().title;
    });
}

void RecordingControl::SetPathData(const QString &pData)
{
    Com::trail(u" RecordingControl.Engine_SetPathData() ", [&] {
        record(QStringLiteral("SetPathData"), pData);
        m_contract.SetPathData(pData);
    });
}

void RecordingControl::ShowData()
{
    Com::trail(u" RecordingControl.Engine_ShowData() ", [&] {
        record(QStringLiteral("ShowData"));
        // The contract calls back with the language to show; the label's text is set before the
        // data is filled.
        m_contract.ShowData([&](const QString &languageId) {
            ChangeLanguage(languageId);
            FillDataToProcess();
        });
    });
}

void RecordingControl::UpdateLanguages(const Xml::Node &pLanguages)
{
    Com::trail(u" RecordingControl.Engine_UpdateLanguages() ", [&] {
        record(QStringLiteral("UpdateLanguages"));
        m_contract.setLanguages(pLanguages);
    });
}

void RecordingControl::ChangeInterfaceLanguage(const QString &pLanguageId)
{
    Com::trail(u" RecordingControl.Engine_ChangeInterfaceLanguage() ", [&] {
        record(QStringLiteral("ChangeInterfaceLanguage"), pLanguageId);
        m_contract.ChangeInterfaceLanguage(pLanguageId);
        // The contract learns the new language first, then the label takes its text in it.
        ChangeLanguage(pLanguageId);
    });
}

void RecordingControl::ChangeSettings(const std::shared_ptr<Ilbrand::cSkin> &pSkin)
{
    Com::trail(u" RecordingControl.Engine_ChangeSettings() ", [&] {
        record(QStringLiteral("ChangeSettings"));
        m_contract.ChangeSettings(pSkin);
        ApplySkin();
    });
}

void RecordingControl::InitControl(JobControl::FormEventNotifier *pNotifier, const Xml::Node &pLanguages,
                                   const std::shared_ptr<Ilbrand::cSkin> &pSkin)
{
    // A failure asked for on InitControl is shown through the module's ShowError instead of
    // thrown, and initialisation goes on.
    try {
        record(QStringLiteral("InitControl"));
    } catch (const Com::ComError &error) {
        general().ShowError(error, QStringLiteral(" RecordingControl.Engine_InitControl() "), QString(), false);
    }
    // ApplySkin is passed as a step for the contract to run during its initialisation.
    m_contract.InitControl(pNotifier, pLanguages, pSkin, QStringLiteral(" RecordingControl.Engine_InitControl() "),
                           {[&] { ApplySkin(); }});
}

void RecordingControl::ChangeLanguage(const QString &languageId)
{
    const Outside::LanguageStep step(languageId, m_contract.sPathData());
    // The label takes the text kept for form "frmJob", key "lblText", in that language.
    step.apply(QStringLiteral("frmJob"), QStringLiteral("lblText"), [&](const QString &text) { m_lblText->setText(text); });
}

void RecordingControl::ApplySkin()
{
    const qint32 back = general().GetFormBackColor(m_contract.oSkin());
    // A value below 0 means the skin gives no back colour; the palette is then left as it was.
    if (back > -1) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, fromBgr(back));
        setPalette(palette);
        setAutoFillBackground(true);
    }
}

void RecordingControl::FillDataToProcess()
{
    Com::trail(u" RecordingControl.FillDataToProcess() ", [&] {
        // A job taken from a file must hold a Recording element in its free definition; without
        // one this throws error 91.
        if (m_contract.oDataExchange().GetJobFromFile() != 0) {
            m_model = m_contract.oJob().GetFreeDefinition().selectSingleNode(QStringLiteral("Recording"));
            if (m_model.isNull())
                throw Com::ComError(91, QStringLiteral("The job's free definition holds no Recording element."));
        } else {
            QString recording = QStringLiteral("Recording");
            QString text = QStringLiteral("Text");
            // A new job gets a Recording element holding an empty Text element.
            m_model = Controls::General::GetNewNode(1, recording);
            m_model.appendChild(Controls::General::GetNewNode(1, text));
        }
        // Setting the text from code does not emit textEdited, so filling does not mark the form
        // modified.
        m_txtText->setText(m_model.selectSingleNode(QStringLiteral("Text")).text());
    });
}

void RecordingControl::TextEdited(const QString &text)
{
    // Edits made before the model is filled are ignored.
    if (m_model.isNull())
        return;
    m_model.selectSingleNode(QStringLiteral("Text")).setText(text);
    m_contract.FormModified();
}

} // namespace Tests
