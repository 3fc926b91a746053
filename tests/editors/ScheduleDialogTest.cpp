/*
 * Drives frmSchedule, the dialog over a cScheduler definition, through real clicks on widgets
 * found by object name. It checks what OK writes back and which controls each option enables. It
 * also checks the refusals shown through AnsweringPrompts, the texts of each language, keyboard
 * reach and the path through cEngine::EditSchedule. The fixture installs the prompt recorder for
 * as long as it lives, so message boxes are answered from a queue and do not block. Every dialog
 * is opened by open(), which sets the definition, runs Form_Load and Form_Activate, and then shows
 * the window.
 */
#include "EditorsTestSupport.h"

#include "editors/DialogRunner.h"
#include "editors/cEngine.h"
#include "editors/cScheduler.h"
#include "editors/windows/Dialogs.h"
#include "editors/windows/frmSchedule.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/widgets/WindowTexts.h"
#include "settings/cSettings.h"
#include "tests/support/KeyboardReach.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WhenModal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace {

using namespace EditorsTests;
using Olmeret::cScheduler;
using Olmeret::frmSchedule;

class ScheduleDialogTest : public EditorsTest {
protected:
    // Installing the recorder makes every message box the dialog raises get recorded and answered
    // from the queue. The destructor removes it so that later tests do not share it.
    ScheduleDialogTest() { Outside::Prompts::install(prompts); }
    ~ScheduleDialogTest() override { Outside::Prompts::install(nullptr); }

    // A definition from the template, set up by `setUp`.
    std::shared_ptr<cScheduler> schedule(const std::function<void(cScheduler &)> &setUp = {})
    {
        auto result = std::make_shared<cScheduler>();
        result->Create(templates());
        // A fixed start lets the tests compare exact dates that the dialog shows or writes back.
        result->SetStartDateTime(QStringLiteral("2026-03-04 05:06:07"));
        if (setUp)
            setUp(*result);
        return result;
    }

