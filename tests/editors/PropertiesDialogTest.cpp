/*
 * Drives the properties dialog both directly and through the engine. open hands the dialog its
 * model, configured languages, catalog flag and template path, then calls Form_Load and
 * Form_Activate and shows it. The model is a cProperties loaded from text built by definition.
 * Prompts go to an AnsweringPrompts object installed for the whole life of each test. The tests
 * check which language opens and carries the flag icon, that each language keeps its own typed
 * description, the set-as-default button, catalog layout and trimming on OK, long texts shown cut,
 * where the window and list popup appear, localized labels, and that only OK writes back through
 * the engine.
 */
#include "EditorsTestSupport.h"

#include "editors/DialogRunner.h"
#include "editors/cEngine.h"
#include "editors/cProperties.h"
#include "editors/windows/Dialogs.h"
#include "editors/windows/frmProperties.h"
#include "platform/outside/AnsweringPrompts.h"
#include "settings/cSettings.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WhenModal.h"
#include "tests/support/WindowsMade.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <tuple>

namespace {

using namespace EditorsTests;
using Olmeret::cProperties;
using Olmeret::frmProperties;

// A null processServer leaves the ProcessServer element out entirely; an empty but non-null one
// writes it with empty content.
QString definition(const Table &languages, const QString &processServer = {})
{
    QString text = QStringLiteral("<Properties><Author><![CDATA[ann]]></Author><Category/><Comments/>"
                                  "<Description><Languages>");
    for (const auto &[id, mark] : entries(languages))
        text += QStringLiteral("<Language><LanguageId><![CDATA[%1]]></LanguageId><Default>%2</Default>"
                               "<Description><![CDATA[text of %1]]></Description></Language>")
                    .arg(id, mark);
    text += QStringLiteral("</Languages></Description>");
    if (!processServer.isNull())
        text += QStringLiteral("<ProcessServer><![CDATA[%1]]></ProcessServer>").arg(processServer);
    return text + QStringLiteral("</Properties>");
}

class PropertiesDialogTest : public EditorsTest {
protected:
    // Installed in the constructor and removed in the destructor, so prompts raised during the
    // test go to this object and none remain afterwards.
    PropertiesDialogTest() { Outside::Prompts::install(prompts); }
    ~PropertiesDialogTest() override { Outside::Prompts::install(nullptr); }

    std::shared_ptr<cProperties> model(const QString &text)
    {
        auto result = std::make_shared<cProperties>();
        result->SetPropertiesXML(parse(text));
        return result;
    }

