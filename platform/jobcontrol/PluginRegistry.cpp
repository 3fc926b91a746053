/*
 * Builds, from one folder scanned at construction, a map from case-folded ProgID to the plug-in
 * file that lists it and the spelling that file uses, then makes controls on demand. scan reads
 * each library's metadata through its QPluginLoader without loading it, checks the interface id
 * and the ProgID array, and reports each rejection through skip. create looks the ProgID up in
 * that map, loads the plug-in and casts its root object to ControlFactory once, keeps that factory
 * in the Plugin, then asks it for a widget that must implement Engine. m_plugins owns the Plugin
 * objects; the map holds raw pointers into them.
 */
#include "platform/jobcontrol/PluginRegistry.h"

#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/fs/FileSystem.h"
#include "platform/jobcontrol/ControlFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLoggingCategory>
#include <QPluginLoader>
#include <QWidget>
#include <algorithm>

Q_LOGGING_CATEGORY(lcPlugins, "ilbrand.plugins")

namespace JobControl {

// One plug-in file: its loader, and the factory found in it, which stays null until a create for
// one of its ProgIDs succeeds.
struct PluginRegistry::Plugin {
    explicit Plugin(const QString &path) : loader(path) {}

    QPluginLoader loader;
    ControlFactory *factory = nullptr;
};

namespace {

QString fileNameOf(const QPluginLoader &loader)
{
    return QFileInfo(loader.fileName()).fileName();
}

// Every failure of create uses this one error code, naming the ProgID as the caller wrote it and
// adding the reason.
Com::ComError cannotCreate(const QString &progId, const QString &why)
{
    return Com::ComError(Com::ErrCannotCreateObject,
                         QStringLiteral("ActiveX component can't create object \"%1\": %2").arg(progId, why));
}

} // namespace

PluginRegistry::PluginRegistry(const QString &folder) : m_folder(folder)
{
    scan();
}

PluginRegistry::~PluginRegistry() = default;

PluginRegistry &PluginRegistry::installed()
{
    // A function-local static: it is built, and its folder scanned, on the first call; later calls
    // return the same registry.
    static PluginRegistry registry(installedFolder());
    return registry;
}

QString PluginRegistry::installedFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("plugins"));
}

