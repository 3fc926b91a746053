#pragma once

#include "platform/jobcontrol/Engine.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace JobControl {

// A job control made by the registry: the widget to place and its contract.
struct HostedControl {
    QWidget *widget = nullptr;
    Engine *engine = nullptr;
};

// The job controls of one plug-in folder, by ProgID. The folder is scanned once, when the
// registry is made: each plug-in's metadata is read without loading it, and every ProgID it
// lists maps to it. A plug-in is loaded the first time one of its ProgIDs is asked for, and stays
// loaded. A ProgID is only ever looked up in that map (case does not matter), never turned into
// a path. Only files with a library's suffix are looked at; the others are passed over
// silently. Libraries that are no plug-in of this contract version, metadata without ProgIDs and
// ProgIDs that an earlier file (by name) already serves are skipped, each with a line in
// skipped() and in the "ilbrand.plugins" log.
class PluginRegistry {
public:
    explicit PluginRegistry(const QString &folder);
    ~PluginRegistry();
    PluginRegistry(const PluginRegistry &) = delete;
    PluginRegistry &operator=(const PluginRegistry &) = delete;

    // The registry of the installation's plug-in folder, made on first use.
    static PluginRegistry &installed();
    // "plugins" beside the running program.
    static QString installedFolder();

    // The ProgIDs served, as the plug-ins spell them, sorted.
    QStringList progIds() const;
    bool contains(const QString &progId) const;
    const QStringList &skipped() const { return m_skipped; }

    // A new control of the ProgID, a child of `parent`. 429 naming the ProgID when no plug-in
    // serves it, when its plug-in does not load, or when the plug-in gives no control that
    // implements Engine for it; nothing made is left behind. Errors of the control's own
    // construction pass with their trail.
    HostedControl create(const QString &progId, QWidget *parent = nullptr);

private:
    struct Plugin;

    void scan();
    void skip(const QString &line);

    QString m_folder;
    std::vector<std::unique_ptr<Plugin>> m_plugins;
    QHash<QString, std::pair<Plugin *, QString>> m_byProgId; // folded ProgID -> plug-in, spelling
    QStringList m_skipped;
};

} // namespace JobControl
