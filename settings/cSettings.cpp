/*
 * Reads and writes the settings file for the rest of the library, and hands out nodes, templates,
 * skins and list files named by it. Reads go through General::ReadDomSettings, a parse that may be
 * shared; any node handed out from it is first copied into a document of its own by ownCopy.
 * Writes take a fresh document from GetDomSettings, change it, and pass it to
 * General::SetDomSettings, which saves it and keeps it for later reads. Every public method runs
 * inside Com::trail under its own label, and a missing settings element raises 91 through
 * required.
 */
#include "settings/cSettings.h"

#include "platform/com/Convert.h"
#include "platform/com/Trail.h"
#include "platform/fs/FileSystem.h"
#include "platform/outside/LanguageManager.h"
#include "platform/toolbar/ToolBar.h"
#include "platform/xml/SharedLoad.h"
#include "settings/Errors.h"
#include "settings/General.h"
#include "settings/cSkin.h"

namespace Ilbrand {

namespace {

// Prefix that readValue, writeValue and replaceElement put before their relative paths:
// "/Paths/Skins" becomes "/Settings/Paths/Skins".
const QString settingsRoot = QStringLiteral("/Settings");
// Error code raised by loadTemplate when neither the caller nor the settings give a templates
// folder.
constexpr qint32 errTemplatePath = 9001;
// Number of tools the Window menu keeps after ToolbarInit; entries beyond this count are removed.
constexpr qint32 windowMenuFixedTools = 5;

// Raises 91 with the library's source for a null tool bar, so the tool bar methods fail as a
// missing object instead of dereferencing null.
Toolbar::ToolBar &requiredToolbar(const std::shared_ptr<Toolbar::ToolBar> &toolbar)
{
    if (!toolbar)
        throw Com::runtimeError(Com::ErrObjectNotSet, errorSource);
    return *toolbar;
}

// A template's document. A blank folder means the settings' templates folder; a missing or
// broken file raises the parser's code with "DOM : " and its reason.
Xml::Document loadTemplate(const cSettings &settings, const QString &name, const QString &folder,
                           const QString &source, const QString &noFolderText)
{
    // A folder that is blank after vbTrim falls back to the settings' templates folder; when that
    // is blank too, errTemplatePath is raised with the caller's text.
    QString templateFolder = folder;
    if (Com::vbTrim(templateFolder).isEmpty()) {
        templateFolder = cSettings().GetPathTemplates();
        if (Com::vbTrim(templateFolder).isEmpty())
            throw Com::ComError(errTemplatePath, noFolderText, source);
    }
    // Callers only read or copy it.
    Xml::Document document;
    // The path is folder, "/", name and ".xml", passed through GetValidPath. For example, folder
    // "C:\T" and name "Job" give "C:\T/Job.xml" before validation. When the load fails, the
    // document's parseError supplies the code and reason raised below.
    if (!Xml::loadShared(document, settings.GetValidPath(templateFolder + QStringLiteral("/") + name +
                                                         QStringLiteral(".xml")))) {
        const Xml::ParseError &error = document.parseError();
        throw Com::ComError(error.errorCode, QStringLiteral("DOM : ") + error.reason, source);
    }
    return document;
}

// A copy of a node of a kept parse (Xml::loadShared), in a document of its own: a copy made in
// the parse would change it as callers fill and move the copy, and the next read would parse
// the file anew.
Xml::Node ownCopy(const Xml::Node &kept)
{
    // The import is deep, so attributes and all descendants come along; the caller can then fill
    // or move the copy without touching the kept parse.
    Xml::Document own;
    return own.importNode(kept, true);
}

// A recent file's entry, trimmed, at the end of the list.
void appendRecentUsed(const cSettings &settings, Xml::Node list, const QString &file)
{
    // Both nodes come from scratch documents made by GetNewNode and go in as deep clones. The list
    // ends with a File element holding one CDATA section with the trimmed path: "  a.job " is
    // stored as "a.job".
    Xml::Node entry = settings.GetNewNode(static_cast<qint32>(Xml::NodeType::Element), QStringLiteral("File"));
    Xml::Node section = settings.GetNewNode(static_cast<qint32>(Xml::NodeType::CData));
    section.setText(Com::vbTrim(file));
    entry.appendChild(section.cloneNode(true));
    list.appendChild(entry.cloneNode(true));
}

// The element at `path` of the settings as kept, in a document of its own; nothing when the file
// lacks it.
Xml::Node keptElement(const QString &path)
{
    // The element comes from the shared parse and is copied before it is handed out. An absent
    // element gives a null node instead of raising 91, unlike GetCatalogs and GetConnection.
    const Xml::Document document = General::ReadDomSettings();
    const Xml::Node found = document.selectSingleNode(path);
    return found ? ownCopy(found) : Xml::Node();
}

} // namespace

// One text value: the element's text as stored.
QString cSettings::readValue(const QString &path) const
{
    // A missing element raises 91; when the settings file did not load, the load's line, column
    // and reason are added to the message.
    const Xml::Document document = General::ReadDomSettings();
    return required(document.selectSingleNode(settingsRoot + path), document).text();
}

// The value goes into the element's first child node, or into a new CDATA section when it
// has none; then the whole file is written back.
void cSettings::writeValue(const QString &path, const QString &value) const
{
    // A fresh document rather than the shared one, since it is changed here and then handed over
    // to SetDomSettings.
    Xml::Document document = General::GetDomSettings();
    Xml::Node element = required(document.selectSingleNode(settingsRoot + path), document);
    // Only the first child receives the value, whatever its node type; any further children are
    // left as they are.
    if (element.hasChildNodes()) {
        element.firstChild().setText(value);
    } else {
        // An empty element gets a CDATA section made in a scratch document and appended as a
        // clone, so the value is stored without entity escaping.
        Xml::Node section = GetNewNode(static_cast<qint32>(Xml::NodeType::CData));
        section.setText(value);
        element.appendChild(section.cloneNode(true));
    }
    // Writes only when the serialised text differs from the file; a text that would not load
    // raises, and the file stays as it was.
    General::SetDomSettings(document);
}

// A copy of `element` takes the place of the element at `path` among the children of Settings.
void cSettings::replaceElement(const QString &path, const Xml::Node &element) const
{
    Xml::Document document = General::GetDomSettings();
    const Xml::Node old = document.selectSingleNode(settingsRoot + path);
    // Checks run in this order: a null `element` raises 91 first, then a missing Settings element,
    // then a missing old element. The caller's node is cloned deeply, so it stays where it was.
    const Xml::Node copy = required(element).cloneNode(true);
    Xml::Node settings = required(document.selectSingleNode(settingsRoot), document);
    // Replacing in place keeps the new element at the old one's position among the children of
    // Settings.
    settings.replaceChild(copy, required(old, document));
    General::SetDomSettings(document);
}

// The root of the file named by a path element, copied, or nothing when it does not load.
Xml::Node cSettings::loadListFile(const QString &pathElement) const
{
    // A missing path element raises 91 through readValue. A file at that path that does not load
    // gives a null node instead of an error.
    const QString path = readValue(pathElement);
    Xml::Document document;
    // This is a private load, not loadShared, so the document is not shared with other readers.
    if (!document.load(Fs::nativePath(path)))
        return {};
    return document.documentElement().cloneNode(true);
}

Xml::Node cSettings::GetConnection() const
{
    // A missing Connection element raises 91. The element is copied out of the shared parse, so
    // the caller's changes never reach it.
    return Com::trail(u" cSettings.GetConnection() ", [&] {
        const Xml::Document document = General::ReadDomSettings();
        return ownCopy(required(document.selectSingleNode(QStringLiteral("/Settings/Connection")), document));
    });
}

void cSettings::SetConnection(const Xml::Node &pConnection) const
{
    // The path is relative to settingsRoot, which replaceElement adds.
    Com::trail(u" cSettings.SetConnection() ",
               [&] { replaceElement(QStringLiteral("/Connection"), pConnection); });
}

void cSettings::AddRecentUsedFile(const QString &pFile) const
{
    Com::trail(u" cSettings.AddRecentUsedFile() ", [&] {
        // Nothing checks for duplicates: a file added twice appears twice, each time at the end of
        // the list.
        Xml::Document document = General::GetDomSettings();
        appendRecentUsed(*this, required(document.selectSingleNode(QStringLiteral("/Settings/RecentUsed")), document),
                         pFile);
        General::SetDomSettings(document);
    });
}

void cSettings::DeleteAllRecentUsed() const
{
    Com::trail(u" cSettings.DeleteAllRecentUsed() ", [&] {
        Xml::Document document = General::GetDomSettings();
        Xml::Node list = required(document.selectSingleNode(QStringLiteral("/Settings/RecentUsed")), document);
        // Removes first children until none are left, whatever their type, then writes the
        // document back. An already empty list still reaches SetDomSettings, which leaves an
        // unchanged file unwritten.
        while (list.hasChildNodes())
            list.removeChild(list.firstChild());
        General::SetDomSettings(document);
    });
}

void cSettings::SetRecentUsed(const QStringList &files) const
{
    Com::trail(u" cSettings.SetRecentUsed() ", [&] {
        // The list is cleared and refilled in one document, so the file is written once, with the
        // files in the order given; an empty `files` leaves RecentUsed empty.
        Xml::Document document = General::GetDomSettings();
        Xml::Node list = required(document.selectSingleNode(QStringLiteral("/Settings/RecentUsed")), document);
        while (list.hasChildNodes())
            list.removeChild(list.firstChild());
        for (const QString &file : files)
            appendRecentUsed(*this, list, file);
        General::SetDomSettings(document);
    });
}

QStringList cSettings::GetRecentUsed() const
{
    return Com::trail(u" cSettings.GetRecentUsed() ", [&] {
        QStringList files;
        const Xml::Document document = General::ReadDomSettings();
        // One entry per child node, in document order, each taken as the child's text content.
        for (const Xml::Node &child :
             required(document.selectSingleNode(QStringLiteral("/Settings/RecentUsed")), document).childNodes())
            files.append(child.text());
        return files;
    });
}

QString cSettings::GetPathDataExchange() const
{
    return Com::trail(u" cSettings.GetPathDataExchange() ",
                      [&] { return readValue(QStringLiteral("/DataExchange/Path")); });
}

qint32 cSettings::GetFunctionsAppId() const
{
    return Com::trail(u" cSettings.GetFunctionsAppId() ", [&] {
        // The stored text is converted by Com::cvLong, whose errors carry errorSource.
        return Com::cvLong(readValue(QStringLiteral("/Functions/AppId")), errorSource);
    });
}

QString cSettings::GetFunctionsExeName() const
{
    return Com::trail(u" cSettings.GetFunctionsExeName() ",
                      [&] { return readValue(QStringLiteral("/Functions/ExeName")); });
}

QString cSettings::GetPathFunctions() const
{
    return Com::trail(u" cSettings.GetPathFunctions() ",
                      [&] { return readValue(QStringLiteral("/Functions/Path")); });
}

QString cSettings::GetValidPath(const QString &pPath) const
{
    return Com::trail(u" cSettings.GetValidPath() ", [&] {
        return Fs::validPath(pPath);
    });
}

Xml::Node cSettings::GetPattern(const QString &pPatternName, const QString &pPatternPath) const
{
    return Com::trail(u" cSettings.GetPattern() ", [&] {
        // The template's root element is copied out of a parse that may be shared. The source and
        // no-folder texts differ from GetPatternXML's, so a raised error names the method that
        // failed.
        return ownCopy(loadTemplate(*this, pPatternName, pPatternPath, QStringLiteral("cSettings.GetPattern()"),
                                    QStringLiteral("Template Path not exist in registry"))
                           .documentElement());
    });
}

QString cSettings::GetPatternXML(const QString &pPatternName, const QString &pPatternPath,
                                 bool pRoot) const
{
    return Com::trail(u" cSettings.GetPatternXML() ", [&] {
        const Xml::Document document =
            loadTemplate(*this, pPatternName, pPatternPath, QStringLiteral("cSettings.GetPatternXML()"),
                         QStringLiteral("Template Path not exist."));
        // With pRoot the whole document's text is returned, including anything outside the root
        // element; without it, only the root element's.
        return pRoot ? document.xml() : document.documentElement().xml();
    });
}

bool cSettings::ExistLanguageInDisk(const QString &pLang, const QString &pPath) const
{
    return Com::trail(u" cSettings.ExistLanguageInDisk() ",
                      [&] { return CheckLangInDisk(pLang, pPath); });
}

bool cSettings::CheckLangInDisk(const QString &language, const QString &folder) const
{
    return Com::trail(u" cSettings.CheckLangInDisk() ", [&] {
        // The path is folder, "\", language and ".lng", with no trimming or validation: "C:\Lang"
        // and "en" check "C:\Lang\en.lng".
        return Fs::FileExists(folder + QStringLiteral("\\") + language + QStringLiteral(".lng"));
    });
}

QString cSettings::GetCurrentLanguage() const
{
    return Com::trail(u" cSettings.GetCurrentLanguage() ",
                      [&] { return readValue(QStringLiteral("/Default/Language")); });
}

QString cSettings::GetJobDefinitionTemplateName() const
{
    return Com::trail(u" cSettings.GetJobDefinitionTemplateName() ",
                      [&] { return readValue(QStringLiteral("/Default/JobDefinitionTemplateName")); });
}

QString cSettings::GetDocumentationDefaultLanguage() const
{
    return Com::trail(u" cSettings.GetDocumentationDefaultLanguage() ", [&] {
        // A blank value becomes a fixed placeholder; the result is always trimmed, so "  de "
        // gives "de".
        QString language = readValue(QStringLiteral("/Documentation/DefaultLanguage"));
        if (Com::vbTrim(language).isEmpty())
            language = QStringLiteral("No language defined");
        return Com::vbTrim(language);
    });
}

QString cSettings::GetPathTemplates() const
{
    return Com::trail(u" cSettings.GetPathTemplates() ",
                      [&] { return readValue(QStringLiteral("/Paths/Templates")); });
}

QString cSettings::GetPathLanguages() const
{
    return Com::trail(u" cSettings.GetPathLanguages() ",
                      [&] { return readValue(QStringLiteral("/Paths/Languages")); });
}

QString cSettings::GetPathSkins() const
{
    return Com::trail(u" cSettings.GetPathSkins() ",
                      [&] { return readValue(QStringLiteral("/Paths/Skins")); });
}

QString cSettings::GetPathApplication() const
{
    return Com::trail(u" cSettings.GetPathApplication() ",
                      [&] { return readValue(QStringLiteral("/Paths/Application")); });
}

Xml::Node cSettings::GetDispatchers() const
{
    return Com::trail(u" cSettings.GetDispatchers() ",
                      [&] { return loadListFile(QStringLiteral("/Dispatchers/Path")); });
}

Xml::Node cSettings::GetJobs() const
{
    return Com::trail(u" cSettings.GetJobs() ",
                      [&] { return loadListFile(QStringLiteral("/Jobs/Path")); });
}

Xml::Node cSettings::GetCatalogs() const
{
    return Com::trail(u" cSettings.GetCatalogs() ", [&] {
        // Unlike GetServers and GetLanguages, a missing Catalogs element raises 91 rather than
        // giving a null node.
        const Xml::Document document = General::ReadDomSettings();
        return ownCopy(required(document.selectSingleNode(QStringLiteral("/Settings/Catalogs")), document));
    });
}

Xml::Node cSettings::GetServers() const
{
    return Com::trail(u" cSettings.GetServers() ", [&] {
        return keptElement(QStringLiteral("/Settings/Servers"));
    });
}

Xml::Node cSettings::GetLanguages() const
{
    return Com::trail(u" cSettings.GetLanguages() ", [&] {
        return keptElement(QStringLiteral("/Settings/Languages"));
    });
}

void cSettings::SetServers(const Xml::Node &pServers) const
{
    Com::trail(u" cSettings.SetServers() ", [&] { replaceElement(QStringLiteral("/Servers"), pServers); });
}

void cSettings::SetLanguages(const Xml::Node &pLanguages) const
{
    Com::trail(u" cSettings.SetLanguages() ",
               [&] { replaceElement(QStringLiteral("/Languages"), pLanguages); });
}

void cSettings::SetPathSkins(const QString &pPath) const
{
    Com::trail(u" cSettings.SetPathSkins() ", [&] { writeValue(QStringLiteral("/Paths/Skins"), pPath); });
}

void cSettings::SetPathLanguages(const QString &pPath) const
{
    Com::trail(u" cSettings.SetPathLanguages() ",
               [&] { writeValue(QStringLiteral("/Paths/Languages"), pPath); });
}

void cSettings::SetPathTemplates(const QString &pPath) const
{
    Com::trail(u" cSettings.SetPathTemplates() ",
               [&] { writeValue(QStringLiteral("/Paths/Templates"), pPath); });
}

QString cSettings::GetSkinsAvailables(QString &pCurrent, const QString &Separator) const
{
    return Com::trail(u" cSettings.GetSkinsAvailables() ", [&] {
        const QString folder = GetPathSkins();
        // pCurrent is set before the folder check, so the caller receives the current name even
        // when the folder is missing and the list comes back empty.
        pCurrent = GetCurrentSkinName();
        if (!Fs::FolderExists(folder))
            return QString();
        QString skins;
        for (const QString &file : Fs::FolderFiles(folder)) {
            // The test on the last two characters ignores case, so "Blue.sk" and "BLUE.SK" both
            // count. Cutting three characters also drops the dot: "Blue.sk" gives "Blue".
            if (Com::vbUCase(file.right(2)) != QLatin1String("SK"))
                continue;
            // The name without its last three characters: a name of two cannot lose three.
            if (file.size() < 3)
                throw Com::runtimeError(Com::ErrInvalidCall, errorSource);
            skins += file.left(file.size() - 3) + Separator;
        }
        // Drops the trailing separator: with ";", "A;B;" becomes "A;B". Chopping by the
        // separator's size also handles separators longer than one character.
        if (!skins.isEmpty())
            skins.chop(Separator.size());
        return skins;
    });
}

std::shared_ptr<cSkin> cSettings::GetSkin() const
{
    return Com::trail(u" cSettings.GetSkin() ", [&] {
        Xml::Document document;
        // A skin text that does not parse gives a null pointer instead of a skin; GetCurrentSkin
        // returns an empty string whenever the folder or the file is missing.
        if (!document.loadXML(GetCurrentSkin()))
            return std::shared_ptr<cSkin>();
        auto skin = std::make_shared<cSkin>();
        skin->SetSkinXML(document.documentElement().cloneNode(true));
        return skin;
    });
}

QString cSettings::GetCurrentSkin() const
{
    return Com::trail(u" cSettings.GetCurrentSkin() ", [&] {
        const Xml::Document settings = General::ReadDomSettings();
        QString name = GetCurrentSkinName();
        // Paths/Skins is read directly here, and its absence raises 91. An empty folder returns an
        // empty text without loading anything, and an empty skin name falls back to a fixed
        // default name.
        const QString folder =
            required(settings.selectSingleNode(QStringLiteral("/Settings/Paths/Skins")), settings).text();
        if (folder.isEmpty())
            return QString();
        if (name.isEmpty())
            name = QStringLiteral("Morvex");
        Xml::Document skin;
        // The path is folder, "\", name and ".sk", passed through GetValidPath. A file that fails
        // to load gives an empty string rather than an error.
        if (!Xml::loadShared(skin, GetValidPath(folder + QStringLiteral("\\") + name + QStringLiteral(".sk"))))
            return QString();
        return skin.xml();
    });
}

QString cSettings::GetCurrentSkinName() const
{
    return Com::trail(u" cSettings.GetCurrentSkinName() ",
                      [&] { return readValue(QStringLiteral("/Default/Skin")); });
}

void cSettings::SetCurrentSkin(const QString &pSkin) const
{
    Com::trail(u" cSettings.SetCurrentSkin() ", [&] { writeValue(QStringLiteral("/Default/Skin"), pSkin); });
}

void cSettings::SetCurrentLanguage(const QString &pLanguage) const
{
    Com::trail(u" cSettings.SetCurrentLanguage() ",
               [&] { writeValue(QStringLiteral("/Default/Language"), pLanguage); });
}

void cSettings::ToolbarInit(const std::shared_ptr<Toolbar::ToolBar> &pToolbar) const
{
    Com::trail(u" cSettings.ToolbarInit() ", [&] {
        // When the layout file is missing, the method returns without touching the tool bar, so a
        // null tool bar is refused only when the layout exists.
        const QString path = GetPathApplication() + QStringLiteral("\\JobDef.Atb");
        if (!Fs::FileExists(path))
            return;
        Toolbar::ToolBar &toolbar = requiredToolbar(pToolbar);
        toolbar.LoadLayout(path);
        // A layout saved with documents open holds their window-list entries after the
        // Window menu's fixed tools; they go from the whole tool bar.
        const QString windowMenu = QStringLiteral("ID_Window");
        // Each pass removes the tool just past the fixed ones from the whole tool bar, and the
        // loop relies on that removal shortening the Window menu by one. A menu of 8 tools takes
        // three passes to get back to 5.
        while (toolbar.Tools().Item(windowMenu)->Menu().Tools().Count() > windowMenuFixedTools) {
            const QString id = toolbar.Tools()
                                   .Item(windowMenu)
                                   ->Menu()
                                   .Tools()
                                   .Item(static_cast<qint16>(windowMenuFixedTools + 1))
                                   ->id();
            toolbar.Tools().Remove(id);
        }
    });
}

void cSettings::ToolBarSaveSettings(const std::shared_ptr<Toolbar::ToolBar> &pToolbar) const
{
    Com::trail(u" cSettings.ToolBarSaveSettings() ", [&] {
        // This is the same file that ToolbarInit loads; a null tool bar raises 91 before anything
        // is saved.
        const QString path = GetPathApplication() + QStringLiteral("\\JobDef.Atb");
        requiredToolbar(pToolbar).SaveLayout(path);
    });
}

QString cSettings::GetPathLastOpened() const
{
    return Com::trail(u" cSettings.GetPathLastOpened() ",
                      [&] { return readValue(QStringLiteral("/Paths/LastOpened")); });
}

QString cSettings::GetPathLastSaved() const
{
    return Com::trail(u" cSettings.GetPathLastSaved() ",
                      [&] { return readValue(QStringLiteral("/Paths/LastSaved")); });
}

void cSettings::SetLastOpened(const QString &pLastOpened) const
{
    Com::trail(u" cSettings.SetLastOpened() ",
               [&] { writeValue(QStringLiteral("/Paths/LastOpened"), pLastOpened); });
}

void cSettings::SetLastSaved(const QString &pLastSaved) const
{
    Com::trail(u" cSettings.SetLastSaved() ",
               [&] { writeValue(QStringLiteral("/Paths/LastSaved"), pLastSaved); });
}

QString cSettings::GetLanguagesInstalled(const QString &pSeparator) const
{
    return Com::trail(u" cSettings.GetLanguagesInstalled() ", [&] {
        const Outside::LanguageManager manager;
        // Installed languages are listed by LanguageManager from the folder stored in
        // Paths/Languages.
        const QString folder = GetPathLanguages();
        return manager.GetLanguagesInstalled(folder, pSeparator);
    });
}

Xml::Node cSettings::GetNewNode(qint32 pTypeNode, QString &pNodeName) const
{
    return Com::trail(u" cSettings.GetNewNode() ", [&] {
        // The name is trimmed in place, so the caller's string changes: " File " comes back as
        // "File". Each call makes a new scratch document, so the node belongs to none of the
        // caller's documents.
        pNodeName = Com::vbTrim(pNodeName);
        Xml::Document document;
        return document.createNode(pTypeNode, pNodeName);
    });
}

Xml::Node cSettings::GetNewNode(qint32 pTypeNode, const QString &pNodeName) const
{
    // The name is copied so that the other overload's trimming cannot reach a constant argument.
    QString name = pNodeName;
    return GetNewNode(pTypeNode, name);
}

} // namespace Ilbrand
