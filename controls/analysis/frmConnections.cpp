/*
 * A connection picker dialog. The constructor builds the widgets; the first show applies the skin,
 * the language texts and the default list. Open File reads another list file after checking that
 * its root element is "Connections". Ok stores the current row's connection string and hides the
 * window, Cancel marks it cancelled and hides it. Errors in the handlers go through guard, which
 * shows a box and writes a log entry next to this library's file.
 */
#include "controls/analysis/frmConnections.h"

#include "connections/cConnections.h"
#include "controls/analysis/PindrelModule.h"
#include "platform/com/Trail.h"
#include "platform/outside/ErrorLogger.h"
#include "platform/outside/LanguageStep.h"
#include "platform/outside/Prompts.h"
#include "platform/widgets/Placement.h"
#include "platform/widgets/WindowSkin.h"
#include "platform/widgets/WindowTexts.h"
#include "platform/xml/Dom.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <dlfcn.h>

namespace Pindrel {

namespace {

// The section of the language file whose texts this window takes.
const QString section = QStringLiteral("frmConnections");

// The log of this library: its file's name with ".Log", in its folder.
QString libraryLogBase()
{
    // dladdr finds the loaded file that contains this function's own code.
    Dl_info info{};
    // When the address cannot be resolved the log base is empty.
    if (dladdr(reinterpret_cast<void *>(&libraryLogBase), &info) == 0 || !info.dli_fname)
        return {};
    const QFileInfo file(QString::fromLocal8Bit(info.dli_fname));
    // completeBaseName drops only the last suffix: "/opt/app/libx.so" gives "/opt/app/libx".
    return file.dir().filePath(file.completeBaseName());
}

// The connections of a list file: a missing file is an empty list; one that does not parse raises
// the parser's error.
QList<std::shared_ptr<Fenmirk::cConnection>> connectionsOf(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return {};
    Xml::Document document;
    // The DOM parse only checks the file, so that a malformed list raises the parser's code with
    // "DOM : " and its reason before cConnections reads the same file.
    if (!document.load(path))
        throw Com::ComError(document.parseError().errorCode, QStringLiteral("DOM : ") + document.parseError().reason);
    Fenmirk::cConnections list;
    list.Load(path);
    return list.GetConnections();
}

} // namespace

frmConnections::frmConnections(QWidget *parent)
    : QDialog(parent),
      lblConnections(new QLabel(QStringLiteral("Connections Availables"), this)),
      lstvConnections(new QTreeWidget(this)),
      cmdOpenFile(new QPushButton(QStringLiteral("Open &File..."), this)),
      cmdSelect(new QPushButton(QStringLiteral("&Ok"), this)),
      cmdCancelar(new QPushButton(QStringLiteral("&Cancelar"), this))
{
    setObjectName(QStringLiteral("frmConnections"));
    Widgets::CentreWhenShown(this);
    setWindowTitle(QStringLiteral("Connections List"));
    lblConnections->setObjectName(QStringLiteral("lblConnections"));
    lstvConnections->setObjectName(QStringLiteral("lstvConnections"));
    cmdOpenFile->setObjectName(QStringLiteral("cmdOpenFile"));
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    lblConnections->setBuddy(lstvConnections);
    lstvConnections->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Description")});
    lstvConnections->setRootIsDecorated(false);
    // Ok stays off until a row becomes current.
    cmdSelect->setEnabled(false);
    cmdSelect->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdOpenFile);
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblConnections);
    layout->addWidget(lstvConnections);
    layout->addLayout(buttons);
    resize(520, 340);

    connect(lstvConnections, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { cmdSelect->setEnabled(cmdSelect->isEnabled() || item); });
    connect(cmdOpenFile, &QPushButton::clicked, this, &frmConnections::cmdOpenFile_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmConnections::cmdSelect_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmConnections::cmdCancelar_Click);
}

void frmConnections::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show; skin, texts and list load happen only on the first, so showing
    // again keeps a list the user opened.
    if (!m_firstActivation)
        return;
    m_firstActivation = false;
    guard(QStringLiteral("  frmConnections.Form_Activate() "))([&] {
        if (m_gSkin) {
            using G = Controls::General;
            using Widgets::Paint;
            // The getters as they answer: one that fails ends the first activation, reported.
            const auto colour = [&](G::ColourGetter getter) {
                // The getter runs each time applySkin calls the function, so a failing getter
                // throws inside the guard and ends the activation.
                return std::function<qint32()>([&, getter] { return (general().*getter)(m_gSkin); });
            };
            Widgets::applySkin(this, {{Paint::Back, colour(&G::GetFormBackColor), {u""}},
                                      {Paint::Back, colour(&G::GetButtonBackColor), {u"cmdOpenFile", u"cmdSelect", u"cmdCancelar"}},
                                      {Paint::Fore, colour(&G::GetColorFont),
                                       {u"cmdOpenFile", u"cmdSelect", u"cmdCancelar", u"lblConnections"}}});
        }
        ChangeLanguage();
        // An empty path selects the default list of the data folder.
        LoadList(QString());
    });
}

