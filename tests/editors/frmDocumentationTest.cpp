// The documentation editor driven offscreen: languages merged and switched, texts saved on
// every change and on OK, Cancel leaving the caller's text, the tools following the selection,
// colours, find and the clipboard.
#include "editors/DialogRunner.h"
#include "editors/cEngine.h"
#include "editors/windows/Dialogs.h"
#include "editors/windows/frmDocumentation.h"
#include "platform/com/RuntimeError.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "platform/widgets/ToolBarRows.h"
#include "platform/xml/Dom.h"
#include "settings/cSettings.h"
#include "tests/support/KeyboardReach.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempSystemFolder.h"
#include "tests/support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>

using Olmeret::frmDocumentation;

namespace {

// Root element of the given XML; malformed text stops the whole run through qFatal.
Xml::Node parse(const QString &text)
{
    Xml::Document document;
    if (!document.loadXML(text))
        qFatal("not XML");
    return document.documentElement();
}

// Settings languages: "A" the default, "B" the other.
Xml::Node settingsLanguages()
{
    return parse(QStringLiteral(
        "<Languages><Language><LanguageId>A</LanguageId><Default>1</Default></Language>"
        "<Language><LanguageId>B</LanguageId><Default>0</Default></Language></Languages>"));
}

// One Language entry of the documentation; id and description sit in CDATA, so RTF backslashes and
// braces pass through unescaped. mark becomes the Default text, "1" or "0".
QString entry(const QString &id, const QString &mark, const QString &description)
{
    return QStringLiteral("<Language><LanguageId><![CDATA[%1]]></LanguageId><Default>%2</Default>"
                          "<Description><![CDATA[%3]]></Description></Language>")
        .arg(id, mark, description);
}

// Plain text written with the same Rtf writer, so a stored description can be compared with what
// the dialog keeps.
QString rtfOf(const QString &plain)
{
    QTextDocument document;
    document.setPlainText(plain);
    return Rtf::write(document);
}

// Reads RTF back to plain text, so checks compare words rather than RTF markup.
QString plainOf(const QString &rtf)
{
    QTextDocument document;
    Rtf::read(rtf, document);
    return document.toPlainText();
}

// Default text of the first language with that id, or "none" when there is no such language, so a
// missing entry differs from a "0".
QString markOf(const Xml::Node &documentation, const QString &id)
{
    for (const Xml::Node &language : documentation.selectNodes(QStringLiteral("Languages/Language")))
        if (language.selectSingleNode(QStringLiteral("LanguageId")).text() == id)
            return language.selectSingleNode(QStringLiteral("Default")).text();
    return QStringLiteral("none");
}

// Same lookup for the stored Description.
QString descriptionOf(const Xml::Node &documentation, const QString &id)
{
    for (const Xml::Node &language : documentation.selectNodes(QStringLiteral("Languages/Language")))
        if (language.selectSingleNode(QStringLiteral("LanguageId")).text() == id)
            return language.selectSingleNode(QStringLiteral("Description")).text();
    return QStringLiteral("none");
}

} // namespace

// Qt Test object: each private slot is one test, init and cleanup run around every one, and each
// test opens its own dialog on its own documentation node.
class frmDocumentationTest : public QObject {
    Q_OBJECT

private:
    // Replaced in every init and dropped last in cleanup, so each test runs on a fresh system
    // folder.
    std::unique_ptr<TestSupport::TempSystemFolder> m_home;
    // Installed in place of the message and colour boxes; it records every question asked and
    // answers colour requests with what a test set.
    std::shared_ptr<Outside::AnsweringPrompts> m_prompts;
    // Replaced by each open, so a test that opens twice discards the first dialog.
    std::unique_ptr<frmDocumentation> m_dialog;
    // The node handed to the dialog; the dialog edits it in place, so tests read the saved results
    // from it.
    Xml::Node m_documentation;

