/*
 * Drives the Qt message boxes and file and colour dialogs behind QtPrompts through a live event
 * loop, checking what each one shows and what each answer returns. Each check registers a handler
 * with whenModal before calling the prompt, because the prompt call blocks until its dialog
 * closes. The handler inspects the dialog and then ends it with a key, a button, close() or
 * reject(). Message-box checks pass vb flags summed together and compare the qint32 result with a
 * vb result constant. File-dialog checks fill in a FileDialog and read back the folder and name
 * filters that QFileDialog ends up with.
 */
#include "platform/outside/QtPrompts.h"
#include "tests/support/WhenModal.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace Outside;

// The Qt dialogs behind Prompts: buttons, default, and Escape.
class QtPromptsTest : public QObject {
    Q_OBJECT

private slots:
    void messageBoxButtonsAndEscape()
    {
        // vbDefaultButton2 picks the second of Yes, No and Cancel, so No must be the default, and
        // Escape on a box that has Cancel must give vbCancel.
        QtPrompts prompts;
        whenModal<QMessageBox>(this, [](QMessageBox *box) {
            QCOMPARE(box->windowTitle(), QStringLiteral("Title"));
            QCOMPARE(box->text(), QStringLiteral("Save Changes?"));
            QCOMPARE(box->icon(), QMessageBox::Question);
            QCOMPARE(box->buttons().size(), 3);
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QCOMPARE(prompts.MsgBox(QStringLiteral("Save Changes?"), vbYesNoCancel + vbQuestion + vbDefaultButton2,
                                QStringLiteral("Title")),
                 qint32(vbCancel));

        // Clicking a button answers with that button's own result, here vbYes.
        whenModal<QMessageBox>(this, [](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
        QCOMPARE(prompts.MsgBox(QStringLiteral("Delete?"), vbYesNo + vbQuestion), qint32(vbYes));

        // With only an icon flag the box has a single OK button, so Escape returns vbOK, not
        // vbCancel.
        whenModal<QMessageBox>(this, [](QMessageBox *box) {
            QCOMPARE(box->icon(), QMessageBox::Critical);
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QCOMPARE(prompts.MsgBox(QStringLiteral("Error."), vbCritical), qint32(vbOK));
    }

    // A Yes/No box shows Yes and No alone; Escape and its close button cancel it, as they do a
    // box with Cancel, and No stays No.
    void escapeCancelsAYesNoBox()
    {
        QtPrompts prompts;
        // Each case pairs one way of answering with the result MsgBox must return; closing the
        // window must count as Escape does.
        const struct {
            const char *way;
            std::function<void(QMessageBox *)> answer;
            qint32 result;
        } cases[] = {
            {"Escape", [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); }, vbCancel},
            {"close button", [](QMessageBox *box) { box->close(); }, vbCancel},
            {"No", [](QMessageBox *box) { box->button(QMessageBox::No)->click(); }, vbNo},
        };
        for (const auto &c : cases) {
            QStringList shown;
            whenModal<QMessageBox>(this, [&](QMessageBox *box) {
                // Only visible buttons are collected, so the check holds whatever hidden buttons
                // the box may carry; their texts keep the mnemonic ampersand, as in "&Yes".
                for (const QPushButton *button : box->findChildren<QPushButton *>()) {
                    if (button->isVisible())
                        shown.append(button->text());
                }
                c.answer(box);
            });
            QCOMPARE(prompts.MsgBox(QStringLiteral("Save the changes?"), vbYesNo + vbQuestion), c.result);
            QCOMPARE(shown, QStringList({QStringLiteral("&Yes"), QStringLiteral("&No")}));
        }
    }

    // The save dialog opens in its initial folder, or in the folder of the name it proposes.
    void saveDialogStartsInItsFolder()
    {
        QTemporaryDir dir;
        const QString other = QDir(dir.path()).filePath(QStringLiteral("other"));
        QVERIFY(QDir().mkpath(other));
        QtPrompts prompts;
        FileDialog dialog;
        dialog.filter = QStringLiteral("MORVEX Job Files (*.mjf)|*.mjf");
        dialog.initialFolder = dir.path();
        // Two passes: with an empty file name the dialog must open in initialFolder, and with a
        // full path under other it must open in other, ahead of initialFolder.
        for (const QString &proposed : {QString(), QDir(other).filePath(QStringLiteral("before.mjf"))}) {
            dialog.fileName = proposed;
            QString shown;
            whenModal<QFileDialog>(this, [&shown](QFileDialog *files) {
                shown = files->directory().absolutePath();
                // Rejecting the dialog makes ShowSave return an empty string, which the next line
                // checks.
                files->reject();
            });
            QCOMPARE(prompts.ShowSave(dialog), QString());
            QCOMPARE(shown, proposed.isEmpty() ? QDir(dir.path()).absolutePath() : QDir(other).absolutePath());
        }
    }

    // Every box and dialog a prompt opens sits centred over the active window that asks it.
    void promptsOpenCentredOverTheirWindow()
    {
        QWidget window;
        // The window sits away from the screen origin, so a dialog left at a default position
        // would fail the centring check.
        window.setGeometry(60, 40, 700, 540);
        window.show();
        QtPrompts prompts;
        FileDialog files;
        files.filter = QStringLiteral("Texts|*.txt");
        const struct {
            const char *prompt;
            std::function<void()> open;
        } cases[] = {
            {"message box", [&] { prompts.MsgBox(QStringLiteral("Save the changes?"), vbYesNoCancel + vbQuestion); }},
            {"open", [&] { prompts.ShowOpen(files); }},
            {"save", [&] { prompts.ShowSave(files); }},
            {"colour", [&] { prompts.ShowColor(0x336699, QString()); }},
        };
        for (const auto &c : cases) {
            // The offscreen platform gives the activation back to no window when a box closes.
            QApplication::setActiveWindow(&window);
            // QTRY_COMPARE keeps processing events until the activation takes effect or the
            // timeout passes.
            QTRY_COMPARE(QApplication::activeWindow(), &window);
            QRect shown;
            // QDialog is the common base, so this one handler catches the message box, both file
            // dialogs and the colour dialog.
            whenModal<QDialog>(this, [&shown](QDialog *dialog) {
                shown = dialog->frameGeometry();
                dialog->reject();
            });
            c.open();
            QVERIFY2(!shown.isEmpty(), c.prompt);
            // The centres may differ by up to 2 pixels in all, which allows for rounding when odd
            // sizes are halved; the dialog must also fit inside the window's screen.
            QVERIFY2((shown.center() - window.frameGeometry().center()).manhattanLength() <= 2, c.prompt);
            QVERIFY2(window.screen()->availableGeometry().contains(shown), c.prompt);
        }
    }

    // The open and save dialogs list each filter once, with each of its patterns once.
    void filtersInQtForm_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        // Filters arrive as name|patterns pairs, with the patterns split by semicolons. A name
        // that is just its patterns is shown alone, as "*.xml". Otherwise the patterns follow the
        // name in parentheses, joined by spaces, so "Texts|*.txt;*.log" becomes "Texts (*.txt
        // *.log)".
        QTest::newRow("a pattern as its name") << QStringLiteral("*.xml|*.xml") << QStringList{QStringLiteral("*.xml")};
        QTest::newRow("patterns as their name") << QStringLiteral("*.txt;*.log|*.txt;*.log")
                                                << QStringList{QStringLiteral("*.txt *.log")};
        QTest::newRow("patterns apart") << QStringLiteral("Texts|*.txt;*.log|All|*.*")
                                        << QStringList{QStringLiteral("Texts (*.txt *.log)"), QStringLiteral("All (*.*)")};
        // A name that already shows its own patterns in parentheses is kept as it is, with no
        // second list appended.
        QTest::newRow("names that show their patterns")
            << QStringLiteral("MORVEX Job Files (*.mjf)|*.mjf|MORVEX Catalog Files (*.mcf)|*.mcf")
            << QStringList{QStringLiteral("MORVEX Job Files (*.mjf)"), QStringLiteral("MORVEX Catalog Files (*.mcf)")};
        QTest::newRow("shown with semicolons") << QStringLiteral("Scripts (*.vbs;*.js)|*.vbs;*.js")
                                               << QStringList{QStringLiteral("Scripts (*.vbs *.js)")};
        // When the parentheses in a name list patterns other than the filter's, the real patterns
        // are still appended after it.
        QTest::newRow("a name that shows other patterns") << QStringLiteral("Old (*.txt)|*.log")
                                                          << QStringList{QStringLiteral("Old (*.txt) (*.log)")};
    }

    void filtersInQtForm()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        QtPrompts prompts;
        FileDialog dialog;
        dialog.filter = filter;
        // Each row runs once as an open dialog and once as a save dialog, and both must list the
        // same filters.
        for (const bool save : {false, true}) {
            QStringList listed;
            whenModal<QFileDialog>(this, [&listed](QFileDialog *files) {
                listed = files->nameFilters();
                files->reject();
            });
            if (save)
                prompts.ShowSave(dialog);
            else
                prompts.ShowOpen(dialog);
            QCOMPARE(listed, shown);
        }
    }
};

// QTEST_MAIN supplies main, creates the QApplication the dialogs need, and runs every private slot
// as a test.
QTEST_MAIN(QtPromptsTest)
#include "QtPromptsTest.moc"
