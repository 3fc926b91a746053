/*
 * Builds and starts a throw-away PostgreSQL server. The constructor picks the newest installed
 * server, and when run as root it chooses "nobody" to run it. It makes a temporary folder under
 * /tmp, runs initdb there, then runs pg_ctl start. Each step returns early on failure, leaving
 * m_running false and the reason in m_problem. Every program goes through run, which wraps it in
 * setpriv when another user is set. The destructor stops the server only when the start succeeded.
 */
#include "tests/support/PostgresCluster.h"

#include <QCollator>
#include <QDir>
#include <QProcess>

#include <algorithm>
#include <pwd.h>
#include <unistd.h>

namespace TestSupport {

namespace {

// The newest server installed the Debian way (/usr/lib/postgresql/<version>/bin).
QString serverBin()
{
    // Each subfolder is taken as a version.
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    // Sorting is descending with numeric collation, so "16" comes before "9", which a plain string
    // comparison would put first. The first version with an executable initdb wins.
    std::sort(versions.begin(), versions.end(),
              [&](const QString &a, const QString &b) { return numeric.compare(a, b) > 0; });
    for (const QString &version : versions) {
        const QString bin = root.filePath(version + QStringLiteral("/bin"));
        if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable())
            return bin;
    }
    return {};
}

} // namespace

PostgresCluster::PostgresCluster()
{
    m_bin = serverBin();
    if (m_bin.isEmpty()) {
        m_problem = QStringLiteral("No PostgreSQL server is installed (/usr/lib/postgresql/*/bin/initdb); "
                                   "scripts/install-deps installs it.");
        return;
    }
    // Only root switches user; otherwise m_uid stays -1 and programs run as the current user.
    if (geteuid() == 0) {
        const passwd *nobody = getpwnam("nobody");
        if (!nobody) {
            // This case is marked apart from other failures, so a caller can tell it from a broken
            // install.
            m_unavailable = true;
            m_problem = QStringLiteral("Running as root, and no user \"nobody\" exists to run the "
                                       "PostgreSQL server, which refuses root.");
            return;
        }
        m_uid = int(nobody->pw_uid);
        m_gid = int(nobody->pw_gid);
    }
    // Under /tmp, which any user can reach whatever TMPDIR says.
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/ilb-pg-XXXXXX"));
    // The folder is handed to the server's user, so that initdb and the server running as that
    // user can write in it.
    if (!m_dir->isValid() || (m_uid >= 0 && ::chown(QFile::encodeName(m_dir->path()).constData(),
                                                     uid_t(m_uid), gid_t(m_gid)) != 0)) {
        m_problem = QStringLiteral("Cannot make the cluster's folder.");
        return;
    }
    const QString data = m_dir->filePath(QStringLiteral("data"));
    // This gives trust authentication, user() as superuser, UTF8 and the C locale; --no-sync skips
    // flushing to disk. On failure, run has already set m_problem.
    if (!run(m_bin + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), data, QStringLiteral("-U"), user(), QStringLiteral("-A"),
              QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
              QStringLiteral("--locale=C"), QStringLiteral("--no-sync")}))
        return;
    // -k puts the Unix socket in the private folder, -F turns off fsync, and an empty
    // listen_addresses opens no TCP port. The fixed port only names the socket file, which sits in
    // this cluster's own folder.
    const QString options = QStringLiteral("-k %1 -p %2 -F -c listen_addresses=''")
                                .arg(m_dir->path())
                                .arg(port());
    // -w with -t 60 makes pg_ctl wait up to 60 seconds for the server to accept connections. A
    // true result therefore means the server is up; its output goes to server.log.
    m_running = run(m_bin + QStringLiteral("/pg_ctl"),
                    {QStringLiteral("-D"), data, QStringLiteral("-l"),
                     m_dir->filePath(QStringLiteral("server.log")), QStringLiteral("-o"), options,
                     QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
                     QStringLiteral("start")});
}

PostgresCluster::~PostgresCluster()
{
    // m_running is true only after the folder was made, so m_dir is set here. Immediate mode stops
    // at once, without waiting for clients.
    if (m_running)
        run(m_bin + QStringLiteral("/pg_ctl"),
            {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")), QStringLiteral("-m"),
             QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
}

bool PostgresCluster::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // The temporary folder is the working directory, since the switched user can enter it.
    process.setWorkingDirectory(m_dir->path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    // setpriv sets the real and effective user and group, drops supplementary groups, then runs
    // the program with its arguments.
    if (m_uid >= 0)
        process.start(QStringLiteral("setpriv"),
                      QStringList{QStringLiteral("--reuid=%1").arg(m_uid),
                                  QStringLiteral("--regid=%1").arg(m_gid),
                                  QStringLiteral("--clear-groups"), QStringLiteral("--"), program}
                          + arguments);
    else
        process.start(program, arguments);
    // The program gets up to 120 seconds. A timeout, a crash or a nonzero exit all count as
    // failure.
    const bool finished = process.waitForFinished(120000);
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    // Channels are merged, so the message holds both the program's output and its errors.
    m_problem = QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAll()));
    return false;
}

} // namespace TestSupport
