// The connection picker, opened by "Load ..." over lists written by the connections manager's
// classes with the real cipher.
#include "connections/cConnections.h"
#include "platform/com/Registry.h"
#include "platform/outside/Encode.h"
#include "tests/controls/analysis/AnalysisHost.h"
#include "tests/support/KeyboardReach.h"

#include <QCheckBox>
#include <QDialog>
#include <QTreeWidget>
#include <functional>

using namespace AnalysisTests;

namespace {

// Fixture that writes connection lists with the connections manager's own classes and cipher, then
// drives the picker opened by "Load ...".
class Picker : public AnalysisControl {
protected:
    // A list of two connections, the first with an enciphered string.
    void writeList(const QString &path, const QString &plain)
    {
        Fenmirk::cConnections list;
        list.Create();
        // The first entry is enciphered with the real encoder. The result is kept in storedFirst
        // so tests can compare the box with this exact text.
        const QString stored = MORVEXDataEncode::Encode().Encrypt(plain);
        const std::pair<QString, QString> entries[] = {{QStringLiteral("Sales"), stored},
                                                       {QStringLiteral("Plain"), QStringLiteral("Provider=SQLite")}};
        // Each entry becomes a connection built from the template directory, named, described as
        // "<name> data" and then put into the list.
        for (const auto &[name, cnn] : entries) {
            auto connection = std::make_shared<Fenmirk::cConnection>();
            connection->Create(QStringLiteral(CONNECTION_TEMPLATE_DIR));
            connection->SetName(name);
            connection->SetDescription(name + QStringLiteral(" data"));
            connection->SetCnnString(cnn);
            list.ReplaceConnection(connection);
        }
        // Saves the whole document that owns the connections node to the given path.
        list.GetConnectionsXML().ownerDocument().save(path);
        storedFirst = stored;
    }

    // Opens the picker with "Load ..." and hands it to `act` while it shows.
    void pick(const std::function<void(QWidget *)> &act)
    {
        bool shown = false;
        // Registered before the click because the click blocks while the picker runs modally. The
        // flag proves the picker actually opened.
        whenModal<QDialog>(window(), [&](QDialog *picker) {
            EXPECT_EQ(picker->objectName(), QStringLiteral("frmConnections"));
            shown = true;
            act(picker);
            // If act did not close the picker, Escape closes it so the modal loop ends and the
            // click returns.
            if (picker->isVisible())
                QTest::keyClick(picker, Qt::Key_Escape);
        });
        QTest::mouseClick(find<QPushButton>("cmdLoadCnnString"), Qt::LeftButton);
        EXPECT_TRUE(shown);
    }

    // Enciphered string of the first entry from the last writeList; empty if none was written.
    QString storedFirst;
};

} // namespace

// Without a mouse: Tab reaches every control of the picker with its list, and no two captions
// share a mnemonic.
TEST_F(Picker, ThePickerIsUsedFromTheKeyboard)
{
    // Written at the default list path in the job type's folder, which the picker loads on
    // opening.
    writeList(QDir(jobTypeFolder()).filePath(QStringLiteral("ConnectionsList.xml")),
              QStringLiteral("Provider=SQLite;Data Source=/srv/picked.db"));
    open(jobText(storedAnalyze()), 1);
    // Starts non-empty so the check fails if the picker never opens and the lambda never runs.
    QStringList faults = {QStringLiteral("not shown")};
    pick([&](QWidget *picker) { faults = TestSupport::keyboardFaults(picker); });
    EXPECT_EQ(faults, QStringList());
}

TEST_F(Picker, OkPutsTheStoredStringInTheBoxAndThePlainOneInTheCube)
{
    const QString plain = QStringLiteral("Provider=SQLite;Data Source=/srv/picked.db");
    writeList(QDir(jobTypeFolder()).filePath(QStringLiteral("ConnectionsList.xml")), plain);
    JobControl::Engine *engine = open(jobText(storedAnalyze()), 1);
    QSignalSpy modified(&notifier, &JobControl::FormEventNotifier::FormModified);
    pick([&](QWidget *picker) {
        auto *list = picker->findChild<QTreeWidget *>(QStringLiteral("lstvConnections"));
        // Both written entries are listed, and the second row's column 1 shows its description.
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("Plain data"));
        EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Description"));
        EXPECT_TRUE(picker->findChild<QPushButton *>(QStringLiteral("cmdSelect"))->isEnabled());
        EXPECT_TRUE(TestSupport::saveScreenshot(picker, QStringLiteral("frmConnections")));
        QTest::mouseClick(picker->findChild<QPushButton *>(QStringLiteral("cmdSelect")), Qt::LeftButton);
    });
    // Select puts the enciphered stored text in the box but the plain string in the cube, ticks
    // CheckCnnString and marks the form modified.
    EXPECT_EQ(find<QPlainTextEdit>("rtfCnnString")->toPlainText(), storedFirst);
    EXPECT_EQ(analyzeOf(engine->GetData()).selectSingleNode(QStringLiteral("CnnString")).text(), plain);
    EXPECT_TRUE(find<QCheckBox>("CheckCnnString")->isChecked());
    EXPECT_GT(modified.count(), 0);
}

