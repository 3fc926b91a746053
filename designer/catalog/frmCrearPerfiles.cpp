/*
 * A modal dialog that fetches the server's profile definitions, shows each id as a check-box row,
 * and returns the checked ids. Abrir stores the connection details and runs Form_Load, which
 * applies the skin, queries the server and fills the list. It then applies the language texts and
 * shows the dialog through the installed runner, or exec when there is none. The credentials are
 * cleared on every return. Create confirms with the user and joins the checked ids into m_result
 * before accepting, and Cancel rejects with m_result left empty.
 */
#include "designer/catalog/frmCrearPerfiles.h"

#include "designer/shell/LanguageStep.h"
#include "designer/shell/SkinWindow.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/outside/Prompts.h"
#include "platform/widgets/Placement.h"
#include "platform/widgets/WindowSkin.h"
#include "platform/widgets/WindowTexts.h"
#include "settings/cSkin.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Halvane {

namespace {

// The section of the language file whose texts this dialog reads.
const QString Section = QStringLiteral("frmCrearPerfiles");

// A function-local static shared by every instance. It is empty until installRunner sets it, which
// makes Abrir fall back to exec().
frmCrearPerfiles::Runner &runner()
{
    static frmCrearPerfiles::Runner current;
    return current;
}

// A missing child throws instead of yielding an empty id. The throw ends CargarPerfiles, and any
// rows already added stay in the list.
QString childText(const Xml::Node &node, const QString &path)
{
    const Xml::Node child = node.selectSingleNode(path);
    if (!child)
        throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("A profile of the server has no ") + path
                                                      + QLatin1Char('.'));
    return child.text();
}

} // namespace

// Only Create is the default button, and the other three have auto-default turned off. Enter
// therefore always triggers Create, even while focus is on Mark All. Cancel maps straight to
// reject, so m_result stays empty.
frmCrearPerfiles::frmCrearPerfiles(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCrearPerfiles"));
    Widgets::CentreWhenShown(this);
    setWindowTitle(QStringLiteral("Creación de Nuevos Perfiles"));
    resize(420, 380);
    lblTitle = new QLabel(QStringLiteral("Crear nuevos Perfiles"));
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    lblSubTitle = new QLabel(QStringLiteral("Seleccione los Perfiles que desea agregar"));
    lblSubTitle->setObjectName(QStringLiteral("lblSubTitle"));
    lstProfiles = new QTreeWidget;
    lstProfiles->setObjectName(QStringLiteral("lstProfiles"));
    lstProfiles->setRootIsDecorated(false);
    cmdMarcar = new QPushButton(QStringLiteral("&Marcar Todos"));
    cmdMarcar->setObjectName(QStringLiteral("cmdMarcar"));
    cmdDesmarcar = new QPushButton(QStringLiteral("&Desmarcar Todos"));
    cmdDesmarcar->setObjectName(QStringLiteral("cmdDesmarcar"));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"));
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCrear = new QPushButton(QStringLiteral("&Crear Perfiles"));
    cmdCrear->setObjectName(QStringLiteral("cmdCrear"));
    cmdCrear->setDefault(true);
    for (QPushButton *button : {cmdMarcar, cmdDesmarcar, cmdCancelar})
        button->setAutoDefault(false);

    auto *marks = new QHBoxLayout;
    marks->addWidget(cmdMarcar);
    marks->addWidget(cmdDesmarcar);
    marks->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCrear);
    buttons->addWidget(cmdCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle);
    layout->addWidget(lblSubTitle);
    layout->addWidget(lstProfiles, 1);
    layout->addLayout(marks);
    layout->addLayout(buttons);
    setTabOrder(lstProfiles, cmdMarcar);
    setTabOrder(cmdMarcar, cmdDesmarcar);
    setTabOrder(cmdDesmarcar, cmdCrear);
    setTabOrder(cmdCrear, cmdCancelar);

    connect(cmdMarcar, &QPushButton::clicked, this, &frmCrearPerfiles::cmdMarcar_Click);
    connect(cmdDesmarcar, &QPushButton::clicked, this, &frmCrearPerfiles::cmdDesmarcar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdCrear, &QPushButton::clicked, this, &frmCrearPerfiles::cmdCrear_Click);
}

void frmCrearPerfiles::installRunner(Runner run)
{
    runner() = std::move(run);
}

// m_result is cleared first so that a reused dialog never returns an earlier selection. Form_Load
// runs before ChangeLanguage because CargarPerfiles sets the list's header labels. A translated
// lstProfiles header applied later then overrides column 0 instead of being overwritten.
QString frmCrearPerfiles::Abrir(const QString &url, const QString &user, const QString &password)
{
    m_url = url;
    m_user = user;
    m_password = password;
    m_result.clear();
    // The user and password are dropped on normal return and on an exception from the load. The
    // URL is kept.
    const auto forget = qScopeGuard([this] {
        m_user.clear();
        m_password.clear();
    });
    Form_Load();
    ChangeLanguage();
    if (runner())
        runner()(*this);
    else
        exec();
    return m_result;
}