    std::unique_ptr<frmProperties> open(const std::shared_ptr<cProperties> &properties, const Xml::Node &languages,
                                        bool catalog = false)
    {
        // The setters run first, then Form_Load and Form_Activate, then show. Waiting for the
        // window to be exposed lets later checks measure geometry and open popups.
        auto dialog = std::make_unique<frmProperties>();
        dialog->setOProperties(properties);
        dialog->setOLanguages(languages);
        dialog->setPCatalog(catalog);
        dialog->setSPathPatterns(templates());
        dialog->Form_Load();
        dialog->Form_Activate();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    template <typename W>
    static W *child(const QWidget *dialog, const char *name)
    {
        // A missing widget is recorded as a failure under its name, but null is still returned, so
        // the calling test goes on.
        W *widget = dialog->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static QComboBox *languages(const QWidget *dialog) { return child<QComboBox>(dialog, "cmbDescriptionLanguages"); }
    // The ids of the items that carry the flag.
    static QStringList flagged(const QWidget *dialog)
    {
        // A row counts as flagged when it has an icon; the result lists those rows' ids in list
        // order.
        QStringList result;
        for (int row = 0; row < languages(dialog)->count(); ++row)
            if (!languages(dialog)->itemIcon(row).isNull())
                result.append(languages(dialog)->itemText(row));
        return result;
    }
    static void chooseLanguage(const QWidget *dialog, const QString &id)
    {
        QComboBox *box = languages(dialog);
        // setCurrentIndex alone does not emit activated, so the signal is sent by hand to run the
        // dialog's language switch as a user choice would.
        box->setCurrentIndex(box->findText(id));
        Q_EMIT box->activated(box->currentIndex());
    }

    std::shared_ptr<Outside::AnsweringPrompts> prompts = std::make_shared<Outside::AnsweringPrompts>();
};

TEST_F(PropertiesDialogTest, OpensOnTheDefaultLanguageWithItsFlag)
{
    struct Case {
        const char *name;
        Table stored;
        Table configured;
        QString shown;
        QStringList flag;
        Entries merged;
    };
    // For each case the combo opens on the expected language, only the default carries the flag,
    // the text box shows that language's description, and the merged list has already been written
    // into the model.
    const std::vector<Case> cases{
        {"stored default configured", {{"A", "0"}, {"B", "1"}}, {{"A", "1"}, {"B", "0"}}, QStringLiteral("B"),
         {QStringLiteral("B")}, entries({{"A", "0"}, {"B", "1"}})},
        {"stored default no longer configured", {{"A", "0"}, {"X", "1"}}, {{"A", "1"}, {"B", "0"}},
         QStringLiteral("A"), {QStringLiteral("A")}, entries({{"A", "1"}, {"X", "0"}, {"B", "0"}})},
        {"nothing marked", {{"A", "0"}}, {{"A", "0"}, {"B", "1"}}, QStringLiteral("B"),
         {QStringLiteral("B")}, entries({{"A", "0"}, {"B", "1"}})},
        {"settings mark no default", {{"A", "0"}}, {{"A", "0"}, {"B", "0"}}, QStringLiteral("A"), {},
         entries({{"A", "0"}, {"B", "0"}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto properties = model(definition(c.stored));
        const auto dialog = open(properties, configuredLanguages(c.configured));
        EXPECT_EQ(languages(dialog.get())->currentText(), c.shown);
        EXPECT_EQ(flagged(dialog.get()), c.flag);
        EXPECT_EQ(child<QPlainTextEdit>(dialog.get(), "rtfDescription")->toPlainText(),
                  properties->GetDescriptionInLanguage(c.shown));
        EXPECT_EQ(entriesOf(properties->GetDescription().selectSingleNode(QStringLiteral("Languages"))), c.merged);
    }
}

TEST_F(PropertiesDialogTest, NoConfiguredLanguageLeavesNothingToDescribe)
{
    // With no configured language the list is empty and the description box is disabled, yet OK
    // still confirms.
    const auto dialog = open(model(definition({{"A", "1"}})), configuredLanguages({}));
    EXPECT_EQ(languages(dialog.get())->count(), 0);
    EXPECT_FALSE(child<QWidget>(dialog.get(), "rtfDescription")->isEnabled());
    QTest::mouseClick(child<QPushButton>(dialog.get(), "cmdOk"), Qt::LeftButton);
    EXPECT_FALSE(dialog->Cancelado());
}

TEST_F(PropertiesDialogTest, EachLanguageKeepsItsOwnTypedDescription)
{
    const auto properties = model(definition({{"A", "1"}, {"B", "0"}}));
    const auto dialog = open(properties, configuredLanguages({{"A", "1"}, {"B", "0"}}));
    auto *description = child<QPlainTextEdit>(dialog.get(), "rtfDescription");
    // Typing replaces A's text. Switching to B stores it and loads B's text, the appended text is
    // stored on the switch back, and each language keeps its own text in the model.
    description->selectAll();
    QTest::keyClicks(description, QStringLiteral("  first"));
    chooseLanguage(dialog.get(), QStringLiteral("B"));
    EXPECT_EQ(description->toPlainText(), QStringLiteral("text of B"));
    QTest::keyClick(description, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(description, QStringLiteral(" more"));
    chooseLanguage(dialog.get(), QStringLiteral("A"));
    EXPECT_EQ(description->toPlainText(), QStringLiteral("  first"));
    EXPECT_EQ(properties->GetDescriptionInLanguage(QStringLiteral("A")), QStringLiteral("  first"));
    EXPECT_EQ(properties->GetDescriptionInLanguage(QStringLiteral("B")), QStringLiteral("text of B more"));
}

TEST_F(PropertiesDialogTest, SetAsDefaultMarksExactlyTheChosenLanguage)
{
    const auto properties = model(definition({{"A", "1"}, {"B", "0"}, {"C", "0"}}));
    const auto dialog = open(properties, configuredLanguages({{"A", "1"}, {"B", "0"}, {"C", "0"}}));
    // After the button only C is marked 1 and A's earlier mark is cleared; the flag icon moves to
    // C as well.
    chooseLanguage(dialog.get(), QStringLiteral("C"));
    QTest::mouseClick(child<QToolButton>(dialog.get(), "cmdSetAsDefault"), Qt::LeftButton);
    EXPECT_EQ(entriesOf(properties->GetDescription().selectSingleNode(QStringLiteral("Languages"))),
              entries({{"A", "0"}, {"B", "0"}, {"C", "1"}}));
    EXPECT_EQ(flagged(dialog.get()), QStringList{QStringLiteral("C")});
    TestSupport::saveScreenshot(dialog.get(), QStringLiteral("frmProperties-job"));
}

TEST_F(PropertiesDialogTest, CatalogModeHidesTheProcessServerAndOkTrimsTheBoxes)
{
    const auto properties = model(definition({{"A", "1"}}, QStringLiteral(" server ")));
    const auto dialog = open(properties, configuredLanguages({{"A", "1"}}), true);
    // Pixel sizes are multiplied by 15 before comparison. In catalog mode the process server field
    // is disabled.
    EXPECT_EQ(dialog->height() * 15, 5055);
    EXPECT_EQ(child<QWidget>(dialog.get(), "PanelProperties")->height() * 15, 4275);
    EXPECT_EQ(child<QWidget>(dialog.get(), "cmdOk")->y() * 15, 4620);
    EXPECT_FALSE(child<QWidget>(dialog.get(), "txtProcessServer")->isEnabled());
    TestSupport::saveScreenshot(dialog.get(), QStringLiteral("frmProperties-catalog"));

    // Return in a line edit acts as OK: the dialog hides, is not cancelled, and author, category
    // and process server are stored without their surrounding blanks.
    child<QLineEdit>(dialog.get(), "txtAuthor")->setText(QStringLiteral("  bob  "));
    child<QLineEdit>(dialog.get(), "txtCategory")->setText(QStringLiteral(" tools"));
    QTest::keyClick(child<QLineEdit>(dialog.get(), "txtCategory"), Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->Cancelado());
    EXPECT_EQ(properties->GetAuthor(), QStringLiteral("bob"));
    EXPECT_EQ(properties->GetCategory(), QStringLiteral("tools"));
    EXPECT_EQ(properties->GetProcessServer(), QStringLiteral("server"));
}

// A text too long to lay out, in a box of many lines or a one-line field, is shown cut and
// read-only; OK keeps it whole.
TEST_F(PropertiesDialogTest, ALongTextIsShownCutAndKeptWhole)
{
    // 1 << 20 gives 1,048,576 characters. Each box must show a read-only text shorter than 20,000
    // characters that contains the full length as formatted by the current locale, and OK must
    // still leave the whole text in the model.
    const QString whole = QString(1 << 20, QLatin1Char('w'));
    const QString language = QStringLiteral("A");
    const struct {
        const char *box;
        const char *shown;
        std::function<void(cProperties &)> store;
        std::function<QString(const cProperties &)> stored;
    } cases[] = {
        {"rtfDescription", "plainText", [&](cProperties &p) { p.SetDescriptionInLanguage(language, whole); },
         [&](const cProperties &p) { return p.GetDescriptionInLanguage(language); }},
        {"rtfComments", "plainText", [&](cProperties &p) { p.SetComments(whole); },
         [](const cProperties &p) { return p.GetComments(); }},
        {"txtCategory", "text", [&](cProperties &p) { p.SetCategory(whole); },
         [](const cProperties &p) { return p.GetCategory(); }},
        {"txtAuthor", "text", [&](cProperties &p) { p.SetAuthor(whole); },
         [](const cProperties &p) { return p.GetAuthor(); }},
        {"txtProcessServer", "text", [&](cProperties &p) { p.SetProcessServer(whole); },
         [](const cProperties &p) { return p.GetProcessServer(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        const auto properties = model(definition({{"A", "1"}}));
        c.store(*properties);
        const auto dialog = open(properties, configuredLanguages({{"A", "1"}}));
        const auto *box = child<QWidget>(dialog.get(), c.box);
        // The shown text is read through the widget's Qt property: plainText for the many-line
        // boxes and text for the one-line fields.
        const QString shown = box->property(c.shown).toString();
        EXPECT_TRUE(box->property("readOnly").toBool());
        EXPECT_LT(shown.size(), 20000);
        EXPECT_TRUE(shown.contains(QLocale().toString(whole.size())));
        TestSupport::saveScreenshot(dialog.get(), QStringLiteral("frmProperties-long-") + QString::fromLatin1(c.box));
        QTest::mouseClick(child<QPushButton>(dialog.get(), "cmdOk"), Qt::LeftButton);
        EXPECT_TRUE(c.stored(*properties) == whole);
    }
}

TEST_F(PropertiesDialogTest, TheLanguageListOpensAtItsBoxTheFirstTime)
{
    // The dialog opens without an owner over the active window, made there before it shows.
    QWidget opener;
    // The opener is made the active window, and WindowsMade records where each window is created,
    // so the dialog's first position can be checked to lie inside the opener.
    opener.setGeometry(40, 30, 700, 520);
    opener.show();
    QApplication::setActiveWindow(&opener);
    const TestSupport::WindowsMade made;
    const auto dialog = open(model(definition({{"A", "1"}, {"B", "0"}})), configuredLanguages({{"A", "1"}, {"B", "0"}}));
    EXPECT_TRUE(opener.frameGeometry().contains(made.madeAt(dialog.get()).topLeft())) << made.madeAt(dialog.get()).x();
    QComboBox *box = languages(dialog.get());
    // The popup's window, widened by two pixels on each side, must touch the combo's global
    // rectangle, and the dialog frame must contain the whole combo.
    box->showPopup();
    const QRect popup = box->view()->window()->geometry();
    const QRect shown(box->mapToGlobal(QPoint()), box->size());
    box->hidePopup();
    EXPECT_TRUE(popup.adjusted(-2, -2, 2, 2).intersects(shown));
    EXPECT_TRUE(dialog->frameGeometry().contains(shown));
}

TEST_F(PropertiesDialogTest, TextsComeFromTheCurrentLanguage)
{
    for (const auto &[language, caption, author] :
         std::vector<std::tuple<const char *, QString, QString>>{
             {"ENG", QStringLiteral(" General Properties"), QStringLiteral("A&uthor")},
             {"ESP", QStringLiteral(" Propiedades generales"), QStringLiteral("A&utor")}}) {
        // The current language setting picks the caption and label texts, accelerator marks
        // included.
        Ilbrand::cSettings().SetCurrentLanguage(QString::fromLatin1(language));
        const auto dialog = open(model(definition({{"A", "1"}})), configuredLanguages({{"A", "1"}}));
        EXPECT_EQ(dialog->windowTitle(), caption);
        EXPECT_EQ(child<QLabel>(dialog.get(), "lblAuthor")->text(), author);
        // Each label strip ends above its field, whose whole frame shows, and holds its text.
        for (const QLabel *strip : dialog->findChildren<QLabel *>()) {
            EXPECT_LE(strip->geometry().bottom(), strip->buddy()->geometry().top() - 1) << strip->objectName().toStdString();
            EXPECT_GE(strip->height(), strip->fontMetrics().height()) << strip->objectName().toStdString();
        }
        TestSupport::saveScreenshot(dialog.get(), QStringLiteral("frmProperties-") + QString::fromLatin1(language));
    }
}

// Through the engine: Cancel, Escape and closing return false with the text untouched, also after
// typing; OK returns the edited element.
TEST_F(PropertiesDialogTest, TheEngineKeepsTheTextUnlessConfirmed)
{
    // Installs the real dialogs, so EditProperties opens frmProperties. whenModal runs the given
    // steps once the dialog is modal, typing into the description before ending it.
    Olmeret::installDialogs();
    const QString original = definition({{"ENG", "1"}});
    QObject drives;
    const auto endBy = [&drives](std::function<void(QWidget *)> end) {
        whenModal<frmProperties>(&drives, [end](frmProperties *dialog) {
            QTest::keyClicks(child<QPlainTextEdit>(dialog, "rtfDescription"), QStringLiteral("typed"));
            end(dialog);
        });
    };
    const std::vector<std::pair<const char *, std::function<void(QWidget *)>>> ends{
        {"Cancel", [](QWidget *d) { QTest::mouseClick(child<QPushButton>(d, "cmdCancel"), Qt::LeftButton); }},
        {"Escape", [](QWidget *d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"close", [](QWidget *d) { d->close(); }},
    };
    // Cancel, Escape and closing the window each make the engine return false with the text
    // unchanged, even though text was typed first.
    for (const auto &[name, end] : ends) {
        QString text = original;
        endBy(end);
        EXPECT_FALSE(Olmeret::cEngine().EditProperties(text)) << name;
        EXPECT_EQ(text, original) << name;
    }
    QString text = original;
    endBy([](QWidget *d) { QTest::mouseClick(child<QPushButton>(d, "cmdOk"), Qt::LeftButton); });
    EXPECT_TRUE(Olmeret::cEngine().EditProperties(text));
    // The typed text goes in at the caret, which may sit before or after the existing text, so
    // either order is accepted.
    EXPECT_TRUE(text.contains(QStringLiteral("typedtext of ENG")) || text.contains(QStringLiteral("text of ENGtyped")))
        << text.toStdString();
    // Removes the installed dialogs so later tests start without them.
    Olmeret::DialogRunner::install(nullptr);
}

} // namespace
