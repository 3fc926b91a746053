/*
 * Drives the language-list dialog through its widgets and checks each scenario four ways at once:
 * the element returned by Languages(), the tree rows with their default marking, the message boxes
 * recorded by the answering prompt object, and whether the dialog ended open, accepted or
 * cancelled. The free helpers build the <Languages> input text and flatten the returned element
 * back to "id:default" pairs. The class helpers find the tree, click named buttons, press keys on
 * the tree and queue a reply for the next input dialog. Replies, both to message boxes and to
 * input dialogs, are queued before the click or key that raises them. Every scenario builds a
 * fresh document and dialog through open().
 */
#include "designer/catalog/frmLanguageDoc.h"
#include "designer/shell/AppTitle.h"
#include "designer/shell/frmInputDialog.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/xml/Dom.h"
#include "settings/cSettings.h"
#include "tests/support/KeyboardReach.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempSystemFolder.h"
#include "tests/support/WhenModal.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

using namespace Halvane;
using Outside::AnsweringPrompts;

namespace {

// An empty list gives a root with no children. The fragments are joined unchanged, so a case can
// pass a malformed Language, such as one lacking Default.
QString languagesXml(const QStringList &entries)
{
    QString xml = QStringLiteral("<Languages>");
    for (const QString &entry : entries)
        xml += entry;
    return xml + QStringLiteral("</Languages>");
}

// The identifier goes into a CDATA section, so quotes and angle brackets reach the parser
// unescaped. The default flag is pasted as raw text, which lets a case pass a non-number such as
// "yes".
QString language(const QString &id, const QString &isDefault)
{
    return QStringLiteral("<Language><LanguageId><![CDATA[%1]]></LanguageId><Default>%2</Default></Language>")
        .arg(id, isDefault);
}

// The languages as "id:default" in document order.
QString summary(const Xml::Node &languages)
{
    QStringList parts;
    for (const Xml::Node &child : languages.childNodes()) {
        const Xml::Node id = child.selectSingleNode(QStringLiteral("LanguageId"));
        const Xml::Node isDefault = child.selectSingleNode(QStringLiteral("Default"));
        // A missing child reads as "?", so a Language without Default gives "X:?" instead of
        // failing the lookup.
        parts.append((id ? id.text() : QStringLiteral("?")) + QLatin1Char(':')
                     + (isDefault ? isDefault.text() : QStringLiteral("?")));
    }
    // Pairs are joined with commas in child order, e.g. "ENG:1,ESP:0", which is the form each
    // case's stored field is written in.
    return parts.join(QLatin1Char(','));
}

} // namespace

class LanguageDocTest : public QObject {
    Q_OBJECT

private:
    // Each slot gets its own temporary system folder; cleanup drops it after the dialog and
    // document are gone.
    std::unique_ptr<TestSupport::TempSystemFolder> m_home;
    // Installed as the process-wide prompt handler in init. It records each question asked and
    // answers with whatever answerMsgBox queued.
    std::shared_ptr<AnsweringPrompts> m_prompts;
    // The dialog is given this document's root element, and cleanup destroys the dialog before
    // this document.
    std::unique_ptr<Xml::Document> m_document;
    std::unique_ptr<frmLanguageDoc> m_dialog;

