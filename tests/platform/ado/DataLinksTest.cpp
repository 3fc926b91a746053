/*
 * Qt Test suite for DataLinkDialog and DataLinks. The dialog edits a connection string through
 * provider-specific fields and can test the connection. The DataLinks prompts show the dialog
 * modally and return the result as a Connection. A temporary SQLite file made once in initTestCase
 * serves every test. Widgets are found by object name, and a missing name aborts the run. Each
 * whenModal call is set up before the prompt it answers, and its callback drives the dialog that
 * prompt opens.
 */
#include "platform/ado/AdoError.h"
#include "platform/ado/dialog/DataLinkDialog.h"
#include "platform/ado/dialog/DataLinks.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WhenModal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using ADODB::DataLinkDialog;

class DataLinksTest : public QObject {
    Q_OBJECT

private:
    template <class T>
    static T *child(QWidget *dialog, const char *name)
    {
        // The helper uses qFatal because QVERIFY returns void, and this helper must return a
        // pointer.
        T *widget = dialog->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }

    QTemporaryDir m_dir;
    QString m_database;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_database = m_dir.filePath(QStringLiteral("shop.db"));
        {
            // The inner scope destroys db before removeDatabase, so Qt does not report the
            // connection as still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
            db.setDatabaseName(m_database);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE t (a INTEGER)")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("make"));
    }

    void buildsAndTestsAnSqliteString()
    {
        DataLinkDialog dialog;
        // SQLite is the provider a new dialog starts with.
        QCOMPARE(child<QComboBox>(&dialog, "cboProvider")->currentText(), QStringLiteral("SQLite"));
        auto *file = child<QLineEdit>(&dialog, "txtFile");
        QTest::keyClicks(file, m_database);
        QTest::mouseClick(child<QPushButton>(&dialog, "btnTest"), Qt::LeftButton);
        QCOMPARE(child<QLabel>(&dialog, "lblTestResult")->text(), QStringLiteral("Test connection succeeded."));
        // Typing into txtFile alone fills Data Source, and each pair ends with ;.
        QCOMPARE(dialog.connectionString(), QStringLiteral("Provider=SQLite;Data Source=%1;").arg(m_database));

        const QString typo = m_dir.filePath(QStringLiteral("shp.db"));
        file->setText(typo);
        QVERIFY(!dialog.testConnection());
        const QString result = child<QLabel>(&dialog, "lblTestResult")->text();
        QVERIFY2(result.startsWith(QStringLiteral("Test connection failed: ")), qPrintable(result));
        QVERIFY(result.contains(QStringLiteral("does not exist")));
        // The failed test must not create the mistyped file, which opening a missing path with
        // SQLite does by default.
        QVERIFY(!QFileInfo::exists(typo));
    }

    // One form: the labels in one column, only the chosen provider's rows, the file field
    // growing with the dialog, and a first size that fits.
    void isOneFormOfTheProvidersFields()
    {
        DataLinkDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The first size shown is the size hint grown to at least the minimum size.
        QCOMPARE(dialog.size(), dialog.sizeHint().expandedTo(dialog.minimumSize()));
        QVERIFY(TestSupport::saveScreenshot(&dialog, QStringLiteral("platform-DataLinks-SQLite")));
        QList<int> labelColumns;
        // Collects the x position of the four visible labels. All four being equal means the
        // labels form one column.
        for (QLabel *label : dialog.findChildren<QLabel *>()) {
            if (label->isVisible() && QStringList{QStringLiteral("Provider"), QStringLiteral("Database file"),
                                                  QStringLiteral("User name"), QStringLiteral("Password")}
                                          .contains(label->text()))
                labelColumns.append(label->x());
        }
        QCOMPARE(labelColumns.size(), 4);
        QCOMPARE(labelColumns.count(labelColumns.first()), 4);
        QVERIFY(child<QLineEdit>(&dialog, "txtFile")->isVisible());
        for (const char *other : {"txtServer", "txtPort", "txtDatabase", "txtDsn"})
            QVERIFY2(child<QLineEdit>(&dialog, other)->isHidden(), other);

        const int fileWidth = child<QLineEdit>(&dialog, "txtFile")->width();
        dialog.resize(dialog.width() + 150, dialog.height());
        // QTRY_COMPARE waits for the layout to apply the resize. All 150 extra pixels must go to
        // the file field.
        QTRY_COMPARE(child<QLineEdit>(&dialog, "txtFile")->width(), fileWidth + 150);

        const int sqliteHeight = dialog.sizeHint().height();
        // Index 1 is PostgreSQL, as the next test's string shows. Its extra rows make the dialog
        // taller, and index 2 brings it back to the SQLite height.
        child<QComboBox>(&dialog, "cboProvider")->setCurrentIndex(1);
        QVERIFY(child<QLineEdit>(&dialog, "txtServer")->isVisible());
        QVERIFY(child<QLineEdit>(&dialog, "txtFile")->isHidden());
        QVERIFY(dialog.height() > sqliteHeight);
        QVERIFY(TestSupport::saveScreenshot(&dialog, QStringLiteral("platform-DataLinks-PostgreSQL")));
        child<QComboBox>(&dialog, "cboProvider")->setCurrentIndex(2);
        QCOMPARE(dialog.height(), sqliteHeight);
    }

