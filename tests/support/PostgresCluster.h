#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace TestSupport {

// A throw-away PostgreSQL cluster: made by initdb in a temporary folder, listening only on a
// Unix socket in that folder, any local user trusted, stopped and removed when the object goes.
// The server refuses to run as root, so under root it runs as "nobody".
class PostgresCluster {
public:
    PostgresCluster();
    ~PostgresCluster();

    PostgresCluster(const PostgresCluster &) = delete;
    PostgresCluster &operator=(const PostgresCluster &) = delete;

    bool isRunning() const { return m_running; }
    // Why the cluster does not run; with unavailable() true, because no unprivileged user
    // exists to run it (the test is then skipped rather than failed).
    const QString &problem() const { return m_problem; }
    bool unavailable() const { return m_unavailable; }

    QString socketFolder() const { return m_dir ? m_dir->path() : QString(); }
    int port() const { return 5432; }
    // The superuser, who owns the database "postgres".
    QString user() const { return QStringLiteral("postgres"); }

private:
    bool run(const QString &program, const QStringList &arguments);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_bin;
    int m_uid = -1; // the user to run as; -1 for the current one
    int m_gid = -1;
    bool m_running = false;
    bool m_unavailable = false;
    QString m_problem;
};

} // namespace TestSupport