    template <class T>
    T *child(const char *name) const
    {
        // A control missing by object name stops the run with its name instead of failing later on
        // a null pointer.
        T *found = m_dialog->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QTextEdit *text() const { return child<QTextEdit>("txtDocumentation"); }
    QAction *tool(const char *id) const { return child<QAction>(id); }

    // Parses the entries into a fresh documentation, hands it and the settings languages to a new
    // dialog and waits until it is exposed; by then the languages are already merged, as the first
    // test checks.
    void open(const QString &entries)
    {
        m_documentation = parse(QStringLiteral("<Documentation><Languages>%1</Languages></Documentation>").arg(entries));
        m_dialog = std::make_unique<frmDocumentation>();
        m_dialog->setONodos(m_documentation);
        m_dialog->setOLanguages(settingsLanguages());
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    }

    void chooseLanguage(const QString &id)
    {
        // activated is emitted only for a user's choice, so it is sent by hand after
        // setCurrentIndex to run the dialog's language switch.
        auto *box = child<QComboBox>("ID_Languages");
        const int index = box->findText(id);
        QVERIFY(index >= 0);
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }

    void typeText(const QString &typed)
    {
        // Focus first so the key clicks reach the box, and the cursor at the end so the typed text
        // follows what is there.
        text()->setFocus();
        text()->moveCursor(QTextCursor::End);
        QTest::keyClicks(text(), typed);
    }

    void select(int from, int to)
    {
        // Anchor at from and position at to; equal values leave a bare caret.
        QTextCursor cursor = text()->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        text()->setTextCursor(cursor);
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestSupport::TempSystemFolder>();
        m_prompts = std::make_shared<Outside::AnsweringPrompts>();
        Outside::Prompts::install(m_prompts);
    }

    void cleanup()
    {
        // The dialog goes first, while the prompts are still installed, and the clipboard is
        // emptied so a paste in the next test starts from nothing.
        m_dialog.reset();
        Outside::Prompts::install(nullptr);
        QGuiApplication::clipboard()->clear();
        m_home.reset();
    }

    void emptyDocumentationGetsEveryLanguage()
    {
        // With no entries the dialog adds both settings languages with the settings' marks and
        // shows A; OK keeps both.
        open(QString());
        QCOMPARE(m_documentation.selectNodes(QStringLiteral("Languages/Language")).length(), 2);
        QCOMPARE(markOf(m_documentation, QStringLiteral("A")), QStringLiteral("1"));
        QCOMPARE(markOf(m_documentation, QStringLiteral("B")), QStringLiteral("0"));
        QCOMPARE(child<QComboBox>("ID_Languages")->currentText(), QStringLiteral("A"));
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Documentation"));
        QVERIFY(TestSupport::saveScreenshot(m_dialog.get(), QStringLiteral("editors-frmDocumentation")));
        QVERIFY(TestSupport::saveScreenshot(m_dialog->findChild<QMenu *>(), QStringLiteral("editors-frmDocumentation-menu")));
        child<QPushButton>("cmdOk")->click();
        QVERIFY(!m_dialog->Cancelado());
        QVERIFY(m_dialog->isHidden());
        QCOMPARE(m_documentation.selectNodes(QStringLiteral("Languages/Language")).length(), 2);
    }

    void documentationDefaultShownFirst()
    {
        // The documentation's own mark outweighs the settings: B, marked 1 here, is shown first
        // and keeps its mark though A is the settings default.
        open(entry(QStringLiteral("A"), QStringLiteral("0"), rtfOf(QStringLiteral("alpha")))
             + entry(QStringLiteral("B"), QStringLiteral("1"), rtfOf(QStringLiteral("beta"))));
        QCOMPARE(text()->toPlainText(), QStringLiteral("beta"));
        QCOMPARE(markOf(m_documentation, QStringLiteral("B")), QStringLiteral("1"));
        QCOMPARE(markOf(m_documentation, QStringLiteral("A")), QStringLiteral("0"));
    }

    void unconfiguredDefaultIsDropped()
    {
        // C is marked default but missing from the settings languages: its mark drops to 0, A
        // takes the settings default, and C's text stays.
        open(entry(QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("gamma")));
        QCOMPARE(markOf(m_documentation, QStringLiteral("C")), QStringLiteral("0"));
        QCOMPARE(markOf(m_documentation, QStringLiteral("A")), QStringLiteral("1"));
        QCOMPARE(descriptionOf(m_documentation, QStringLiteral("C")), QStringLiteral("gamma"));
    }

    // A text too long to lay out is shown cut and read-only; a tool used on it and OK leave the
    // stored text whole. Copy still takes its start, and a text shown whole takes every tool.
    void aLongTextIsShownCutAndKeptWhole()
    {
        // 1 << 20 is 1,048,576 letters, far past the 20000 characters the box may show.
        const QString stored = rtfOf(QString(1 << 20, QLatin1Char('w')));
        open(entry(QStringLiteral("A"), QStringLiteral("1"), stored)
             + entry(QStringLiteral("B"), QStringLiteral("0"), rtfOf(QStringLiteral("beta"))));
        QVERIFY(text()->isReadOnly());
        QVERIFY(text()->toPlainText().size() < 20000);
        // Bold must not change the read-only text, while Copy still copies the first 10 characters
        // shown.
        select(0, 10);
        tool("ID_Bold")->trigger();
        tool("ID_Copy")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), text()->toPlainText().left(10));

