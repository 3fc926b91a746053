/*
 * Edits an ADO connection string in a dialog with one form that covers SQLite files, PostgreSQL
 * servers and ODBC data source names. setConnectionString parses the text, fills the fields from
 * its driver mapping and keeps the parsed string. build starts from that copy, so keys the form
 * does not show survive, and it rewrites only the keys of the chosen provider. The combo box index
 * selects a Page, and showProvider shows that page's rows. testConnection opens and closes a
 * Connection on the built string to report whether it works.
 */
#include "platform/ado/dialog/DataLinkDialog.h"

#include "platform/ado/Connection.h"
#include "platform/ado/DataSource.h"
#include "platform/com/ComError.h"
#include "platform/widgets/Placement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ADODB {

namespace {

// These values match the order of the provider combo box items. Row must match the order of the
// constructor's addRow calls, because setRowVisible takes row numbers.
enum Page { SqlitePage, PostgresPage, OdbcPage };
// The form's rows of the providers' own fields.
enum Row { ProviderRow, FileRow, ServerRow, PortRow, DatabaseRow, DsnRow };

QLineEdit *lineEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

void setOrRemove(ConnectionString &cs, const QString &key, const QString &value)
{
    // An empty field removes the key rather than writing it with no value.
    if (value.isEmpty())
        cs.remove(key);
    else
        cs.set(key, value);
}

void removeAll(ConnectionString &cs, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        cs.remove(QLatin1String(key));
}

} // namespace

DataLinkDialog::DataLinkDialog(QWidget *parent) : QDialog(parent), m_form(new QFormLayout)
{
    setObjectName(QStringLiteral("DataLinks"));
    Widgets::CentreWhenShown(this);
    setWindowTitle(QStringLiteral("Data Link Properties"));

    m_provider = new QComboBox(this);
    m_provider->setObjectName(QStringLiteral("cboProvider"));
    m_provider->addItem(QStringLiteral("SQLite"), QStringLiteral("SQLite"));
    m_provider->addItem(QStringLiteral("PostgreSQL"), QStringLiteral("PostgreSQL"));
    // The item data is what build writes as Provider, so ODBC is written as MSDASQL.
    m_provider->addItem(QStringLiteral("ODBC"), QStringLiteral("MSDASQL"));

    m_file = lineEdit("txtFile", this);
    auto *browse = new QToolButton(this);
    browse->setText(QStringLiteral("..."));
    browse->setToolTip(QStringLiteral("Select Database File"));
    browse->setObjectName(QStringLiteral("btnBrowse"));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    m_server = lineEdit("txtServer", this);
    m_port = lineEdit("txtPort", this);
    // Only whole numbers from 1 to 65535 can be typed.
    m_port->setValidator(new QIntValidator(1, 65535, m_port));
    m_database = lineEdit("txtDatabase", this);
    m_dsn = lineEdit("txtDsn", this);
    m_user = lineEdit("txtUser", this);
    m_password = lineEdit("txtPassword", this);
    m_password->setEchoMode(QLineEdit::Password);
    m_savePassword = new QCheckBox(QStringLiteral("Allow saving password"), this);
    m_savePassword->setObjectName(QStringLiteral("chkSavePassword"));

    m_test = new QPushButton(QStringLiteral("&Test Connection"), this);
    m_test->setObjectName(QStringLiteral("btnTest"));
    m_test->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_testResult = new QLabel(this);
    m_testResult->setObjectName(QStringLiteral("lblTestResult"));
    m_testResult->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    // One form, so that the labels stand in one column; the rows in the order of Row.
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_form->addRow(QStringLiteral("Provider"), m_provider);
    m_form->addRow(QStringLiteral("Database file"), fileRow);
    m_form->addRow(QStringLiteral("Server"), m_server);
    m_form->addRow(QStringLiteral("Port"), m_port);
    m_form->addRow(QStringLiteral("Database"), m_database);
    m_form->addRow(QStringLiteral("Data source name"), m_dsn);
    m_form->addRow(QStringLiteral("User name"), m_user);
    m_form->addRow(QStringLiteral("Password"), m_password);
    m_form->addRow(QString(), m_savePassword);
    m_form->addRow(QString(), m_test);
    m_form->addRow(m_testResult);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addStretch();
    layout->addWidget(buttons);

    connect(m_provider, &QComboBox::currentIndexChanged, this, &DataLinkDialog::showProvider);
    connect(browse, &QToolButton::clicked, this, &DataLinkDialog::browseFile);
    connect(m_test, &QPushButton::clicked, this, &DataLinkDialog::testConnection);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Room for a usual path in the fields, which grow with the dialog.
    setMinimumWidth(fontMetrics().averageCharWidth() * 64);
    // This call is needed because the currentIndexChanged connection was made after the first item
    // was added, so the initial page would otherwise show every row.
    showProvider(SqlitePage);
    adjustSize();
}

