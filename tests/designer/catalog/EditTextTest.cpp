/*
 * Tests frmEditText, the dialog that edits a description held in several languages. setONodos
 * hands it the description element and setOLanguages the configured languages, and show() merges
 * the two into the description. Configured languages missing from the description are appended
 * with empty text. A default that is no longer configured loses its mark to the configured
 * default, and the combo lists the configured languages with a flag on the default. The static
 * Edit passes the dialog to the installed runner and reports whether it was confirmed; init and
 * cleanup clear that runner.
 */
#include "designer/catalog/frmEditText.h"
#include "designer/shell/AppTitle.h"
#include "platform/outside/AnsweringPrompts.h"
#include "settings/cSettings.h"
#include "tests/support/KeyboardReach.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempSystemFolder.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Halvane;

namespace {

// Finds a named descendant of type T, stopping the run with qFatal when it is missing.
template <class T>
T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// Parses a fixture and stops the run when it is not well-formed XML.
Xml::Node element(const QString &text)
{
    Xml::Document document;
    if (!document.loadXML(text))
        qFatal("fixture does not load: %s", qPrintable(text));
    return document.documentElement();
}

// The configured languages: (id, default) pairs.
Xml::Node configured(std::initializer_list<std::pair<const char *, const char *>> entries)
{
    QString text = QStringLiteral("<Languages>");
    // The CDATA sections keep quotes in language ids literal.
    for (const auto &[id, mark] : entries)
        text += QStringLiteral("<Language><LanguageId><![CDATA[%1]]></LanguageId><Default>%2</Default></Language>")
                    .arg(QString::fromUtf8(id), QString::fromUtf8(mark));
    return element(text + QStringLiteral("</Languages>"));
}

// A description of (id, default, text) languages.
Xml::Node description(std::initializer_list<std::tuple<const char *, const char *, const char *>> entries)
{
    QString text = QStringLiteral("<Description><Languages>");
    for (const auto &[id, mark, words] : entries)
        text += QStringLiteral("<Language><LanguageId><![CDATA[%1]]></LanguageId><Default>%2</Default>"
                               "<Description><![CDATA[%3]]></Description></Language>")
                    .arg(QString::fromUtf8(id), QString::fromUtf8(mark), QString::fromUtf8(words));
    return element(text + QStringLiteral("</Languages></Description>"));
}

// Each language of the description as "id:default:text".
QStringList languages(const Xml::Node &description)
{
    QStringList list;
    for (const Xml::Node &language : description.selectNodes(QStringLiteral("Languages/Language")))
        list.append(language.selectSingleNode(QStringLiteral("LanguageId")).text() + QLatin1Char(':')
                    + language.selectSingleNode(QStringLiteral("Default")).text() + QLatin1Char(':')
                    + language.selectSingleNode(QStringLiteral("Description")).text());
    return list;
}

// The combo's entries, "*" marking those that carry the flag picture.
QStringList entries(QComboBox *combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list.append(combo->itemText(i) + (combo->itemIcon(i).isNull() ? QString() : QStringLiteral("*")));
    return list;
}

} // namespace

class EditTextTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestSupport::TempSystemFolder> m_home;
    std::shared_ptr<Outside::AnsweringPrompts> m_prompts;