    // Looked up by object name on every call, so it always refers to the tree of the dialog opened
    // last.
    QTreeWidget *tree() const { return m_dialog->findChild<QTreeWidget *>(QStringLiteral("TreeLanguages")); }
    void click(const char *name) const
    {
        QTest::mouseClick(m_dialog->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
    }
    void key(Qt::Key pressed) const
    {
        // The tree is focused first so the key arrives as it would from a user working in the
        // list.
        tree()->setFocus();
        QTest::keyClick(tree(), pressed);
    }
    void select(const QString &text) const
    {
        // Without MatchRecursive only top-level rows are searched, on column 0. A miss fails
        // through QVERIFY2, which returns only from this helper, so the calling case goes on with
        // the previous selection.
        const QList<QTreeWidgetItem *> found = tree()->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY2(!found.isEmpty(), qPrintable(text));
        tree()->setCurrentItem(found.first());
    }
    // The next input dialog gets the text and is confirmed (or cancelled when there is none).
    void typeNewLanguage(const std::optional<QString> &id)
    {
        // Registered ahead of the action that opens the input dialog; the handler then works on
        // that dialog.
        whenModal<frmInputDialog>(this, [id](frmInputDialog *input) {
            if (!id) {
                // With no text the dialog is dismissed by Escape, i.e. cancelled, so the dialog
                // under test adds nothing.
                QTest::keyClick(input, Qt::Key_Escape);
                return;
            }
            // keyClicks appends to whatever the field already holds.
            QTest::keyClicks(input->findChild<QLineEdit *>(QStringLiteral("txtTexto")), *id);
            QTest::mouseClick(input->findChild<QPushButton *>(QStringLiteral("cmdOk")), Qt::LeftButton);
        });
    }
    void open(const QStringList &entries)
    {
        // Each call replaces the previous document and dialog, so the cases in one slot never
        // share state.
        m_document = std::make_unique<Xml::Document>();
        QVERIFY(m_document->loadXML(languagesXml(entries)));
        m_dialog = std::make_unique<frmLanguageDoc>();
        m_dialog->setLanguages(m_document->documentElement());
        m_dialog->show();
    }
    // The nodes as shown: text, then "*" for the bold default with its picture.
    QStringList nodes() const
    {
        QStringList shown;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *node = tree()->topLevelItem(i);
            const bool marked = node->font(0).bold();
            // Bold and icon must go together. On a mismatch the whole list is replaced by one
            // message, so the comparison fails and names the row.
            if (marked != !node->icon(0).isNull())
                return {QStringLiteral("bold and picture disagree at ") + node->text(0)};
            // The default row gets a trailing "*", e.g. "ENG*", so a single string compare checks
            // both the text and the marking.
            shown.append(node->text(0) + (marked ? QStringLiteral("*") : QString()));
        }
        return shown;
    }
    QStringList prompts() const
    {
        QStringList asked;
        // Questions come back in the order they were asked, matching the order of each case's
        // asked list.
        for (const auto &question : m_prompts->questions())
            asked.append(question.prompt);
        return asked;
    }

private slots:
    void init()
    {
        // A fresh prompt object per slot means questions queued or recorded in one slot never
        // reach the next.
        m_home = std::make_unique<TestSupport::TempSystemFolder>();
        m_prompts = std::make_shared<AnsweringPrompts>();
        Outside::Prompts::install(m_prompts);
        General::SetAppTitle(QStringLiteral("Halvane"));
    }

    void cleanup()
    {
        // The dialog is destroyed before the document whose element it holds, then the temporary
        // folder.
        m_dialog.reset();
        m_document.reset();
        m_home.reset();
    }