// The wait cursor covers only the server request and the list fill, and the guard restores it when
// the request throws.
void frmCrearPerfiles::Form_Load()
{
    Com::trail(u" frmCrearPerfiles.Form_Load() ", [&] {
        ChangeSettings();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        const QString reply = ProfileService::GetAllNode(m_url, m_user, m_password, m_connection);
        Xml::Document document;
        // A reply that is not XML lists no profile.
        (void)document.loadXML(reply);
        CargarPerfiles(document);
    });
}

// Without a language manager the built-in Spanish texts stay. The three message members are filled
// only from the section.
void frmCrearPerfiles::ChangeLanguage()
{
    Com::trail(u" frmCrearPerfiles.ChangeLanguage() ", [&] {
        const std::unique_ptr<Outside::LanguageManager> language = General::CurrentLanguage();
        if (!language)
            return;
        const Widgets::TextLookup texts = Widgets::sectionTexts(*language, Section);
        Widgets::applyTexts(this, texts, QString());
        Widgets::readTexts(texts, {{u"MsgBoxPreguntarAntesDeCrear", &MsgBoxPreguntarAntesDeCrear},
                                   {u"MsgBoxNoHayProfiles", &MsgBoxNoHayProfiles},
                                   {u"MsgBoxNoHayProfilesSeleccionados", &MsgBoxNoHayProfilesSeleccionados}});
        if (const std::optional<QString> text = texts(QStringLiteral("lstProfiles")))
            lstProfiles->headerItem()->setText(0, *text);
    });
}

// A skin error is swallowed here, so a bad skin cannot stop Abrir before the request.
void frmCrearPerfiles::ChangeSettings()
{
    try {
        General::applySettingsSkin(this, {{Widgets::Paint::Back, &Ilbrand::cSkin::GetFormBackColor,
                                           {u"", u"cmdMarcar", u"cmdDesmarcar", u"cmdCancelar", u"cmdCrear"}}});
    } catch (const Com::ComError &) {
        // The colours are a nicety: a skin that cannot give them leaves the built-in ones.
    }
}

// The list is cleared first, so a repeated load does not duplicate rows. The description sits in a
// hidden second column and is never shown. Every row starts unchecked.
void frmCrearPerfiles::CargarPerfiles(const Xml::Node &document)
{
    Com::trail(u" frmCrearPerfiles.CargarPerfiles() ", [&] {
        lstProfiles->clear();
        lstProfiles->setColumnCount(2);
        lstProfiles->setHeaderLabels({QStringLiteral("Perfiles"), QStringLiteral("Descripcion Perfiles")});
        lstProfiles->setColumnHidden(1, true);
        for (const Xml::Node &profile : document.selectNodes(QStringLiteral("Profiles/ProfDefinition"))) {
            auto *entry = new QTreeWidgetItem(lstProfiles);
            entry->setText(0, childText(profile, QStringLiteral("Properties/ProfId")));
            entry->setText(1, childText(profile, QStringLiteral("Properties/ProfDescription")));
            entry->setCheckState(0, Qt::Unchecked);
        }
    });
}

void frmCrearPerfiles::markAll(bool marked)
{
    for (int i = 0; i < lstProfiles->topLevelItemCount(); ++i)
        lstProfiles->topLevelItem(i)->setCheckState(0, marked ? Qt::Checked : Qt::Unchecked);
}

void frmCrearPerfiles::cmdMarcar_Click()
{
    markAll(true);
}

void frmCrearPerfiles::cmdDesmarcar_Click()
{
    markAll(false);
}

// The checks run in order. An empty list only informs. A declined question leaves the dialog open.
// No checked rows informs and keeps it open. Checked ids are joined with a trailing comma, so
// checking ADMIN and SALES gives "ADMIN,SALES,".
void frmCrearPerfiles::cmdCrear_Click()
{
    Outside::Prompts &prompts = Outside::Prompts::current();
    if (lstProfiles->topLevelItemCount() == 0) {
        prompts.MsgBox(MsgBoxNoHayProfiles, Outside::vbInformation, windowTitle());
        return;
    }
    if (prompts.MsgBox(MsgBoxPreguntarAntesDeCrear, Outside::vbYesNo + Outside::vbQuestion, windowTitle())
        != Outside::vbYes)
        return;
    QString result;
    for (int i = 0; i < lstProfiles->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *entry = lstProfiles->topLevelItem(i);
        if (entry->checkState(0) == Qt::Checked)
            result += entry->text(0) + QLatin1Char(',');
    }
    if (result.isEmpty()) {
        prompts.MsgBox(MsgBoxNoHayProfilesSeleccionados, Outside::vbInformation, windowTitle());
        return;
    }
    m_result = result;
    accept();
}

} // namespace Halvane