    void savesThePasswordOnlyWhenAllowed()
    {
        DataLinkDialog dialog;
        child<QComboBox>(&dialog, "cboProvider")->setCurrentIndex(1);
        QTest::keyClicks(child<QLineEdit>(&dialog, "txtServer"), QStringLiteral("db.example"));
        QTest::keyClicks(child<QLineEdit>(&dialog, "txtPort"), QStringLiteral("5433"));
        QTest::keyClicks(child<QLineEdit>(&dialog, "txtDatabase"), QStringLiteral("sales"));
        QTest::keyClicks(child<QLineEdit>(&dialog, "txtUser"), QStringLiteral("ann"));
        auto *password = child<QLineEdit>(&dialog, "txtPassword");
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QTest::keyClicks(password, QStringLiteral("s3;cret"));
        auto *save = child<QCheckBox>(&dialog, "chkSavePassword");
        QVERIFY(!save->isChecked());
        // With the save box unticked, the password is left out. Server is written as Data Source
        // and Database as Initial Catalog.
        QCOMPARE(dialog.connectionString(),
                 QStringLiteral("Provider=PostgreSQL;Data Source=db.example;Port=5433;"
                                "Initial Catalog=sales;User ID=ann;"));
        save->setChecked(true);
        // The ; in the password forces double quotes around it.
        QVERIFY(dialog.connectionString().endsWith(QStringLiteral("User ID=ann;Password=\"s3;cret\";")));
    }

    void editShowsTheStringAndKeepsWhatItDoesNotShow()
    {
        DataLinkDialog dialog;
        // Aliases such as Server with a port, UID and PWD fill the fields, and a password in the
        // string ticks the save box.
        dialog.setConnectionString(QStringLiteral(
            "Provider=PostgreSQL;Server=h:6000;Database=d;UID=u;PWD=p;sslmode=require"));
        QCOMPARE(child<QComboBox>(&dialog, "cboProvider")->currentText(), QStringLiteral("PostgreSQL"));
        QCOMPARE(child<QLineEdit>(&dialog, "txtServer")->text(), QStringLiteral("h"));
        QCOMPARE(child<QLineEdit>(&dialog, "txtPort")->text(), QStringLiteral("6000"));
        QCOMPARE(child<QLineEdit>(&dialog, "txtDatabase")->text(), QStringLiteral("d"));
        QCOMPARE(child<QLineEdit>(&dialog, "txtUser")->text(), QStringLiteral("u"));
        QVERIFY(child<QCheckBox>(&dialog, "chkSavePassword")->isChecked());
        // The sslmode pair, which no field shows, keeps its place after Provider. The shown fields
        // are written after it under the names the dialog uses.
        QCOMPARE(dialog.connectionString(),
                 QStringLiteral("Provider=PostgreSQL;sslmode=require;Data Source=h;Port=6000;"
                                "Initial Catalog=d;User ID=u;Password=p;"));

        try {
            // An unknown provider raises the provider-not-found ComError out of
            // setConnectionString.
            dialog.setConnectionString(QStringLiteral("Provider=Oracle;Data Source=x"));
            QFAIL("an unknown provider must raise");
        } catch (const Com::ComError &e) {
            QCOMPARE(e.number(), ADODB::adoNumber(ADODB::adErrProviderNotFound));
        }
    }

    void promptsRunModallyAndCancelChangesNothing()
    {
        ADODB::DataLinks links;
        const QString original = QStringLiteral("Provider=SQLite;Data Source=%1;").arg(m_database);
        auto connection = std::make_shared<ADODB::Connection>();
        connection->setConnectionString(original);

        // Escape cancels, so PromptEdit returns false and the connection string stays as it was.
        whenModal<DataLinkDialog>(this, [](DataLinkDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        QVERIFY(!links.PromptEdit(connection));
        QCOMPARE(connection->ConnectionString(), original);

        // The dialog opens filled from the connection's string, and accepting writes the edited
        // string back.
        whenModal<DataLinkDialog>(this, [this](DataLinkDialog *dialog) {
            QCOMPARE(child<QLineEdit>(dialog, "txtFile")->text(), m_database);
            child<QLineEdit>(dialog, "txtFile")->setText(QStringLiteral("/data/other.db"));
            dialog->accept();
        });
        QVERIFY(links.PromptEdit(connection));
        QCOMPARE(connection->ConnectionString(), QStringLiteral("Provider=SQLite;Data Source=/data/other.db;"));

        whenModal<DataLinkDialog>(this, [](DataLinkDialog *dialog) { dialog->reject(); });
        // PromptNew returns an empty pointer on reject. On accept it returns a new Connection,
        // which must open against the real file.
        QVERIFY(!links.PromptNew());

        whenModal<DataLinkDialog>(this, [this](DataLinkDialog *dialog) {
            child<QLineEdit>(dialog, "txtFile")->setText(m_database);
            dialog->accept();
        });
        const auto made = links.PromptNew();
        QVERIFY(made);
        QCOMPARE(made->ConnectionString(), original);
        made->Open();
        QCOMPARE(made->State(), qint32(ADODB::adStateOpen));
    }
};

// QTEST_MAIN creates the QApplication that the widgets need. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(DataLinksTest)
#include "DataLinksTest.moc"