    void editsFollowTheRules()
    {
        // Expected texts are the English ones; deleteAsk gets the identifier through arg, e.g. "Do
        // you want to delete the language 'ENG' ?".
        const QString mustRemain = QStringLiteral("At least one description language must remain.");
        const QString noDefault = QStringLiteral("Choose the default description language first.");
        const QString deleteAsk = QStringLiteral("Do you want to delete the language '%1' ?");
        struct Case {
            const char *name;
            QStringList languages;
            std::function<void()> steps;
            QString stored;        // the edited copy
            QStringList shown;     // the tree
            QStringList asked;     // the boxes
            QString end;           // "open", "accepted" or "cancelled"
        };
        const QList<Case> cases = {
            {"the last language cannot be deleted",
             {language(QStringLiteral("ENG"), QStringLiteral("1"))},
             [&] {
                 // Delete on the sole language only warns with mustRemain; no confirmation is
                 // asked, so no answer is queued.
                 select(QStringLiteral("ENG"));
                 key(Qt::Key_Delete);
             },
             QStringLiteral("ENG:1"), {QStringLiteral("ENG*")}, {mustRemain}, QStringLiteral("open")},
            {"deleting the default leaves none until another is set",
             {language(QStringLiteral("ENG"), QStringLiteral("1")), language(QStringLiteral("ESP"), QStringLiteral("0"))},
             [&] {
                 select(QStringLiteral("ENG"));
                 // Queued before the click that raises the confirmation; Yes removes ENG, which
                 // leaves no default.
                 m_prompts->answerMsgBox(Outside::vbYes);
                 click("cmdDelete");
                 // OK without a default raises noDefault and keeps the dialog open, as the next
                 // check proves.
                 click("cmdOk");
                 QVERIFY(m_dialog->isVisible());
                 select(QStringLiteral("ESP"));
                 // Return on the selected row makes it the default, after which OK closes the
                 // dialog as accepted.
                 key(Qt::Key_Return);
                 QVERIFY(m_dialog->isVisible());
                 click("cmdOk");
             },
             QStringLiteral("ESP:1"), {QStringLiteral("ESP*")}, {deleteAsk.arg(QStringLiteral("ENG")), noDefault}, QStringLiteral("accepted")},
            {"answering No keeps the language",
             {language(QStringLiteral("ENG"), QStringLiteral("1")), language(QStringLiteral("ESP"), QStringLiteral("0"))},
             [&] {
                 select(QStringLiteral("ESP"));
                 // Answering No to the confirmation that the Delete key raises leaves both the
                 // stored copy and the tree untouched.
                 m_prompts->answerMsgBox(Outside::vbNo);
                 key(Qt::Key_Delete);
             },
             QStringLiteral("ENG:1,ESP:0"), {QStringLiteral("ENG*"), QStringLiteral("ESP")},
             {deleteAsk.arg(QStringLiteral("ESP"))}, QStringLiteral("open")},
            {"an identifier in another case is not added",
             {language(QStringLiteral("EN"), QStringLiteral("1"))},
             [&] {
                 // "en" matches the existing "EN" regardless of case, so nothing is added and no
                 // box is shown.
                 typeNewLanguage(QStringLiteral("en"));
                 click("cmdNew");
             },
             QStringLiteral("EN:1"), {QStringLiteral("EN*")}, {}, QStringLiteral("open")},
            {"a new identifier is kept as typed",
             {language(QStringLiteral("ENG"), QStringLiteral("1"))},
             [&] {
                 typeNewLanguage(QStringLiteral("fr"));
                 // Insert opens the input dialog like cmdNew. The second dialog is cancelled, so
                 // only "fr" is added, with Default 0 and in its typed case.
                 key(Qt::Key_Insert);
                 typeNewLanguage(std::nullopt);
                 click("cmdNew");
                 click("cmdOk");
             },
             QStringLiteral("ENG:1,fr:0"), {QStringLiteral("ENG*"), QStringLiteral("fr")}, {}, QStringLiteral("accepted")},
            {"the default made the default again stays the only one",
             {language(QStringLiteral("ENG"), QStringLiteral("1")), language(QStringLiteral("ESP"), QStringLiteral("0"))},
             [&] {
                 select(QStringLiteral("ENG"));
                 // The double-click is aimed at the centre of the current row's rectangle in
                 // viewport coordinates.
                 const QRect row = tree()->visualItemRect(tree()->currentItem());
                 QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, {}, row.center());
                 click("cmdSetAsDefault");
             },
             QStringLiteral("ENG:1,ESP:0"), {QStringLiteral("ENG*"), QStringLiteral("ESP")}, {}, QStringLiteral("open")},
            {"identifiers with quotes are found like any other",
             {language(QStringLiteral("ENG"), QStringLiteral("1")), language(QStringLiteral("l'it\"a"), QStringLiteral("0")),
              language(QStringLiteral("o'c"), QStringLiteral("0"))},
             [&] {
                 // The identifiers hold both quote kinds and are still selected, made default and
                 // deleted like plain ones; ENG loses the default to l'it"a.
                 select(QStringLiteral("l'it\"a"));
                 click("cmdSetAsDefault");
                 select(QStringLiteral("o'c"));
                 m_prompts->answerMsgBox(Outside::vbYes);
                 click("cmdDelete");
                 click("cmdOk");
             },
             QStringLiteral("ENG:0,l'it\"a:1"), {QStringLiteral("ENG"), QStringLiteral("l'it\"a*")},
             {deleteAsk.arg(QStringLiteral("o'c"))}, QStringLiteral("accepted")},
            {"a language without Default ends the filling",
             {language(QStringLiteral("ENG"), QStringLiteral("1")),
              QStringLiteral("<Language><LanguageId>X</LanguageId></Language>"),
              language(QStringLiteral("ESP"), QStringLiteral("0"))},
             [] {}, QStringLiteral("ENG:1,X:?,ESP:0"), {QStringLiteral("ENG*")}, {}, QStringLiteral("open")},
            {"a Default that is no number ends the filling",
             {language(QStringLiteral("ENG"), QStringLiteral("yes")), language(QStringLiteral("ESP"), QStringLiteral("0"))},
             [] {}, QStringLiteral("ENG:yes,ESP:0"), {}, {}, QStringLiteral("open")},
            {"identifiers differing only in case end the filling",
             {language(QStringLiteral("ENG"), QStringLiteral("0")), language(QStringLiteral("eng"), QStringLiteral("1"))},
             [] {}, QStringLiteral("ENG:0,eng:1"), {QStringLiteral("ENG")}, {}, QStringLiteral("open")},
            {"Escape cancels",
             {language(QStringLiteral("ENG"), QStringLiteral("1")), language(QStringLiteral("ESP"), QStringLiteral("0"))},
             [&] {
                 select(QStringLiteral("ESP"));
                 click("cmdSetAsDefault");
                 // The stored element still shows the new default after Escape, so only
                 // Cancelado() tells a cancel apart from an accept.
                 QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
             },
             QStringLiteral("ENG:0,ESP:1"), {QStringLiteral("ENG"), QStringLiteral("ESP*")}, {}, QStringLiteral("cancelled")},
        };
        for (const Case &c : cases) {
            // Cleared per case so that each case's expected prompts list counts only its own
            // boxes.
            m_prompts->clear();
            open(c.languages);
            c.steps();
            QVERIFY2(summary(m_dialog->Languages()) == c.stored, qPrintable(QLatin1String(c.name) + QStringLiteral(": ")
                                                                            + summary(m_dialog->Languages())));
            QVERIFY2(nodes() == c.shown, qPrintable(QLatin1String(c.name) + QStringLiteral(": ") + nodes().join(u',')));
            QVERIFY2(prompts() == c.asked, qPrintable(QLatin1String(c.name) + QStringLiteral(": ") + prompts().join(u'|')));
            // A visible dialog counts as open; otherwise Cancelado() chooses between cancelled and
            // accepted.
            const QString end = m_dialog->isVisible() ? QStringLiteral("open")
                : m_dialog->Cancelado()              ? QStringLiteral("cancelled")
                                                     : QStringLiteral("accepted");
            QVERIFY2(end == c.end, qPrintable(QLatin1String(c.name) + QStringLiteral(": ") + end));
        }
    }

    void addedLanguagesHoldTheIdentifierAsCdata()
    {
        open({language(QStringLiteral("ENG"), QStringLiteral("1"))});
        typeNewLanguage(QStringLiteral("pt <br>"));
        click("cmdNew");
        // The new language is appended as the last child of the element the dialog returns.
        const Xml::Node added = m_dialog->Languages().lastChild();
        QCOMPARE(added.xml(), QStringLiteral("<Language><LanguageId><![CDATA[pt <br>]]></LanguageId><Default>0</Default></Language>"));
        // The second row's UserRole data carries the identifier upper-cased, "pt <br>" becoming
        // "PT <BR>".
        QCOMPARE(tree()->topLevelItem(1)->data(0, Qt::UserRole).toString(), QStringLiteral("PT <BR>"));
        // ExistLanguage ignores case for the new and the original identifiers alike, but matches
        // whole identifiers only, as the "pt" check shows.
        QVERIFY(m_dialog->ExistLanguage(QStringLiteral("Pt <Br>")));
        QVERIFY(m_dialog->ExistLanguage(QStringLiteral("eng")));
        QVERIFY(!m_dialog->ExistLanguage(QStringLiteral("pt")));
    }

    // Without a mouse: Tab reaches every control, and no two captions share a mnemonic, in
    // either language.
    void theDialogIsUsedFromTheKeyboard_data() { TestSupport::addInterfaceLanguages(); }

    void theDialogIsUsedFromTheKeyboard()
    {
        {
            // The row's language, in a scope of its own beside the entries' helper of that name.
            QFETCH(QString, language);
            // Sets the interface language for this data row before the dialog is built, so the
            // captions checked come from it.
            Ilbrand::cSettings().SetCurrentLanguage(language);
        }
        open({language(QStringLiteral("ENG"), QStringLiteral("1")), language(QStringLiteral("ESP"), QStringLiteral("0"))});
        select(QStringLiteral("ESP"));
        // An empty list of faults means every control was reached by Tab and no two captions share
        // a mnemonic.
        const QStringList faults = TestSupport::keyboardFaults(m_dialog.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void textsComeFromTheLanguageFile()
    {
        struct Case {
            QString language;
            QString title;
            QString ok;
            QString newTip;
        };
        // ESP reads its texts from a language file. XYZ has none and falls back to built-in
        // English, whose Ok caption carries no mnemonic. Each title starts with a space.
        for (const Case &c : {Case{QStringLiteral("ESP"), QStringLiteral(" Idiomas de la documentación"),
                                   QStringLiteral("&Aceptar"), QStringLiteral("Nuevo idioma (Insert)")},
                              Case{QStringLiteral("XYZ"), QStringLiteral(" Documentation Languages"), QStringLiteral("Ok"),
                                   QStringLiteral("New language (Insert)")}}) {
            Ilbrand::cSettings().SetCurrentLanguage(c.language);
            open({language(QStringLiteral("ENG"), QStringLiteral("1")), language(QStringLiteral("ESP"), QStringLiteral("0"))});
            QCOMPARE(m_dialog->windowTitle(), c.title);
            QCOMPARE(m_dialog->findChild<QPushButton *>(QStringLiteral("cmdOk"))->text(), c.ok);
            QCOMPARE(m_dialog->findChild<QPushButton *>(QStringLiteral("cmdNew"))->toolTip(), c.newTip);
        }
        // Without a language file the messages are empty: the box shows what the code adds.
        select(QStringLiteral("ESP"));
        // The loop left XYZ current. No keeps ESP, so only the prompt text matters, and it holds
        // nothing but the quoted identifier.
        m_prompts->answerMsgBox(Outside::vbNo);
        click("cmdDelete");
        QCOMPARE(prompts(), QStringList{QStringLiteral(" 'ESP' ?")});
        // Reopened in English with ESP selected, so the saved screenshot shows the usual texts and
        // a chosen row.
        Ilbrand::cSettings().SetCurrentLanguage(QStringLiteral("ENG"));
        open({language(QStringLiteral("ENG"), QStringLiteral("1")), language(QStringLiteral("ESP"), QStringLiteral("0"))});
        select(QStringLiteral("ESP"));
        QVERIFY(TestSupport::saveScreenshot(m_dialog.get(), QStringLiteral("designer-frmLanguageDoc")));
    }
};

QTEST_MAIN(LanguageDocTest)
#include "LanguageDocTest.moc"