void DataLinkDialog::showProvider(int index)
{
    // Hidden rows take no room: the form holds what the provider needs and nothing else.
    m_form->setRowVisible(FileRow, index == SqlitePage);
    for (int row : {ServerRow, PortRow, DatabaseRow})
        m_form->setRowVisible(row, index == PostgresPage);
    m_form->setRowVisible(DsnRow, index == OdbcPage);
    // SQLite files have no users.
    m_user->setEnabled(index != SqlitePage);
    m_password->setEnabled(index != SqlitePage);
    m_savePassword->setEnabled(index != SqlitePage);
    m_testResult->clear();
    // Before the dialog is shown, adjustSize sizes it. Once it is visible, only the height follows
    // the rows now shown, and the width the user chose is kept.
    if (isVisible())
        resize(width(), sizeHint().height());
}

void DataLinkDialog::setConnectionString(const QString &text)
{
    const ConnectionString cs = ConnectionString::parse(text);
    const DataSource target = mapToDriver(cs);
    // The parsed string is kept whole so that build can carry over keys the form does not edit.
    m_base = cs;
    m_file->clear();
    m_server->clear();
    m_port->clear();
    m_database->clear();
    m_dsn->clear();
    m_user->setText(target.userName);
    m_password->setText(target.password);
    // Saving starts checked when the string already held a password under either key.
    m_savePassword->setChecked(cs.contains(QStringLiteral("Password")) || cs.contains(QStringLiteral("PWD")));
    if (target.driver == QLatin1String("QSQLITE")) {
        // Changing the index runs showProvider, which also clears an earlier test result.
        m_provider->setCurrentIndex(SqlitePage);
        m_file->setText(target.databaseName);
    } else if (target.driver == QLatin1String("QPSQL")) {
        m_provider->setCurrentIndex(PostgresPage);
        m_server->setText(target.host);
        // A port of zero or less is left blank rather than shown.
        if (target.port > 0)
            m_port->setText(QString::number(target.port));
        m_database->setText(target.databaseName);
    } else {
        m_provider->setCurrentIndex(OdbcPage);
        m_dsn->setText(cs.value(QStringLiteral("DSN")));
        // For ODBC, the user and password come from the string's own keys instead of the driver
        // mapping.
        m_user->setText(cs.value({"User ID", "UID"}));
        m_password->setText(cs.value({"Password", "PWD"}));
    }
}

QString DataLinkDialog::connectionString() const
{
    return build(m_savePassword->isChecked());
}

QString DataLinkDialog::build(bool withPassword) const
{
    ConnectionString cs = m_base;
    cs.set(QStringLiteral("Provider"), m_provider->currentData().toString());
    // The aliases are removed so that only User ID and Password carry the values written below.
    removeAll(cs, {"UID", "User", "PWD"});
    switch (m_provider->currentIndex()) {
    case SqlitePage:
        // A SQLite string returns here and carries no user or password.
        removeAll(cs, {"Database", "User ID", "Password"});
        setOrRemove(cs, QStringLiteral("Data Source"), m_file->text().trimmed());
        return cs.toString();
    case PostgresPage:
        // For example, with server db, an empty port and database sales, this sets Data Source to
        // db and Initial Catalog to sales, and removes Port.
        removeAll(cs, {"Server", "Host", "Database", "DSN"});
        setOrRemove(cs, QStringLiteral("Data Source"), m_server->text().trimmed());
        setOrRemove(cs, QStringLiteral("Port"), m_port->text().trimmed());
        setOrRemove(cs, QStringLiteral("Initial Catalog"), m_database->text().trimmed());
        break;
    default:
        setOrRemove(cs, QStringLiteral("DSN"), m_dsn->text().trimmed());
        break;
    }
    setOrRemove(cs, QStringLiteral("User ID"), m_user->text().trimmed());
    // The user name is trimmed but the password is written as typed, and only when withPassword is
    // true.
    setOrRemove(cs, QStringLiteral("Password"), withPassword ? m_password->text() : QString());
    return cs.toString();
}

bool DataLinkDialog::testConnection()
{
    try {
        Connection connection;
        // build(true) is used so that the test takes the typed password even when saving it is
        // off.
        connection.Open(build(true));
        connection.Close();
        m_testResult->setText(QStringLiteral("Test connection succeeded."));
        return true;
    } catch (const Com::ComError &error) {
        m_testResult->setText(QStringLiteral("Test connection failed: %1").arg(error.description()));
    }
    return false;
}

void DataLinkDialog::browseFile()
{
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Select Database File"), m_file->text(),
        QStringLiteral("SQLite databases (*.db *.sqlite *.sqlite3);;All files (*)"));
    // Cancelling returns an empty name and leaves the field as it was.
    if (!file.isEmpty())
        m_file->setText(file);
}

} // namespace ADODB
