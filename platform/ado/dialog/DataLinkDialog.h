#pragma once

#include "platform/ado/ConnectionString.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ADODB {

// "Data Link Properties": builds or edits an OLE DB connection string from a provider (SQLite,
// PostgreSQL, ODBC), its data source fields, a user and a masked password. The password goes
// into the string only when "Allow saving password" is checked (off for a new string); options
// the fields do not show are kept as they were. The fields stand in one form; only the chosen
// provider's rows show.
class DataLinkDialog : public QDialog {
    Q_OBJECT
public:
    explicit DataLinkDialog(QWidget *parent = nullptr);

    // Fills the fields; raises the format error, or 3706 for a provider the dialog cannot show.
    void setConnectionString(const QString &text);
    QString connectionString() const;

    // Opens and closes a connection made from the fields (with the password, saved or not) and
    // shows the outcome in the dialog; true when it opened.
    bool testConnection();

private:
    void showProvider(int index);
    QString build(bool withPassword) const;
    void browseFile();

    ConnectionString m_base;
    QFormLayout *m_form;
    QComboBox *m_provider;
    QLineEdit *m_file;
    QLineEdit *m_server;
    QLineEdit *m_port;
    QLineEdit *m_database;
    QLineEdit *m_dsn;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QCheckBox *m_savePassword;
    QPushButton *m_test;
    QLabel *m_testResult;
};

} // namespace ADODB