        chooseLanguage(QStringLiteral("B"));
        QVERIFY(!text()->isReadOnly());
        select(0, 4);
        // On B, a short text, the editing tools and the size box are enabled; back on A, Bold is
        // disabled again.
        for (const char *id : {"ID_Cut", "ID_Paste", "ID_Bold", "ID_Center", "ID_FontColor"})
            QVERIFY2(tool(id)->isEnabled(), id);
        QVERIFY(child<QComboBox>("ID_Size")->isEnabled());
        chooseLanguage(QStringLiteral("A"));
        QVERIFY(!tool("ID_Bold")->isEnabled());

        child<QPushButton>("cmdOk")->click();
        // QVERIFY rather than QCOMPARE, so a failure does not print the megabyte strings.
        QVERIFY(descriptionOf(m_documentation, QStringLiteral("A")) == stored);
    }

    // No tool that would change a text shown cut takes it, from the bar, from the popup menu
    // opened and walked with the keys, or from the keys in a box of the bar: the text shown stays
    // as it is, so nothing is shown changed and then dropped by the save.
    void aCutTextTakesNoEdit_data()
    {
        // Rows: nine tools each by "bar" and by "menu keys", a colour reached through the Font
        // Color submenu, and the two boxes by keys, 21 rows in all. path lists the items to walk
        // to; its last one is checked as disabled.
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("way");
        for (const char *id : {"ID_Cut", "ID_Paste", "ID_Bold", "ID_Italic", "ID_Underline", "ID_Left", "ID_Center",
                               "ID_Right", "ID_FontColor"}) {
            for (const char *way : {"bar", "menu keys"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(id), QLatin1String(way))))
                    << QStringList{QLatin1String(id)} << QString::fromLatin1(way);
        }
        QTest::newRow("a colour menu keys") << QStringList{QStringLiteral("ID_FontColor"), QStringLiteral("ID_ColorRed")}
                                            << QStringLiteral("menu keys");
        for (const char *box : {"ID_Font", "ID_Size"})
            QTest::newRow(box) << QStringList{QLatin1String(box)} << QStringLiteral("box keys");
    }

    void aCutTextTakesNoEdit()
    {
        QFETCH(QStringList, path);
        QFETCH(QString, way);
        // The same long text, in a single language so the cut text is the one shown.
        const QString stored = rtfOf(QString(1 << 20, QLatin1Char('w')));
        open(entry(QStringLiteral("A"), QStringLiteral("1"), stored));
        QVERIFY(text()->isReadOnly());
        // Text a paste would put into the box if one got through.
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        text()->setFocus();
        select(0, 20);
        // HTML of the box before the attempt, compared at the end to show nothing changed,
        // formatting included.
        const QString shown = text()->toHtml();

        if (way == QLatin1String("bar")) {
            // Only a visible button bound to the tool can be clicked.
            const QList<QToolButton *> buttons = m_dialog->findChildren<QToolButton *>();
            const auto button = std::find_if(buttons.begin(), buttons.end(), [&](const QToolButton *candidate) {
                return candidate->defaultAction() == tool(qPrintable(path.first())) && candidate->isVisible();
            });
            QVERIFY(button != buttons.end());
            QTest::mouseClick(*button, Qt::LeftButton, {}, QPoint(4, (*button)->height() / 2));
        } else if (way == QLatin1String("menu keys")) {
            // What the menu key sends to the box with the focus.
            const QPoint caret = text()->cursorRect().center();
            // A keyboard-reason event at the caret, as the menu key sends it, so the popup opens
            // as it would from the keys.
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, caret, text()->mapToGlobal(caret));
            QApplication::sendEvent(text(), &menuKey);
            QMenu *menu = child<QMenu>("ID_Popup");
            QTRY_VERIFY(menu->isVisible());
            QVERIFY(TestSupport::saveScreenshot(menu, QStringLiteral("editors-frmDocumentation-cut-text-menu")));
            for (const QString &id : path) {
                QAction *item = tool(qPrintable(id));
                // Down moves through the menu until the item is active; a bound of one step more
                // than there are actions ends the walk when the item is never reached.
                for (int step = 0; step <= menu->actions().size() && menu->activeAction() != item; ++step)
                    QTest::keyClick(menu, Qt::Key_Down);
                // An item that cannot be made active ends the walk with nothing triggered.
                if (menu->activeAction() != item)
                    break;
                // A plain item is triggered with Return; one with a submenu is opened with Right
                // and the walk continues inside it.
                if (!item->menu()) {
                    QTest::keyClick(menu, Qt::Key_Return);
                    break;
                }
                QTest::keyClick(menu, Qt::Key_Right);
                menu = item->menu();
                QTRY_VERIFY(menu->isVisible());
            }
            // Every menu still open is hidden before the checks.
            for (QMenu *left : m_dialog->findChildren<QMenu *>())
                left->hide();
        } else {
            // A box the keys cannot reach passes them on to the dialog, whose Return is OK.
            auto *box = child<QComboBox>(qPrintable(path.first()));
            // A disabled box takes no keys; an enabled one gets "24" over its whole text, then
            // Return.
            if (box->isEnabled()) {
                box->lineEdit()->selectAll();
                QTest::keyClicks(box->lineEdit(), QStringLiteral("24"));
                QTest::keyClick(box->lineEdit(), Qt::Key_Return);
            }
        }

        // Whatever way was tried, the shown text must be unchanged and unmodified, the path's last
        // item disabled, and no box asked.
        QVERIFY(text()->toHtml() == shown);
        QVERIFY(!text()->document()->isModified());
        QVERIFY2(!tool(qPrintable(path.last()))->isEnabled(), qPrintable(path.last()));
        QCOMPARE(m_prompts->questions().size(), 0);
        QVERIFY(TestSupport::saveScreenshot(m_dialog.get(), QStringLiteral("editors-frmDocumentation-cut-text")));
        child<QPushButton>("cmdOk")->click();
        // OK still stores the whole text.
        QVERIFY(descriptionOf(m_documentation, QStringLiteral("A")) == stored);
    }

    void switchingLanguagesKeepsEachText()
    {
        const QString alpha = rtfOf(QStringLiteral("alpha"));
        open(entry(QStringLiteral("A"), QStringLiteral("1"), alpha) + entry(QStringLiteral("B"), QStringLiteral("0"), QString()));
        chooseLanguage(QStringLiteral("B"));
        QCOMPARE(text()->toPlainText(), QString());
        typeText(QStringLiteral("beta"));
        // Typing saves into B's description at once, before OK, and A's stored RTF is left exactly
        // as given.
        QCOMPARE(plainOf(descriptionOf(m_documentation, QStringLiteral("B"))), QStringLiteral("beta"));
        QCOMPARE(descriptionOf(m_documentation, QStringLiteral("A")), alpha);
        chooseLanguage(QStringLiteral("A"));
        // Each language shows its own text after switching back and forth.
        QCOMPARE(text()->toPlainText(), QStringLiteral("alpha"));
        chooseLanguage(QStringLiteral("B"));
        QCOMPARE(text()->toPlainText(), QStringLiteral("beta"));

        // OK on a language that is not the display language keeps the marks.
        child<QPushButton>("cmdOk")->click();
        QCOMPARE(markOf(m_documentation, QStringLiteral("A")), QStringLiteral("1"));
        QCOMPARE(markOf(m_documentation, QStringLiteral("B")), QStringLiteral("0"));
    }

    void setDefaultForDisplayLeavesOneMark()
    {
        open(QString());
        chooseLanguage(QStringLiteral("B"));
        // After a typed change B holds the only default mark and A's is cleared.
        tool("ID_SetDefaultForDisplay")->trigger();
        typeText(QStringLiteral("x"));
        QCOMPARE(markOf(m_documentation, QStringLiteral("A")), QStringLiteral("0"));
        QCOMPARE(markOf(m_documentation, QStringLiteral("B")), QStringLiteral("1"));
    }

    // A tool's error reaches a box titled with the dialog's caption, with the handlers' trail.
    void aToolErrorIsShownWithItsTrail()
    {
        open(QString());
        // Removing Languages after opening makes the tool fail inside ClearDefaultLanguage.
        m_documentation.removeChild(m_documentation.selectSingleNode(QStringLiteral("Languages")));
        tool("ID_SetDefaultForDisplay")->trigger();
        QCOMPARE(m_prompts->questions().size(), 1);
        const Outside::AnsweringPrompts::Question &box = m_prompts->questions().first();
        // The box is titled with the trimmed window title, uses the critical icon, and shows the
        // error text, its number in brackets, then after a newline the trail from the innermost
        // handler out, entries separated by two spaces.
        QCOMPARE(box.title, m_dialog->windowTitle().trimmed());
        QCOMPARE(box.buttons, Outside::vbCritical);
        QCOMPARE(box.prompt, Com::runtimeErrorText(91)
                                 + QStringLiteral(" (91)\nOlmeret frmDocumentation.ClearDefaultLanguage()  "
                                                  "frmDocumentation.SetDefaultForDisplay()  "
                                                  "frmDocumentation.ToolbarDocumentation_ToolClick() "));
    }

    void cancelAndEscapeChangeNothingForTheCaller()
    {
        // Once with the Cancel button and once with Escape, each on a freshly opened dialog after
        // a typed change.
        for (const bool escape : {false, true}) {
            open(entry(QStringLiteral("A"), QStringLiteral("1"), rtfOf(QStringLiteral("alpha")))
                 + entry(QStringLiteral("B"), QStringLiteral("0"), QString()));
            typeText(QStringLiteral(" more"));
            if (escape)
                QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
            else
                child<QPushButton>("cmdCancel")->click();
            // Both set Cancelado and hide the dialog.
            QVERIFY(m_dialog->Cancelado());
            QVERIFY(m_dialog->isHidden());
        }
    }

    void unreadableDescriptionIsShownAsTextAndKept()
    {
        // Text that is not RTF is shown as it is, and OK stores it back unchanged rather than
        // rewritten as RTF.
        const QString stored = QStringLiteral("just words, no RTF {");
        open(entry(QStringLiteral("A"), QStringLiteral("1"), stored));
        QCOMPARE(text()->toPlainText(), stored);
        child<QPushButton>("cmdOk")->click();
        QCOMPARE(descriptionOf(m_documentation, QStringLiteral("A")), stored);
    }

    void toolStatesFollowTheSelection()
    {
        // Two paragraphs, "plain bold" and "centred": positions 6 to 10 cover "bold", the
        // paragraph break sits at 10 and "centred" starts at 11.
        open(entry(QStringLiteral("A"), QStringLiteral("1"),
                   QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 plain \\b bold\\b0\\par\\qc centred\\par}")));
        // With no selection Copy and Cut are off while Paste stays on.
        QVERIFY(!tool("ID_Copy")->isEnabled());
        QVERIFY(!tool("ID_Cut")->isEnabled());
        QVERIFY(tool("ID_Paste")->isEnabled());

        select(6, 10); // "bold"
        QVERIFY(tool("ID_Bold")->isChecked());
        QVERIFY(tool("ID_Copy")->isEnabled());
        // From 4 the selection also takes "n ", which is not bold, so Bold is unchecked.
        select(4, 10); // partly bold
        QVERIFY(!tool("ID_Bold")->isChecked());

        select(12, 14); // in the centred paragraph
        QVERIFY(tool("ID_Center")->isChecked());
        QVERIFY(!tool("ID_Left")->isChecked());
        // A selection over a left and a centred paragraph leaves the alignment tools as they were.
        select(2, 14); // left and centred: the alignment tools stay
        QVERIFY(tool("ID_Center")->isChecked());

        // Left aligns every paragraph the selection touches, so the second one becomes
        // left-aligned.
        tool("ID_Left")->trigger();
        QCOMPARE(text()->document()->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignLeft);

        // 9.75 pt Arial shows "Arial" and "10".
        text()->clear();
        typeText(QStringLiteral("abc"));
        select(0, 3);
        QCOMPARE(child<QComboBox>("ID_Font")->currentText(), QStringLiteral("Arial"));
        QCOMPARE(child<QComboBox>("ID_Size")->currentText(), QStringLiteral("10"));
        tool("ID_Bold")->trigger();
        // Bold applies to the newly typed text.
        QCOMPARE(text()->textCursor().charFormat().fontWeight(), QFont::Bold);
    }

    void coloursFromTheMenuAndTheDialog()
    {
        open(QString());
        typeText(QStringLiteral("abcdef"));
        // Colour of the character just before a position, as a QTextCursor's charFormat gives it,
        // so colourAt(1) reads the first letter.
        const auto colourAt = [&](int position) {
            QTextCursor cursor(text()->document());
            cursor.setPosition(position);
            return cursor.charFormat().foreground().color();
        };
        select(0, 1);
        // Before any colour is picked, Font Color applies black.
        tool("ID_FontColor")->trigger();
        QCOMPARE(colourAt(1), QColor(Qt::black));

        select(1, 2);
        // Red from the menu then becomes what Font Color applies.
        tool("ID_ColorRed")->trigger();
        QCOMPARE(colourAt(2), QColor(255, 0, 0));
        select(2, 3);
        tool("ID_FontColor")->trigger();
        QCOMPARE(colourAt(3), QColor(255, 0, 0));

        // Cancelling "More ..." keeps the colour; choosing one there is kept by Font Color.
        m_prompts->answerColor(std::nullopt);
        // answerColor(nullopt) makes the colour box be cancelled.
        select(3, 4);
        tool("ID_ColorMore...")->trigger();
        QCOMPARE(colourAt(4), QColor(Qt::black));
        // A colour chosen in the box is applied to the same selection and becomes what Font Color
        // applies next.
        m_prompts->answerColor(16711680);
        tool("ID_ColorMore...")->trigger();
        QCOMPARE(colourAt(4), QColor(0, 0, 255));
        select(4, 5);
        tool("ID_FontColor")->trigger();
        QCOMPARE(colourAt(5), QColor(0, 0, 255));
        select(5, 6);
        // Gray from the menu is 192, 192, 192.
        tool("ID_ColorGray")->trigger();
        QCOMPARE(colourAt(6), QColor(192, 192, 192));
    }

    void findWalksThroughTheOccurrences()
    {
        open(QString());
        typeText(QStringLiteral("abc x abc y"));
        text()->moveCursor(QTextCursor::Start);
        // With the find box empty, the caret stays at 0 with no selection.
        tool("ID_Find")->trigger(); // empty find box: nothing
        QCOMPARE(text()->textCursor().selectionStart(), 0);
        QCOMPARE(text()->textCursor().hasSelection(), false);

        child<QLineEdit>("ID_FindWhat")->setText(QStringLiteral("abc"));
        // "abc" is at 0 and 6; a third search finds no further one and keeps the selection at 6
        // instead of going back to 0.
        for (const int expected : {0, 6, 6}) {
            tool("ID_Find")->trigger();
            QCOMPARE(text()->textCursor().selectionStart(), expected);
            QCOMPARE(text()->textCursor().selectedText(), QStringLiteral("abc"));
        }
        // A caret just before an occurrence (not at the start) skips it.
        select(5, 5);
        tool("ID_Find")->trigger();
        QCOMPARE(text()->textCursor().selectionStart(), 6);
        select(6, 6);
        tool("ID_Find")->trigger();
        QCOMPARE(text()->textCursor().selectionStart(), 6);
    }

    void clipboardCarriesRichText()
    {
        open(QString());
        typeText(QStringLiteral("one two"));
        select(4, 7);
        tool("ID_Bold")->trigger();
        tool("ID_Copy")->trigger();
        // Copy puts RTF on the clipboard beside the plain text, so bold survives the paste below.
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/rtf")));
        tool("ID_Cut")->trigger();
        QCOMPARE(text()->toPlainText(), QStringLiteral("one "));
        select(0, 3);
        // Pasting over "one" puts the cut "two" in its place, bold kept; position 2 reads the
        // format of the "w".
        tool("ID_Paste")->trigger();
        QCOMPARE(text()->toPlainText(), QStringLiteral("two "));
        QTextCursor cursor(text()->document());
        cursor.setPosition(2);
        QCOMPARE(cursor.charFormat().fontWeight(), QFont::Bold);

        // Plain text is pasted as it is; an empty clipboard leaves the selection.
        QGuiApplication::clipboard()->setText(QStringLiteral("three"));
        select(0, 3);
        tool("ID_Paste")->trigger();
        QCOMPARE(text()->toPlainText(), QStringLiteral("three "));
        QGuiApplication::clipboard()->clear();
        select(0, 5);
        tool("ID_Paste")->trigger();
        // The clipboard is empty, so the selected "three" stays.
        QCOMPARE(text()->toPlainText(), QStringLiteral("three "));
        // The pasted result is also what stands saved in A's description.
        QCOMPARE(plainOf(descriptionOf(m_documentation, QStringLiteral("A"))), QStringLiteral("three "));
    }

    void spanishTexts()
    {
        // Set before open, so the new dialog is built in Spanish.
        Ilbrand::cSettings().SetCurrentLanguage(QStringLiteral("ESP"));
        open(QString());
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Documentación"));
        QCOMPARE(child<QPushButton>("cmdOk")->text(), QStringLiteral("&Aceptar"));
        QCOMPARE(tool("ID_Bold")->text(), QStringLiteral("&Negrita"));
        QCOMPARE(tool("ID_Bold")->toolTip(), QStringLiteral("Pone en negrita el texto seleccionado."));
        QVERIFY(TestSupport::saveScreenshot(m_dialog.get(), QStringLiteral("editors-frmDocumentation-ESP")));
    }

    // Without a mouse: Tab reaches every control, and no two captions share a mnemonic, in
    // either language.
    void everyControlIsReachedFromTheKeyboard_data() { TestSupport::addInterfaceLanguages(); }

    void everyControlIsReachedFromTheKeyboard()
    {
        QFETCH(QString, language);
        Ilbrand::cSettings().SetCurrentLanguage(language);
        open(QString());
        // The dialog is made active and the test waits until the focus is inside it, so the Tab
        // walk starts there.
        QApplication::setActiveWindow(m_dialog.get());
        QTRY_VERIFY(m_dialog->isAncestorOf(QApplication::focusWidget()));
        const QStringList unreached = TestSupport::unreachedByTab(m_dialog.get());
        QVERIFY2(unreached.isEmpty(), qPrintable(unreached.join(QLatin1Char('\n'))));
        const QStringList clashes = TestSupport::mnemonicClashes(m_dialog.get());
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
    }

    // No tool, and no box of the bar, keeps its English tool tip in Spanish.
    void everyToolTipIsTranslated()
    {
        // Tool tips of every ID_ action and of every ID_ combo box and line edit, the boxes keyed
        // with " box" so a box and an action of one name stay apart.
        const auto toolTips = [this] {
            QHash<QString, QString> tips;
            for (const QAction *action : m_dialog->findChildren<QAction *>()) {
                if (action->objectName().startsWith(QLatin1String("ID_")))
                    tips.insert(action->objectName(), action->toolTip());
            }
            for (const QWidget *box : m_dialog->findChildren<QWidget *>()) {
                if (box->objectName().startsWith(QLatin1String("ID_")) &&
                    (qobject_cast<const QComboBox *>(box) || qobject_cast<const QLineEdit *>(box)))
                    tips.insert(box->objectName() + QStringLiteral(" box"), box->toolTip());
            }
            return tips;
        };
        open(QString());
        const QHash<QString, QString> english = toolTips();
        // More than 20 tips shows the search found the tools at all.
        QVERIFY(english.size() > 20);
        Ilbrand::cSettings().SetCurrentLanguage(QStringLiteral("ESP"));
        // Reopening after the language change builds a new dialog with the Spanish texts.
        open(QString());
        const QHash<QString, QString> spanish = toolTips();
        // The same names must appear, each with a tip that differs from the English one.
        QCOMPARE(spanish.size(), english.size());
        for (auto tip = english.begin(); tip != english.end(); ++tip)
            QVERIFY2(spanish.value(tip.key()) != tip.value(), qPrintable(tip.key() + QStringLiteral(": ") + tip.value()));
    }

    // At the dialog's own size the bar goes on in further rows, in either language, so every
    // tool shows and none waits in an overflow menu; only a row too narrow for a group of tools
    // overflows, and its menu shows each box beside its caption, never a bare one.
    void theBarWrapsOrOverflowsIntoCaptionedItems()
    {
        // One pass per interface language, the dialog dropped at the end of each.
        for (const QString &language : {QStringLiteral("ENG"), QStringLiteral("ESP")}) {
            Ilbrand::cSettings().SetCurrentLanguage(language);
            open(QString());
            auto *rows = m_dialog->findChild<Widgets::ToolBarRows *>();
            QVERIFY(rows);
            // Waits until the tools are laid out in more than one row.
            QTRY_VERIFY(rows->rows().size() > 1);
            QStringList hidden;
            for (const QToolBar *row : rows->rows()) {
                QVERIFY(row->width() <= rows->width());
                for (QAction *action : row->actions()) {
                    const QWidget *shown = row->widgetForAction(action);
                    // Any action other than a separator with no visible widget in its row counts
                    // as hidden.
                    if (!action->isSeparator() && !(shown && shown->isVisible()))
                        hidden.append(action->text());
                }
            }
            QVERIFY2(hidden.isEmpty(), qPrintable(language + QStringLiteral(": ") + hidden.join(QLatin1Char(','))));
            QVERIFY(m_dialog->width() <= m_dialog->screen()->availableGeometry().width());
            QVERIFY(TestSupport::saveScreenshot(m_dialog.get(), QStringLiteral("editors-frmDocumentation-opening-") + language));

            // At 300 wide some row must overflow into its extension button, found by the object
            // name QToolBar gives it.
            m_dialog->resize(300, m_dialog->height());
            QToolButton *more = nullptr;
            QTRY_VERIFY(more = [&]() -> QToolButton * {
                for (const QToolBar *row : rows->rows()) {
                    auto *button = row->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
                    if (button && button->isVisible() && button->menu() && !button->menu()->actions().isEmpty())
                        return button;
                }
                return nullptr;
            }());
            // The overflow menu must not end in a separator, every item needs text, and each box
            // item needs a label beside it with the same caption.
            const QList<QAction *> items = more->menu()->actions();
            QVERIFY(!items.last()->isSeparator());
            for (QAction *item : items) {
                if (item->isSeparator())
                    continue;
                QVERIFY(!item->text().isEmpty());
                if (qobject_cast<QWidgetAction *>(item)) {
                    const QList<QLabel *> captions = more->menu()->findChildren<QLabel *>();
                    QVERIFY2(std::any_of(captions.begin(), captions.end(),
                                         [&](const QLabel *caption) { return caption->text() == item->text(); }),
                             qPrintable(item->text()));
                }
            }
            // Popped up below the button for the screenshot, then hidden.
            more->menu()->popup(more->mapToGlobal(QPoint(0, more->height())));
            QTRY_VERIFY(more->menu()->isVisible());
            QVERIFY(TestSupport::saveScreenshot(more->menu(), QStringLiteral("editors-frmDocumentation-overflow-") + language));
            more->menu()->hide();
            // Dropped so the next language opens a new dialog.
            m_dialog.reset();
        }
    }

    // Through the engine and the installed dialogs: Cancel gives the caller's text back as it
    // was, OK the completed documentation.
    void engineTakesTheDocumentationBackOnlyOnOk()
    {
        // installDialogs makes the engine show frmDocumentation; whenModal types into it and
        // presses OK or Cancel once it appears.
        Olmeret::installDialogs();
        const QString original = QStringLiteral("<Documentation><Languages/></Documentation>");
        for (const bool confirm : {false, true}) {
            QString documentation = original;
            whenModal<frmDocumentation>(this, [confirm](frmDocumentation *dialog) {
                auto *box = dialog->findChild<QTextEdit *>(QStringLiteral("txtDocumentation"));
                QTest::keyClicks(box, QStringLiteral("typed"));
                dialog->findChild<QPushButton *>(confirm ? QStringLiteral("cmdOk") : QStringLiteral("cmdCancel"))->click();
            });
            // EditDocumentation returns whether OK was pressed.
            QCOMPARE(Olmeret::cEngine().EditDocumentation(documentation), confirm);
            if (!confirm) {
                // On Cancel the caller's string is as it was.
                QCOMPARE(documentation, original);
                continue;
            }
            // On OK it holds the merged documentation: two languages, with ENG marked default and
            // holding the typed text.
            const Xml::Node result = parse(documentation);
            QCOMPARE(result.selectNodes(QStringLiteral("Languages/Language")).length(), 2);
            QCOMPARE(plainOf(descriptionOf(result, QStringLiteral("ENG"))), QStringLiteral("typed"));
            QCOMPARE(markOf(result, QStringLiteral("ENG")), QStringLiteral("1"));
        }
        // The dialog runner is removed so later tests do not open dialogs through it.
        Olmeret::DialogRunner::install(nullptr);
    }

    void settingsWithoutLanguagesNeverFail()
    {
        // Settings with no languages: the text box is disabled, no error box shows, and OK still
        // ends as accepted.
        m_documentation = parse(QStringLiteral("<Documentation><Languages/></Documentation>"));
        m_dialog = std::make_unique<frmDocumentation>();
        m_dialog->setONodos(m_documentation);
        m_dialog->setOLanguages(parse(QStringLiteral("<Languages/>")));
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        QVERIFY(!text()->isEnabled());
        QCOMPARE(m_prompts->questions().size(), 0);
        child<QPushButton>("cmdOk")->click();
        QVERIFY(!m_dialog->Cancelado());
    }
};

QTEST_MAIN(frmDocumentationTest)
#include "frmDocumentationTest.moc"