QStringList PluginRegistry::progIds() const
{
    QStringList ids;
    // The values hold each ProgID as the plug-in spelled it, not the folded key; the sort uses
    // QString's case-sensitive order.
    for (const auto &entry : m_byProgId)
        ids.append(entry.second);
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool PluginRegistry::contains(const QString &progId) const
{
    // Folding makes the lookup ignore case, because scan stores its keys folded the same way.
    return m_byProgId.contains(progId.toCaseFolded());
}

HostedControl PluginRegistry::create(const QString &progId, QWidget *parent)
{
    return Com::trail(u" PluginRegistry.create() ", [&] {
        const auto found = m_byProgId.constFind(progId.toCaseFolded());
        if (found == m_byProgId.cend())
            throw cannotCreate(progId, QStringLiteral("no installed job control serves it."));
        // The factory is handed the plug-in's own spelling, not the caller's, so a factory only
        // ever sees names that it listed.
        Plugin &plugin = *found->first;
        const QString &spelling = found->second;
        // The library is loaded only on the first create for any of its ProgIDs. If loading or the
        // cast fails, factory stays null and the next create tries again.
        if (!plugin.factory) {
            QObject *root = plugin.loader.instance();
            if (!root) {
                throw cannotCreate(progId, QStringLiteral("its plug-in \"%1\" does not load: %2")
                                               .arg(fileNameOf(plugin.loader), plugin.loader.errorString()));
            }
            plugin.factory = qobject_cast<ControlFactory *>(root);
            if (!plugin.factory) {
                throw cannotCreate(progId, QStringLiteral("its plug-in \"%1\" makes no job controls.")
                                               .arg(fileNameOf(plugin.loader)));
            }
        }
        // The widget is held in a unique_ptr so that it is deleted when the Engine check below
        // throws; release hands it to the caller only on success.
        std::unique_ptr<QWidget> widget(plugin.factory->CreateControl(spelling, parent));
        if (!widget) {
            throw cannotCreate(progId, QStringLiteral("its plug-in \"%1\" lists it but does not make it.")
                                           .arg(fileNameOf(plugin.loader)));
        }
        // The widget itself must implement Engine; a widget of any other kind is rejected and,
        // through the unique_ptr, deleted.
        Engine *engine = qobject_cast<Engine *>(widget.get());
        if (!engine) {
            throw cannotCreate(progId, QStringLiteral("the control that plug-in \"%1\" makes is no job control.")
                                           .arg(fileNameOf(plugin.loader)));
        }
        return HostedControl{widget.release(), engine};
    });
}

// Files are visited in the order Fs::FolderFiles gives them. The first file to list a ProgID keeps
// it, and later files that list it are skipped for that ProgID.
void PluginRegistry::scan()
{
    const QString expectedIid = QStringLiteral(ILBRAND_JOBCONTROL_FACTORY_IID);
    const QString progIdsKey = QString::fromUtf16(ProgIdsKey);
    for (const QString &name : Fs::FolderFiles(m_folder)) {
        // Only a library's suffix makes a candidate: what else lies in the folder (a plug-in's
        // error log) is no plug-in that failed.
        const QString path = QDir(Fs::nativePath(m_folder)).filePath(name);
        if (!QLibrary::isLibrary(path))
            continue;
        auto plugin = std::make_unique<Plugin>(path);
        // metaData reads the embedded JSON without loading the library. An empty object means the
        // file gives no plug-in metadata, and the loader's errorString goes into the skip line.
        const QJsonObject meta = plugin->loader.metaData();
        if (meta.isEmpty()) {
            skip(QStringLiteral("%1: no plug-in metadata (%2).").arg(name, plugin->loader.errorString()));
            continue;
        }
        const QString iid = meta.value(QStringLiteral("IID")).toString();
        if (iid != expectedIid) {
            skip(QStringLiteral("%1: made for \"%2\", not \"%3\".").arg(name, iid, expectedIid));
            continue;
        }
        // The ProgIDs sit in the plug-in's own "MetaData" object, in the array named by
        // ProgIdsKey. A missing key or a value that is no array gives an empty list, which ends in
        // the "lists no ProgID" skip below.
        const QJsonArray listed = meta.value(QStringLiteral("MetaData")).toObject().value(progIdsKey).toArray();
        QStringList served;
        for (const QJsonValue &value : listed) {
            // A non-string entry becomes an empty string and is skipped like a blank one.
            const QString progId = value.toString().trimmed();
            if (progId.isEmpty()) {
                skip(QStringLiteral("%1: a ProgID of its metadata is not a name.").arg(name));
            } else if (const auto taken = m_byProgId.constFind(progId.toCaseFolded()); taken != m_byProgId.cend()) {
                skip(QStringLiteral("%1: \"%2\" is served already by %3.")
                         .arg(name, progId, fileNameOf(taken->first->loader)));
            } else {
                m_byProgId.insert(progId.toCaseFolded(), {plugin.get(), progId});
                served.append(progId);
            }
        }
        // A plug-in that serves nothing added no map entries, so dropping it here leaves no
        // dangling pointer. Moving the unique_ptr into m_plugins keeps the Plugin's address, so
        // the pointers in m_byProgId stay valid.
        if (served.isEmpty()) {
            skip(QStringLiteral("%1: lists no ProgID to serve.").arg(name));
            continue;
        }
        m_plugins.push_back(std::move(plugin));
    }
}

// Each line is logged under lcPlugins with the folder as prefix, and is also kept without the
// prefix for skipped().
void PluginRegistry::skip(const QString &line)
{
    qCWarning(lcPlugins).noquote() << QStringLiteral("Job-control plug-in skipped in %1: %2").arg(m_folder, line);
    m_skipped.append(line);
}

} // namespace JobControl