// The installed demo list names the demo database of the job type's folder.
TEST_F(Picker, DemoListOpensTheDemoDatabase)
{
    // No list is written here, so the picker shows the installed demo list with its single entry.
    // Return accepts it.
    open(jobText(storedAnalyze()), 1);
    pick([&](QWidget *picker) {
        auto *list = picker->findChild<QTreeWidget *>(QStringLiteral("lstvConnections"));
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Demo sales"));
        QTest::keyClick(picker, Qt::Key_Return);
    });
    prompts->clear();
    // Testing the picked demo connection must succeed with a single box.
    QTest::mouseClick(find<QPushButton>("cmdTestCnnString"), Qt::LeftButton);
    ASSERT_EQ(prompts->questions().size(), 1);
    EXPECT_EQ(prompts->questions().first().prompt, QStringLiteral("The test succeeded."));
}

TEST_F(Picker, WithoutAListOrWithAnotherFileNothingIsTaken)
{
    // Removes the default list so the picker opens empty with Select disabled.
    QFile::remove(QDir(jobTypeFolder()).filePath(QStringLiteral("ConnectionsList.xml")));
    JobControl::Engine *engine = open(jobText(storedAnalyze()), 1);
    const QString before = find<QPlainTextEdit>("rtfCnnString")->toPlainText();
    const QString other = system.filePath(QStringLiteral("other.xml"));
    {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The root element differs from the one the picker reads, so "Open" must reject this file.
        file.write("<connections><Connection/></connections>");
    }
    // The open-file stub returns other.xml to the picker's file dialog.
    prompts->answerOpen({other});
    pick([&](QWidget *picker) {
        EXPECT_EQ(picker->findChild<QTreeWidget *>(QStringLiteral("lstvConnections"))->topLevelItemCount(), 0);
        EXPECT_FALSE(picker->findChild<QPushButton *>(QStringLiteral("cmdSelect"))->isEnabled());
        QTest::mouseClick(picker->findChild<QPushButton *>(QStringLiteral("cmdOpenFile")), Qt::LeftButton);
    });
    // The rejection is the second recorded box. The box and the cube keep their earlier
    // connection.
    ASSERT_EQ(prompts->questions().size(), 2);
    EXPECT_EQ(prompts->questions().at(1).prompt, QStringLiteral("The file is not a connections list."));
    EXPECT_EQ(prompts->questions().at(1).title, QStringLiteral("Connections List"));
    EXPECT_EQ(find<QPlainTextEdit>("rtfCnnString")->toPlainText(), before);
    EXPECT_EQ(analyzeOf(engine->GetData()).selectSingleNode(QStringLiteral("CnnString")).text(), plainConnection);

    // A default list that does not parse is reported by the picker itself.
    {
        QFile file(QDir(jobTypeFolder()).filePath(QStringLiteral("ConnectionsList.xml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // An unclosed element, so the default list fails to parse.
        file.write("<Connections><Connection>");
    }
    prompts->clear();
    // The lambda does nothing; the picker reports the parse error itself, and pick then closes it
    // with Escape.
    pick([](QWidget *) {});
    ASSERT_EQ(prompts->questions().size(), 1);
    EXPECT_TRUE(prompts->questions().first().prompt.startsWith(QStringLiteral("Error.\r\nDesc: ")));
    EXPECT_TRUE(prompts->questions().first().prompt.contains(QStringLiteral(" frmConnections.LoadList() ")));
    EXPECT_EQ(prompts->questions().first().buttons, Outside::vbCritical);
    EXPECT_EQ(find<QPlainTextEdit>("rtfCnnString")->toPlainText(), before);
}
