/*
 * Sets up a temporary ODBC data source over SQLite's ODBC driver. The constructor finds the driver
 * library, writes odbcinst.ini and odbc.ini into the object's temporary folder, and points
 * ODBCSYSINI and ODBCINI at them. The destructor puts back whatever the two variables held before.
 * A failed step leaves the reason in m_problem and the environment unchanged. DriverAllocations
 * brackets driver work with the leak checker's switches, which stay null when no checker is
 * linked.
 */
#include "tests/support/OdbcDataSource.h"

#include <QDir>
#include <QFile>

// The leak checker's switches, present only when it is linked in.
extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));

namespace TestSupport {

namespace {

// Searches each folder under /usr/lib for odbc/libsqlite3odbc.so and returns the first hit, in the
// order entryList gives. Returns empty when no folder has the library.
QString sqliteDriver()
{
    const QDir lib(QStringLiteral("/usr/lib"));
    for (const QString &arch : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = lib.filePath(arch + QStringLiteral("/odbc/libsqlite3odbc.so"));
        if (QFile::exists(path))
            return path;
    }
    return {};
}

bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    // False when the file cannot be opened or the write fails.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

} // namespace

OdbcDataSource::OdbcDataSource(const QString &name, const QString &database)
    : m_previousSysIni(qgetenv("ODBCSYSINI")), m_previousIni(qgetenv("ODBCINI"))
{
    const QString driver = sqliteDriver();
    if (driver.isEmpty()) {
        m_problem = QStringLiteral("SQLite's ODBC driver (/usr/lib/*/odbc/libsqlite3odbc.so) is not "
                                   "installed; scripts/install-deps installs it.");
        return;
    }
    const QString odbcIni = m_dir.filePath(QStringLiteral("odbc.ini"));
    // odbc.ini names the driver by driverName(), the section odbcinst.ini declares, so the two
    // must agree. For example, name "Jobs" gives "[Jobs]\nDriver=SQLite3 Test\nDatabase=…".
    if (!writeFile(m_dir.filePath(QStringLiteral("odbcinst.ini")),
                   QStringLiteral("[%1]\nDriver=%2\n").arg(driverName(), driver))
        || !writeFile(odbcIni, QStringLiteral("[%1]\nDriver=%2\nDatabase=%3\n")
                                   .arg(name, driverName(), database))) {
        m_problem = QStringLiteral("Cannot write the ODBC configuration in %1").arg(m_dir.path());
        return;
    }
    // The variables are set only after both files are written, so a failed constructor leaves the
    // environment as it was.
    qputenv("ODBCSYSINI", QFile::encodeName(m_dir.path()));
    qputenv("ODBCINI", QFile::encodeName(odbcIni));
}

OdbcDataSource::~OdbcDataSource()
{
    auto restore = [](const char *name, const QByteArray &value) {
        // qgetenv gives a null array for an unset variable, as opposed to an empty one. A variable
        // that was unset is therefore unset again rather than left empty.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("ODBCSYSINI", m_previousSysIni);
    restore("ODBCINI", m_previousIni);
}

OdbcDataSource::DriverAllocations::DriverAllocations()
{
    // The weak symbol's address is null unless the leak checker is linked in, and then the call is
    // skipped.
    if (__lsan_disable)
        __lsan_disable();
}

OdbcDataSource::DriverAllocations::~DriverAllocations()
{
    if (__lsan_enable)
        __lsan_enable();
}

} // namespace TestSupport
