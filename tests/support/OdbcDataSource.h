#pragma once

#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

// An ODBC data source named `name` over SQLite's ODBC driver (Debian's libsqliteodbc) on the
// database file `database`, declared in a temporary odbc.ini and odbcinst.ini that the driver
// manager reads for as long as the object lives (ODBCSYSINI and ODBCINI point to them).
class OdbcDataSource {
public:
    OdbcDataSource(const QString &name, const QString &database);
    ~OdbcDataSource();

    OdbcDataSource(const OdbcDataSource &) = delete;
    OdbcDataSource &operator=(const OdbcDataSource &) = delete;

    // Empty when the data source is ready; else why not.
    const QString &problem() const { return m_problem; }
    // The driver's name in the temporary odbcinst.ini.
    static QString driverName() { return QStringLiteral("SQLite3 Test"); }

    // SQLite's ODBC driver keeps what it reads of the ini files for good; under the leak
    // checker, what is allocated while one of these lives is not counted as leaked.
    class DriverAllocations {
    public:
        DriverAllocations();
        ~DriverAllocations();
        DriverAllocations(const DriverAllocations &) = delete;
        DriverAllocations &operator=(const DriverAllocations &) = delete;
    };

private:
    QTemporaryDir m_dir;
    QByteArray m_previousSysIni;
    QByteArray m_previousIni;
    QString m_problem;
};

} // namespace TestSupport