    // The dialog on the definition, loaded, filled and shown.
    std::unique_ptr<frmSchedule> open(const std::shared_ptr<cScheduler> &definition)
    {
        auto dialog = std::make_unique<frmSchedule>();
        dialog->setOSchedule(definition);
        // The calls follow the order a shown form would see: definition first, then load and
        // activate, then show. The tests then read controls already filled from the definition.
        dialog->Form_Load();
        dialog->Form_Activate();
        dialog->show();
        // Waiting for exposure ensures that the mouse clicks land on a mapped window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    template <typename W>
    static W *child(const QWidget *dialog, const char *name)
    {
        W *widget = dialog->findChild<W *>(QString::fromLatin1(name));
        // EXPECT is used and not ASSERT, because gtest's ASSERT macros can only be used in
        // functions that return void.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Clicks near the left edge, where check boxes and options have their mark.
    static void click(const QWidget *dialog, const char *name)
    {
        QAbstractButton *button = child<QAbstractButton>(dialog, name);
        // For example, a button 20 pixels high is clicked at (6, 10), the middle of its indicator
        // column.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    static void setValue(const QWidget *dialog, const char *name, int value)
    {
        child<QSpinBox>(dialog, name)->setValue(value);
    }
    // Chooses the item whose data is `value`.
    static void choose(const QWidget *dialog, const char *name, int value)
    {
        auto *box = child<QComboBox>(dialog, name);
        // findData returns -1 when no item carries the value, and that index clears the selection.
        box->setCurrentIndex(box->findData(value));
    }
    static bool enabled(const QWidget *dialog, const char *name)
    {
        return child<QWidget>(dialog, name)->isEnabled();
    }

    // The recorder is shared because both the installed global and the tests need it, for clear,
    // answerMsgBox and questions.
    std::shared_ptr<Outside::AnsweringPrompts> prompts = std::make_shared<Outside::AnsweringPrompts>();
};

// What the stored definition holds after OK, as far as the case chose.
struct Stored {
    // Plain strings let a single comparison cover the details of each kind of recurrence.
    QString type;
    QString recurrence;
    QString detail;
    QString end;
};

Stored storedOf(const cScheduler &s)
{
    Stored result{s.GetScheduleType(), s.GetRecurrenceType(), {}, s.GetRecurrenceEndType()};
    const QString kind = result.recurrence;
    // The detail formats are: seconds and minutes give the count. Weekly gives every/days, where
    // days are joined by '|'. Monthly gives type/date or ordinal|day/every. Yearly DAY gives
    // day|month|every, and PERIODE gives ordinal|day|month.
    if (kind == QLatin1String("SECONDS"))
        result.detail = QString::number(s.GetRecurrenceSecondsEvery());
    else if (kind == QLatin1String("MINUTES"))
        result.detail = QString::number(s.GetRecurrenceMinutesEvery());
    else if (kind == QLatin1String("WEEKDLY"))
        result.detail = QStringLiteral("%1/%2").arg(s.GetRecurrenceWeeklyEvery()).arg(
            s.GetRecurrenceWeeklyAllDays(QStringLiteral("|")));
    else if (kind == QLatin1String("MONTHLY"))
        result.detail = s.GetRecurrenceMonthlyType() + QLatin1Char('/')
                        + (s.GetRecurrenceMonthlyType() == QLatin1String("DAY")
                               ? QString::number(s.GetRecurrenceMonthlyDateOfMonth())
                               : s.GetRecurrenceMonthlyPeriodeOfMonth(QStringLiteral("|")))
                        + QLatin1Char('/') + QString::number(s.GetRecurrenceMonthlyEvery());
    else if (kind == QLatin1String("YEARLY"))
        result.detail = s.GetRecurrenceYearlyType() + QLatin1Char('/')
                        + (s.GetRecurrenceYearlyType() == QLatin1String("DAY")
                               ? QStringLiteral("%1|%2|%3")
                                     .arg(s.GetRecurrenceYearlyDay())
                                     .arg(s.GetRecurrenceYearlyMonth())
                                     .arg(s.GetRecurrenceYearlyEvery())
                               : s.GetRecurrenceYearlyPeriodeOfYear(QStringLiteral("|")));
    // Only the two end kinds that carry a value get it appended, for example "AFTEROCURRENCE/12".
    if (result.end == QLatin1String("AFTEROCURRENCE"))
        result.end += QLatin1Char('/') + QString::number(s.GetRecurrenceEndAfterValue());
    else if (result.end == QLatin1String("ENDDATE"))
        result.end += QLatin1Char('/') + s.GetRecurrenceEndDate();
    return result;
}

TEST_F(ScheduleDialogTest, OkWritesWhatTheUserChoseAndTheDialogShowsItAgain)
{
    struct Case {
        const char *name;
        std::function<void(QWidget *)> edit;
        Stored expected;
    };
    const std::vector<Case> cases{
        {"single",
         [](QWidget *) {},
         {QStringLiteral("SINGLE"), QStringLiteral("SECONDS"), QStringLiteral("1"), QStringLiteral("NOEND")}},
        {"every 45 seconds",
         [](QWidget *d) {
             click(d, "chkEnabledSchedule");
             setValue(d, "pvEverySeconds", 45);
         },
         {QStringLiteral("RECURRENCE"), QStringLiteral("SECONDS"), QStringLiteral("45"), QStringLiteral("NOEND")}},
        {"weekly with days",
         [](QWidget *d) {
             click(d, "chkEnabledSchedule");
             click(d, "optOccurs4");
             setValue(d, "pvEveryWeekly", 2);
             // The clicks go Sunday, Wednesday, Monday, but the detail "2/2|4|1" lists Monday 2,
             // Wednesday 4 and Sunday 1. The stored order is therefore not the click order.
             click(d, "chkSunday");
             click(d, "chkWednesday");
             click(d, "chkMonday");
         },
         {QStringLiteral("RECURRENCE"), QStringLiteral("WEEKDLY"), QStringLiteral("2/2|4|1"), QStringLiteral("NOEND")}},
        {"monthly on a day",
         [](QWidget *d) {
             click(d, "chkEnabledSchedule");
             click(d, "optOccurs5");
             setValue(d, "pvDaysEvery", 31);
             setValue(d, "pvMonthsEvery", 3);
         },
         {QStringLiteral("RECURRENCE"), QStringLiteral("MONTHLY"), QStringLiteral("DAY/31/3"), QStringLiteral("NOEND")}},
        {"monthly on a week day",
         [](QWidget *d) {
             click(d, "chkEnabledSchedule");
             click(d, "optOccurs5");
             click(d, "optMonthly1");
             setValue(d, "pvDayOrdinal", 3);
             // Worked example: ordinal 3 with day data 6, every 2 months, is read back as
             // "PERIODE/3|6/2".
             choose(d, "cmbDays", 6);
             setValue(d, "pvMonthOrdEvery", 2);
         },
         {QStringLiteral("RECURRENCE"), QStringLiteral("MONTHLY"), QStringLiteral("PERIODE/3|6/2"),
          QStringLiteral("NOEND")}},
        {"yearly on a day, ending after occurrences",
         [](QWidget *d) {
             click(d, "chkEnabledSchedule");
             click(d, "optOccurs6");
             click(d, "optYearly1");
             // Month data 11, day 30 and every 4 years are read back as "DAY/30|11|4".
             choose(d, "cmbMonthYearly1", 11);
             setValue(d, "pvDayYearly", 30);
             setValue(d, "pvYearYearly", 4);
             click(d, "optDuration1");
             setValue(d, "pvAfterOccurence", 12);
         },
         {QStringLiteral("RECURRENCE"), QStringLiteral("YEARLY"), QStringLiteral("DAY/30|11|4"),
          QStringLiteral("AFTEROCURRENCE/12")}},
        {"yearly on a week day, ending by a date",
         [](QWidget *d) {
             click(d, "chkEnabledSchedule");
             click(d, "optOccurs6");
             click(d, "optYearly0");
             setValue(d, "pvOrdYearly", 5);
             choose(d, "cmbDayOrdYearly", 1);
             choose(d, "cmbMonthsYearly", 12);
             click(d, "optDuration2");
             child<QDateTimeEdit>(d, "dtDateTime")->setDateTime(QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5)));
         },
         {QStringLiteral("RECURRENCE"), QStringLiteral("YEARLY"), QStringLiteral("PERIODE/5|1|12"),
          QStringLiteral("ENDDATE/2027-01-02 03:04:05")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh definition, so no case sees another case's choices.
        const auto definition = schedule();
        {
            // The block destroys the dialog before the definition is read. What is checked is
            // therefore only what the shared definition keeps.
            const auto dialog = open(definition);
            c.edit(dialog.get());
            click(dialog.get(), "cmdOk");
            EXPECT_FALSE(dialog->isVisible());
            // OK hides the dialog and does not report it as cancelled.
            EXPECT_FALSE(dialog->Cancelado());
        }
        const Stored stored = storedOf(*definition);
        EXPECT_EQ(stored.type, c.expected.type);
        EXPECT_EQ(stored.recurrence, c.expected.recurrence);
        EXPECT_EQ(stored.detail, c.expected.detail);
        EXPECT_EQ(stored.end, c.expected.end);
        // A single schedule shows no start, so only a recurring one writes the picker's start.
        if (stored.type == QLatin1String("SINGLE")) {
            EXPECT_EQ(definition->GetStartDateTime(), QStringLiteral("2026-03-04 05:06:07"));
        }

        // Shown again and confirmed unchanged, the definition stays as it is.
        const QString written = definition->GetShedulerDefinition().xml();
        const auto again = open(definition);
        click(again.get(), "cmdOk");
        // A second pass with no edits must write identical XML, so the dialog has to show again
        // everything it wrote.
        EXPECT_EQ(definition->GetShedulerDefinition().xml(), written);
    }
}

TEST_F(ScheduleDialogTest, SingleOpensUncheckedWithDefaultsAndWritesOnlyItsType)
{
    // The stored minutes and end are not shown for a single schedule. The dialog opens with its
    // defaults, and OK leaves the XML exactly as it was.
    const auto definition = schedule([](cScheduler &s) {
        s.SetRecurrenceType(QStringLiteral("MINUTES"));
        s.SetRecurrenceMinutesEvery(9);
        s.SetRecurrenceEndType(QStringLiteral("AFTEROCURRENCE"));
    });
    const QString before = definition->GetShedulerDefinition().xml();
    const auto dialog = open(definition);
    EXPECT_FALSE(child<QCheckBox>(dialog.get(), "chkEnabledSchedule")->isChecked());
    for (const char *frame : {"fraDetailOccurs", "fraDuration", "fraOccurs", "fraStartDateTime"})
        EXPECT_FALSE(enabled(dialog.get(), frame)) << frame;
    EXPECT_TRUE(child<QRadioButton>(dialog.get(), "optOccurs0")->isChecked());
    EXPECT_EQ(child<QSpinBox>(dialog.get(), "pvEveryMinutes")->value(), 1);
    // The end picker defaults to midnight of today, not to any stored value.
    EXPECT_EQ(child<QDateTimeEdit>(dialog.get(), "dtDateTime")->dateTime(),
              QDateTime(QDate::currentDate(), QTime(0, 0)));
    TestSupport::saveScreenshot(dialog.get(), QStringLiteral("frmSchedule-single"));
    click(dialog.get(), "cmdOk");
    EXPECT_EQ(definition->GetShedulerDefinition().xml(), before);
}

TEST_F(ScheduleDialogTest, StoredKindsOpenTheirControls)
{
    const auto weekly = open(schedule([](cScheduler &s) {
        s.SetScheduleType(QStringLiteral("RECURRENCE"));
        s.SetRecurrenceType(QStringLiteral("WEEKDLY"));
        s.SetRecurrenceWeeklyDayOfWeek(2);
        s.SetRecurrenceWeeklyDayOfWeek(4);
        s.SetRecurrenceEndType(QStringLiteral("AFTEROCURRENCE"));
        s.SetRecurrenceEndAfterValue(7);
    }));
    const QWidget *d = weekly.get();
    // Tab index 4 matches optOccurs4. The frame's title is that option's caption with the mnemonic
    // removed.
    EXPECT_EQ(child<QTabWidget>(d, "tabDetailOccurs")->currentIndex(), 4);
    EXPECT_EQ(child<QGroupBox>(d, "fraDetailOccurs")->title(),
              Widgets::plainCaption(child<QRadioButton>(d, "optOccurs4")->text()));
    EXPECT_TRUE(child<QCheckBox>(d, "chkMonday")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(d, "chkWednesday")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(d, "chkSunday")->isChecked());
    EXPECT_EQ(child<QSpinBox>(d, "pvAfterOccurence")->value(), 7);
    // The start picker shows the fixed start set by schedule().
    EXPECT_EQ(child<QDateTimeEdit>(d, "dtStartDateTime")->dateTime(), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    TestSupport::saveScreenshot(weekly.get(), QStringLiteral("frmSchedule-weekly"));

    // An unknown recurrence kind opens "By Seconds" and is written as seconds every 1.
    const auto unknownKind = schedule([](cScheduler &s) {
        // An empty schedule type opens as enabled. Once confirmed, it becomes a recurrence of
        // seconds every 1, and the stored 5 is dropped.
        s.SetScheduleType(QString());
        s.SetRecurrenceType(QStringLiteral("FORTNIGHTLY"));
        s.SetRecurrenceSecondsEvery(5);
    });
    const auto dialog = open(unknownKind);
    EXPECT_TRUE(child<QCheckBox>(dialog.get(), "chkEnabledSchedule")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(dialog.get(), "optOccurs0")->isChecked());
    click(dialog.get(), "cmdOk");
    EXPECT_EQ(unknownKind->GetScheduleType(), QStringLiteral("RECURRENCE"));
    EXPECT_EQ(unknownKind->GetRecurrenceType(), QStringLiteral("SECONDS"));
    EXPECT_EQ(unknownKind->GetRecurrenceSecondsEvery(), 1);
}

TEST_F(ScheduleDialogTest, OptionGroupsEnableTheirControls)
{
    struct Case {
        const char *option;
        std::vector<const char *> on;
        std::vector<const char *> off;
    };
    const std::vector<Case> cases{
        {"optMonthly0", {"pvDaysEvery", "lblEveryDay", "pvMonthsEvery", "lblMonths"},
         {"pvDayOrdinal", "cmbDays", "lblEveryMonth", "pvMonthOrdEvery", "lblMonthsOrd"}},
        {"optMonthly1", {"pvDayOrdinal", "cmbDays", "lblEveryMonth", "pvMonthOrdEvery", "lblMonthsOrd"},
         {"pvDaysEvery", "lblEveryDay", "pvMonthsEvery", "lblMonths"}},
        {"optYearly0", {"pvOrdYearly", "lblMonthYearly", "cmbDayOrdYearly", "cmbMonthsYearly"},
         {"pvYearYearly", "lblYearlyOf", "lblYear", "lblEveryYear", "pvDayYearly", "cmbMonthYearly1"}},
        {"optYearly1", {"pvYearYearly", "lblYearlyOf", "lblYear", "lblEveryYear", "pvDayYearly", "cmbMonthYearly1"},
         {"pvOrdYearly", "lblMonthYearly", "cmbDayOrdYearly", "cmbMonthsYearly"}},
        {"optDuration0", {}, {"pvAfterOccurence", "dtDateTime"}},
        {"optDuration1", {"pvAfterOccurence"}, {"dtDateTime"}},
        {"optDuration2", {"dtDateTime"}, {"pvAfterOccurence"}},
    };
    const auto dialog = open(schedule([](cScheduler &s) { s.SetScheduleType(QStringLiteral("RECURRENCE")); }));
    QWidget *d = dialog.get();
    // The whole table runs once under monthly and once under yearly, so the duration options are
    // checked under both kinds.
    for (const char *occurs : {"optOccurs5", "optOccurs6"}) {
        click(d, occurs);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.option);
            click(d, c.option);
            for (const char *name : c.on)
                EXPECT_TRUE(enabled(d, name)) << name;
            for (const char *name : c.off)
                EXPECT_FALSE(enabled(d, name)) << name;
        }
    }
    TestSupport::saveScreenshot(d, QStringLiteral("frmSchedule-yearly"));

    // The definition was recurring, so this click unchecks the box, and all four frames must turn
    // off.
    click(d, "chkEnabledSchedule");
    for (const char *frame : {"fraDetailOccurs", "fraDuration", "fraOccurs", "fraStartDateTime"})
        EXPECT_FALSE(enabled(d, frame)) << frame;
}

TEST_F(ScheduleDialogTest, TheMonthLimitsTheDayOfTheYear)
{
    const auto dialog = open(schedule([](cScheduler &s) { s.SetScheduleType(QStringLiteral("RECURRENCE")); }));
    // The maximum day follows the month, for example February allows 29 and April and November
    // allow 30.
    for (const auto &[month, largest] : std::vector<std::pair<int, int>>{{2, 29}, {4, 30}, {11, 30}, {1, 31}, {12, 31}}) {
        choose(dialog.get(), "cmbMonthYearly1", month);
        EXPECT_EQ(child<QSpinBox>(dialog.get(), "pvDayYearly")->maximum(), largest) << month;
    }
}

TEST_F(ScheduleDialogTest, RefusalsShowTheirMessageMoveTheFocusAndWriteNothing)
{
    struct Case {
        const char *name;
        std::function<void(QWidget *)> edit;
        QString message;
        const char *focus;
    };
    const std::vector<Case> cases{
        {"weekly without a day", [](QWidget *d) { click(d, "optOccurs4"); },
         QStringLiteral("Please choose at least one day of the week."), "chkMonday"},
        {"monthly week day missing",
         [](QWidget *d) {
             click(d, "optOccurs5");
             click(d, "optMonthly1");
             child<QComboBox>(d, "cmbDays")->setCurrentIndex(-1);
         },
         QStringLiteral("Please choose the day of the week."), "cmbDays"},
        {"yearly week day missing",
         [](QWidget *d) {
             click(d, "optOccurs6");
             click(d, "optYearly0");
             child<QComboBox>(d, "cmbDayOrdYearly")->setCurrentIndex(-1);
         },
         QStringLiteral("Please choose the day of the week."), "cmbDayOrdYearly"},
        {"yearly month missing",
         [](QWidget *d) {
             click(d, "optOccurs6");
             click(d, "optYearly0");
             // A day is chosen first so that only the month is missing, because a missing week day
             // would be reported before it.
             choose(d, "cmbDayOrdYearly", 2);
             child<QComboBox>(d, "cmbMonthsYearly")->setCurrentIndex(-1);
         },
         QStringLiteral("Please choose the month."), "cmbMonthsYearly"},
        {"yearly day form month missing",
         [](QWidget *d) {
             click(d, "optOccurs6");
             click(d, "optYearly1");
             child<QComboBox>(d, "cmbMonthYearly1")->setCurrentIndex(-1);
         },
         QStringLiteral("Please choose the month."), "cmbMonthYearly1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case clears the recorded questions and queues one OK answer for the message box the
        // refusal raises.
        prompts->clear();
        const auto definition = schedule();
        const QString before = definition->GetShedulerDefinition().xml();
        const auto dialog = open(definition);
        // Enabling the schedule opens the recurrence controls the edits rely on.
        click(dialog.get(), "chkEnabledSchedule");
        c.edit(dialog.get());
        prompts->answerMsgBox(Outside::vbOK);
        click(dialog.get(), "cmdOk");
        // Exactly one message is shown, the dialog stays open with focus on the control to
        // correct, and the definition is untouched.
        ASSERT_EQ(prompts->questions().size(), 1);
        EXPECT_EQ(prompts->questions()[0].prompt, c.message);
        EXPECT_EQ(prompts->questions()[0].title, QStringLiteral(" Schedule Properties"));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->focusWidget(), child<QWidget>(dialog.get(), c.focus));
        EXPECT_EQ(definition->GetShedulerDefinition().xml(), before);
    }
}

TEST_F(ScheduleDialogTest, TextsComeFromTheCurrentLanguage)
{
    struct Case {
        const char *language;
        QString caption;
        QString enabled;
        QString yearly;
    };
    for (const Case &c : {Case{"ENG", QStringLiteral(" Schedule Properties"), QStringLiteral("Ena&bled Schedule"),
                               QStringLiteral("&Yearly")},
                          Case{"ESP", QStringLiteral(" Propiedades de la planificación"),
                               QStringLiteral("Plan&ificación habilitada"), QStringLiteral("An&ual")}}) {
        // The texts are picked from the language set in the settings before the dialog opens. Both
        // the leading space in the caption and the '&' mnemonics are part of the expected text.
        Ilbrand::cSettings().SetCurrentLanguage(QString::fromLatin1(c.language));
        const auto dialog = open(schedule([](cScheduler &s) { s.SetScheduleType(QStringLiteral("RECURRENCE")); }));
        EXPECT_EQ(dialog->windowTitle(), c.caption);
        EXPECT_EQ(child<QCheckBox>(dialog.get(), "chkEnabledSchedule")->text(), c.enabled);
        EXPECT_EQ(child<QRadioButton>(dialog.get(), "optOccurs6")->text(), c.yearly);
        EXPECT_EQ(child<QGroupBox>(dialog.get(), "fraDetailOccurs")->title(),
                  Widgets::plainCaption(child<QRadioButton>(dialog.get(), "optOccurs0")->text()));
        TestSupport::saveScreenshot(dialog.get(), QStringLiteral("frmSchedule-") + QString::fromLatin1(c.language));
    }
}

// Without a mouse: Tab reaches every enabled control of each kind of recurrence, and no two
// captions shown together share a mnemonic, in either language.
TEST_F(ScheduleDialogTest, EveryControlIsReachedFromTheKeyboard)
{
    // Each list is the sequence of clicks that selects a kind and its sub-options, so that their
    // controls are enabled before Tab is tried.
    const std::vector<std::vector<const char *>> choices{
        {"optOccurs0"}, {"optOccurs1"}, {"optOccurs2"}, {"optOccurs3"}, {"optOccurs4", "optDuration1"},
        {"optOccurs5", "optMonthly1", "optDuration2"}, {"optOccurs6", "optYearly1"}, {"optOccurs6", "optYearly0"}};
    for (const char *language : {"ENG", "ESP"}) {
        Ilbrand::cSettings().SetCurrentLanguage(QString::fromLatin1(language));
        const auto dialog = open(schedule([](cScheduler &s) { s.SetScheduleType(QStringLiteral("RECURRENCE")); }));
        // Tab traversal needs an active window with focus inside the dialog, so the test waits for
        // that before walking.
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isAncestorOf(QApplication::focusWidget()); }));
        for (const auto &options : choices) {
            for (const char *option : options)
                click(dialog.get(), option);
            SCOPED_TRACE(std::string(language) + " " + options.front());
            // Empty lists mean that every enabled control was reached and that no two visible
            // captions share a mnemonic.
            EXPECT_EQ(TestSupport::unreachedByTab(dialog.get()), QStringList());
            EXPECT_EQ(TestSupport::mnemonicClashes(dialog.get()), QStringList());
        }
    }
}