private slots:
    void init()
    {
        m_home = std::make_unique<TestSupport::TempSystemFolder>();
        m_prompts = std::make_shared<Outside::AnsweringPrompts>();
        Outside::Prompts::install(m_prompts);
        General::SetAppTitle(QStringLiteral("Halvane"));
        // Clears any runner, so show() in the tests below does not hand the dialog to a runner
        // from an earlier test.
        frmEditText::installRunner(nullptr);
    }

    void cleanup()
    {
        frmEditText::installRunner(nullptr);
        m_home.reset();
    }

    void loadingMergesTheConfiguredLanguages()
    {
        struct Case {
            const char *name;
            Xml::Node description;
            Xml::Node languages;
            QStringList after;
            QStringList combo;
            QString shown;
        };
        const QList<Case> cases = {
            {"a new description", description({}), configured({{"ES", "1"}, {"EN", "0"}}),
             {QStringLiteral("ES:1:"), QStringLiteral("EN:0:")}, {QStringLiteral("ES*"), QStringLiteral("EN")}, QString()},
            {"its default no longer configured", description({{"FR", "1", "Bonjour"}}),
             configured({{"ES", "1"}, {"EN", "0"}}),
             {QStringLiteral("FR:0:Bonjour"), QStringLiteral("ES:1:"), QStringLiteral("EN:0:")},
             {QStringLiteral("ES*"), QStringLiteral("EN")}, QString()},
            {"its own default still configured", description({{"EN", "1", "Hello"}}),
             configured({{"ES", "1"}, {"EN", "0"}}), {QStringLiteral("EN:1:Hello"), QStringLiteral("ES:0:")},
             {QStringLiteral("ES"), QStringLiteral("EN*")}, QStringLiteral("Hello")},
            {"ids holding quotes", description({{"O'Brien \"G\"", "1", "Dia duit"}}),
             configured({{"O'Brien \"G\"", "1"}}), {QStringLiteral("O'Brien \"G\":1:Dia duit")},
             {QStringLiteral("O'Brien \"G\"*")}, QStringLiteral("Dia duit")},
        };
        for (const Case &c : cases) {
            frmEditText dialog;
            dialog.setONodos(c.description);
            dialog.setOLanguages(c.languages);
            dialog.show();
            // The merge has already happened after show(), without OK being pressed.
            QVERIFY2(languages(dialog.oNodos()) == c.after, qPrintable(languages(dialog.oNodos()).join(u'|')));
            QVERIFY2(entries(child<QComboBox>(&dialog, "cmbDescriptionLanguages")) == c.combo, c.name);
            QVERIFY2(child<QPlainTextEdit>(&dialog, "txtText")->toPlainText() == c.shown, c.name);
            QVERIFY2(m_prompts->questions().isEmpty(), c.name);
            // A screenshot is saved for this one case only.
            if (QLatin1String(c.name) == QLatin1String("its own default still configured"))
                QVERIFY(TestSupport::saveScreenshot(&dialog, QStringLiteral("designer-frmEditText")));
        }
    }

    // A description too long to lay out is shown cut and read-only; OK keeps it whole.
    void aLongDescriptionIsShownCutAndKeptWhole()
    {
        // 1 << 20 is 1048576 characters, far more than the shown text; the test expects under
        // 20000 characters displayed in a read-only box.
        const QByteArray whole(1 << 20, 'w');
        frmEditText dialog;
        dialog.setONodos(description({{"EN", "1", whole.constData()}}));
        dialog.setOLanguages(configured({{"EN", "1"}}));
        dialog.show();
        const auto *text = child<QPlainTextEdit>(&dialog, "txtText");
        QVERIFY(text->isReadOnly());
        QVERIFY(text->toPlainText().size() < 20000);
        child<QPushButton>(&dialog, "cmdOk")->click();
        // OK must write back the stored text in full, not the cut text that was displayed.
        QVERIFY(languages(dialog.oNodos()) == QStringList(QStringLiteral("EN:1:") + QString::fromLatin1(whole)));
    }

    void typingSavesEachLanguageAndTheCallerKeepsItOnlyOnOk()
    {
        // Runs once cancelled and once confirmed; the runner is installed before Edit, which hands
        // it the dialog to drive.
        for (const bool confirm : {false, true}) {
            frmEditText::installRunner([confirm](frmEditText &dialog) {
                dialog.show();
                auto *text = child<QPlainTextEdit>(&dialog, "txtText");
                auto *combo = child<QComboBox>(&dialog, "cmbDescriptionLanguages");
                QTest::keyClicks(text, QStringLiteral("Hola"));
                // Switching languages saves the typed text under the language being left and loads
                // the new one's text: EN starts empty, and going back to ES shows Hola again.
                combo->setCurrentIndex(1);
                QCOMPARE(text->toPlainText(), QString());
                QTest::keyClicks(text, QStringLiteral("Hello"));
                combo->setCurrentIndex(0);
                QCOMPARE(text->toPlainText(), QStringLiteral("Hola"));
                if (confirm) {
                    // Enter outside the text box confirms.
                    combo->setFocus();
                    QTest::keyClick(combo, Qt::Key_Return);
                } else {
                    QTest::keyClick(text, Qt::Key_Escape);
                }
                // Both Enter from the combo and Escape from the text box must close the dialog.
                QVERIFY(!dialog.isVisible());
            });
            Xml::Node copy = description({});
            const bool accepted = frmEditText::Edit(copy, configured({{"ES", "1"}, {"EN", "0"}}));
            QCOMPARE(accepted, confirm);
            // Both runs expect the typed texts in copy, so only Edit's result tells the caller
            // whether to keep them.
            QCOMPARE(languages(copy), QStringList({QStringLiteral("ES:1:Hola"), QStringLiteral("EN:0:Hello")}));
        }
    }

    void setAsDefaultMovesTheMarkAndTheFlag()
    {
        frmEditText dialog;
        dialog.setONodos(description({{"ES", "1", "Hola"}, {"EN", "0", "Hello"}}));
        dialog.setOLanguages(configured({{"ES", "1"}, {"EN", "0"}}));
        dialog.show();
        auto *combo = child<QComboBox>(&dialog, "cmbDescriptionLanguages");
        combo->setCurrentIndex(1);
        // Moves the Default mark from ES to the selected EN and moves the flag with it.
        QTest::mouseClick(child<QPushButton>(&dialog, "cmdSetAsDefault"), Qt::LeftButton);
        QCOMPARE(languages(dialog.oNodos()), QStringList({QStringLiteral("ES:0:Hola"), QStringLiteral("EN:1:Hello")}));
        QCOMPARE(entries(combo), QStringList({QStringLiteral("ES"), QStringLiteral("EN*")}));
        // An empty text typed over one stores an empty text.
        auto *text = child<QPlainTextEdit>(&dialog, "txtText");
        text->selectAll();
        // Deleting all of EN's text and pressing OK stores an empty EN text instead of keeping
        // Hello.
        QTest::keyClick(text, Qt::Key_Delete);
        QTest::mouseClick(child<QPushButton>(&dialog, "cmdOk"), Qt::LeftButton);
        QVERIFY(!dialog.Cancelado());
        QCOMPARE(languages(dialog.oNodos()), QStringList({QStringLiteral("ES:0:Hola"), QStringLiteral("EN:1:")}));
    }

    void aBrokenDescriptionOrTemplateIsLoggedAndTheDialogOpens()
    {
        struct Case {
            const char *name;
            Xml::Node description;
            bool removeTemplate;
        };
        // A description with no Languages element, and a removed DocLanguage template, must both
        // leave the dialog open with no message box and the two configured languages in the combo.
        const QList<Case> cases = {
            {"no Languages", element(QStringLiteral("<Description/>")), false},
            {"no DocLanguage template", description({{"ES", "1", "Hola"}}), true},
        };
        for (const Case &c : cases) {
            // Deletes the template from this test's temporary folder only; init gives the next
            // test a fresh folder.
            if (c.removeTemplate)
                QVERIFY(QFile::remove(m_home->filePath(QStringLiteral("Templates/DocLanguage.xml"))));
            frmEditText dialog;
            dialog.setONodos(c.description);
            dialog.setOLanguages(configured({{"ES", "1"}, {"EN", "0"}}));
            dialog.show();
            QVERIFY2(dialog.isVisible(), c.name);
            QVERIFY2(m_prompts->questions().isEmpty(), c.name);
            QVERIFY2(entries(child<QComboBox>(&dialog, "cmbDescriptionLanguages")).size() == 2, c.name);
        }
    }

    // Without a mouse: Tab reaches every control, and no two captions share a mnemonic, in
    // either language.
    void theDialogIsUsedFromTheKeyboard_data() { TestSupport::addInterfaceLanguages(); }

    void theDialogIsUsedFromTheKeyboard()
    {
        QFETCH(QString, language);
        // Sets the interface language before the dialog is built, so its captions come in the
        // language of this data row.
        Ilbrand::cSettings().SetCurrentLanguage(language);
        frmEditText dialog;
        dialog.setONodos(description({}));
        dialog.setOLanguages(configured({{"ES", "1"}, {"EN", "0"}}));
        dialog.show();
        // Waits until the window is exposed before checking keyboard reach.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QStringList faults = TestSupport::keyboardFaults(&dialog);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void theTextsComeFromTheLanguageFile()
    {
        frmEditText dialog;
        dialog.setONodos(description({}));
        dialog.setOLanguages(configured({{"ES", "1"}}));
        dialog.show();
        // Title, label and tooltip come from the ENG language file in the temporary folder.
        QCOMPARE(dialog.windowTitle(), QStringLiteral(" Edit Description"));
        QCOMPARE(child<QLabel>(&dialog, "lblLanguage")->text(), QStringLiteral("Description &Languages"));
        QCOMPARE(child<QPushButton>(&dialog, "cmdSetAsDefault")->toolTip(), QStringLiteral("Set as default language"));
    }
};

// Builds main() for this Qt Test class; the .moc include serves the Q_OBJECT class declared in
// this .cpp.
QTEST_MAIN(EditTextTest)
#include "EditTextTest.moc"