void frmConnections::ChangeLanguage()
{
    Com::trail(u" frmConnections.ChangeLanguage() ", [&] {
        const Outside::LanguageStep step(m_languageId, m_gPathData);
        // Without a language file the built-in English texts stay, and m_msgFileInvalid stays
        // empty.
        if (!step.loaded())
            return;
        const Widgets::TextLookup texts = Widgets::sectionTexts(step, section);
        Widgets::applyTexts(this, texts, QString());
        Widgets::readTexts(texts, {{u"msgFileInvalid", &m_msgFileInvalid}});
        for (int column = 0; column < lstvConnections->columnCount(); ++column) {
            // Heading keys count from 1: column 0 takes "lstvConnectionsHeading1", column 1
            // "lstvConnectionsHeading2".
            if (const std::optional<QString> text = texts(QStringLiteral("lstvConnectionsHeading") + QString::number(column + 1)))
                lstvConnections->headerItem()->setText(column, *text);
        }
    });
}

void frmConnections::LoadList(const QString &path)
{
    Com::trail(u" frmConnections.LoadList() ", [&] {
        const QString file = path.isEmpty() ? QDir(m_gPathData).filePath(QStringLiteral("ConnectionsList.xml")) : path;
        // Read before clear(), so a list that raises leaves the rows already shown.
        const QList<std::shared_ptr<Fenmirk::cConnection>> connections = connectionsOf(file);
        lstvConnections->clear();
        for (const std::shared_ptr<Fenmirk::cConnection> &connection : connections) {
            auto *item = new QTreeWidgetItem(lstvConnections, {connection->GetName(), connection->GetDescription()});
            // The string is kept in column 0 under UserRole, which cmdSelect_Click reads back.
            item->setData(0, Qt::UserRole, connection->GetCnnString());
        }
        // With no rows, Ok keeps the state it had.
        if (lstvConnections->topLevelItemCount() > 0) {
            lstvConnections->setCurrentItem(lstvConnections->topLevelItem(0));
            cmdSelect->setEnabled(true);
        }
    });
}

void frmConnections::cmdOpenFile_Click()
{
    guard(QStringLiteral("  frmConnections.cmdOpenFile_Click() "))([&] {
        Outside::FileDialog dialog;
        dialog.fileName = QStringLiteral("ConnectionsList.xml");
        dialog.filter = QStringLiteral("*.xml|*.xml");
        const QStringList chosen = Outside::Prompts::current().ShowOpen(dialog);
        // An empty answer leaves the current list as it is.
        if (chosen.isEmpty())
            return;
        Xml::Document document;
        if (!document.load(chosen.first()))
            throw Com::ComError(document.parseError().errorCode,
                                QStringLiteral("DOM : ") + document.parseError().reason);
        // A well-formed file whose root is not "Connections" only gets a box with the language
        // text, not an error.
        if (document.documentElement().nodeName() != QLatin1String("Connections")) {
            Outside::Prompts::current().MsgBox(m_msgFileInvalid, Outside::vbInformation, windowTitle());
            return;
        }
        // LoadList parses the chosen file again and replaces the rows.
        LoadList(chosen.first());
    });
}

void frmConnections::cmdSelect_Click()
{
    const QTreeWidgetItem *item = lstvConnections->currentItem();
    m_cancelled = false;
    // With no current row the answer is an empty string, yet it still counts as not cancelled.
    m_cnnStringSelected = item ? item->data(0, Qt::UserRole).toString() : QString();
    // The window is hidden, not destroyed, so the caller reads Cancelled and CnnStringSelected
    // afterwards.
    hide();
}

void frmConnections::cmdCancelar_Click()
{
    m_cancelled = true;
    hide();
}

Com::SlotGuard frmConnections::guard(const QString &label)
{
    return Com::SlotGuard(label, [this](const Com::ComError &error, const QString &handler) { reportError(error, handler); });
}

void frmConnections::reportError(Com::ComError error, const QString &label)
{
    const QString crlf = QStringLiteral("\r\n");
    Outside::Prompts::current().MsgBox(QStringLiteral("Error.") + crlf + QStringLiteral("Desc: ") + error.description()
                                           + crlf + QStringLiteral("Source: ") + error.source(),
                                       Outside::vbCritical, windowTitle());
    // The handler's label is appended to the error's source, so the log entry names the handler
    // where it was caught.
    Outside::ErrorLogger().RecordError(0, error.description(), windowTitle(), error.source() + label, error, 0,
                                       libraryLogBase(), 1000000.0, 0, 0, QString(), 0);
}

} // namespace Pindrel