// Through the engine: Cancel, Escape and closing return false with the text untouched; OK returns
// the edited element.
TEST_F(ScheduleDialogTest, TheEngineKeepsTheTextUnlessConfirmed)
{
    // installDialogs lets EditSchedule open frmSchedule modally. The runner is removed again at
    // the end of the test.
    Olmeret::installDialogs();
    const QString original = schedule()->GetShedulerDefinition().xml();
    QObject drives;
    // Each run is driven once the dialog turns modal. The box is checked first, so the text would
    // change if the edit were kept, and the given end then closes the dialog.
    const auto endBy = [&drives](std::function<void(QWidget *)> end) {
        whenModal<frmSchedule>(&drives, [end](frmSchedule *dialog) {
            click(dialog, "chkEnabledSchedule");
            end(dialog);
        });
    };
    const std::vector<std::pair<const char *, std::function<void(QWidget *)>>> ends{
        {"Cancel", [](QWidget *d) { click(d, "cmdCancel"); }},
        {"Escape", [](QWidget *d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"close", [](QWidget *d) { d->close(); }},
    };
    for (const auto &[name, end] : ends) {
        QString text = original;
        endBy(end);
        EXPECT_FALSE(Olmeret::cEngine().EditSchedule(text)) << name;
        EXPECT_EQ(text, original) << name;
    }
    QString text = original;
    // Return confirms as OK does, and the checked box makes the returned text a recurrence.
    endBy([](QWidget *d) { QTest::keyClick(d, Qt::Key_Return); });
    EXPECT_TRUE(Olmeret::cEngine().EditSchedule(text));
    EXPECT_TRUE(text.contains(QStringLiteral("<Type><![CDATA[RECURRENCE]]></Type>"))) << text.toStdString();
    Olmeret::DialogRunner::install(nullptr);
}

// A definition the dialog cannot show fails before any window opens, with the trail of the fill
// and of the engine, and the text stays as it was.
TEST_F(ScheduleDialogTest, AnUnreadableDefinitionFailsBeforeTheDialogShows)
{
    Olmeret::installDialogs();
    const auto definition = schedule([](cScheduler &s) {
        s.SetScheduleType(QStringLiteral("RECURRENCE"));
        s.SetRecurrenceType(QStringLiteral("MINUTES"));
    });
    Xml::Node every = definition->GetShedulerDefinition().selectSingleNode(QStringLiteral("Recurrence/Minutes/Every"));
    // A word in place of the minute count makes the fill fail before the window can show.
    every.setText(QStringLiteral("often"));
    const QString original = definition->GetShedulerDefinition().xml();
    QString text = original;
    const Com::ComError error = errorOf([&] { Olmeret::cEngine().EditSchedule(text); });
    EXPECT_EQ(error.number(), 13);
    // The source trail names the fill inside the dialog first and ends with the engine's own
    // label.
    EXPECT_TRUE(error.source().contains(QStringLiteral(" frmSchedule.InitScheduleProperties() "))) << error.source().toStdString();
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cEngine.EditSchedule() "))) << error.source().toStdString();
    EXPECT_EQ(text, original);
    // No modal window is left open after the failure, and the text is unchanged.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    Olmeret::DialogRunner::install(nullptr);
}

} // namespace
