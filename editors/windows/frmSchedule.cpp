/*
 * Edits one schedule, held in m_oSchedule, through a borderless dialog with an enabled box, a
 * start moment, an option array for how often it recurs, a page of details for that choice, and
 * how the recurrence ends. The constructor builds and wires the widgets. Form_Load then colours
 * them from the current skin and applies the texts of the current language. On its first call
 * only, Form_Activate fills the day and month lists, resets every control and reads the schedule
 * into them. The option handlers only switch pages and enable rows, while Validate, run by OK,
 * checks the choices and then writes them back into the same schedule object.
 */
#include "editors/windows/frmSchedule.h"

#include "editors/General.h"
#include "editors/ScheduleKinds.h"
#include "editors/cScheduler.h"
#include "editors/windows/DialogLook.h"
#include "platform/com/Convert.h"
#include "platform/com/DateValue.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/outside/LanguageManager.h"
#include "platform/outside/Prompts.h"
#include "platform/widgets/SkinColours.h"
#include "platform/widgets/WindowTexts.h"
#include "settings/cSkin.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace Olmeret {

using namespace ScheduleKinds;

namespace {

// Object name of the dialog, the section ChangeLanguage reads its texts from, and the source given
// to the error raised in InitScheduleProperties.
const QString formName = QStringLiteral("frmSchedule");
// Joins and splits the list-valued schedule fields (week days, month and year periods) between the
// model and the controls.
const QString separator = QStringLiteral("|");

// Sets a widget's object name and hands the same pointer back, so creation and naming fit in one
// expression.
template <typename W>
W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// Accepts 1 to largest and starts at 1, so no count or day in the dialog can be zero or negative.
QSpinBox *numberField(const char *name, int largest)
{
    auto *field = named(new QSpinBox, QString::fromLatin1(name));
    field->setRange(1, largest);
    field->setValue(1);
    return field;
}

// The buddy gets the focus when the label's mnemonic is pressed; labels without a mnemonic target
// pass nullptr.
QLabel *label(const char *name, const QString &text, QWidget *buddy = nullptr)
{
    auto *result = named(new QLabel(text), QString::fromLatin1(name));
    result->setBuddy(buddy);
    return result;
}

// Day first, then month, with seconds; the calendar popup is the widget ChangeSettings may colour
// for dtDateTime.
QDateTimeEdit *picker(const char *name)
{
    auto *result = named(new QDateTimeEdit, QString::fromLatin1(name));
    result->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    result->setCalendarPopup(true);
    return result;
}

QComboBox *list(const char *name)
{
    return named(new QComboBox, QString::fromLatin1(name));
}

// The kind whose option is checked in an array; none of the kinds while no option is.
template <typename Kind>
Kind checkedKind(const QButtonGroup *group)
{
    // QButtonGroup::checkedId gives -1 while no button is checked, and that -1 is what gets cast
    // here.
    return static_cast<Kind>(group->checkedId());
}

// An option array: members named after the array with their place, ids the places (the values of
// the schedule kinds the array chooses among).
QButtonGroup *optionArray(QObject *owner, const QString &name, const QStringList &captions)
{
    // Each member's object name is the array's name plus its place, so the third caption of
    // optDuration becomes optDuration2 with id 2. The group is a child of owner but does not own
    // its buttons, which get their parent once a layout places them.
    auto *group = named(new QButtonGroup(owner), name);
    for (int index = 0; index < captions.size(); ++index)
        group->addButton(named(new QRadioButton(captions[index]), name + QString::number(index)), index);
    return group;
}

// A row of widgets, stretched at the end.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    // The trailing stretch keeps the widgets packed at the left at their natural sizes.
    auto *layout = new QHBoxLayout;
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    layout->addStretch();
    return layout;
}

QWidget *page(std::initializer_list<QLayout *> rows)
{
    // Rows stack top-down, and the final stretch keeps them at the top of the page however tall
    // the tab widget grows.
    auto *result = new QWidget;
    auto *layout = new QVBoxLayout(result);
    for (QLayout *each : rows)
        layout->addLayout(each);
    layout->addStretch();
    return result;
}

// Turns a schedule's stored date text into the QDateTime the pickers take, through the Com
// conversions; textOf is the way back used by Validate.
QDateTime momentOf(const QString &text)
{
    return Com::dateTimeOf(Com::cvDate(text));
}

QString textOf(const QDateTimeEdit *picker)
{
    return Com::generalDate(Com::dateValue(picker->dateTime()));
}

// The largest day of the month of a month list's item (29 for February).
int largestDay(int month)
{
    // No year is known here, so February allows 29. For example, cmbMonthYearly1 index 3 is month
    // 4 and gives 30.
    switch (month) {
    case 2:
        return 29;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

} // namespace

// Builds every control, lays them out, connects the handlers and sets the first enabled states;
// nothing is read from the schedule until Form_Activate.
frmSchedule::frmSchedule(QWidget *parent)
    : BorderlessDialog(parent)
{
    setObjectName(formName);
    setWindowTitle(QStringLiteral(" Schedule Properties"));

    panelContenedor = named(new QFrame, QStringLiteral("panelContenedor"));
    panelContenedor->setFrameShape(QFrame::StyledPanel);
    panelContenedor->setAutoFillBackground(true);
    chkEnabledSchedule = named(new QCheckBox(QStringLiteral("Ena&bled Schedule")), QStringLiteral("chkEnabledSchedule"));

    fraStartDateTime = named(new QGroupBox(QStringLiteral("Start")), QStringLiteral("fraStartDateTime"));
    dtStartDateTime = picker("dtStartDateTime");
    (new QHBoxLayout(fraStartDateTime))->addWidget(dtStartDateTime);

    fraOccurs = named(new QGroupBox(QStringLiteral("Occurs")), QStringLiteral("fraOccurs"));
    optOccurs = optionArray(this, QStringLiteral("optOccurs"),
                            {QStringLiteral("By &Seconds"), QStringLiteral("By &Minutes"), QStringLiteral("By Ho&urs"),
                             QStringLiteral("&Daily"), QStringLiteral("&Weekly"), QStringLiteral("Month&ly"),
                             QStringLiteral("&Yearly")});
    auto *occursLayout = new QVBoxLayout(fraOccurs);
    for (QAbstractButton *option : optOccurs->buttons())
        occursLayout->addWidget(option);
    occursLayout->addStretch();

    // The frame's title follows the checked occurrence option and starts as the first one's
    // caption.
    fraDetailOccurs = named(new QGroupBox(QStringLiteral("By Seconds")), QStringLiteral("fraDetailOccurs"));
    tabDetailOccurs = named(new QTabWidget, QStringLiteral("tabDetailOccurs"));
    // optOccurs_Click uses an option's id as the page index, so the pages below must be added in
    // the same order as the optOccurs captions.
    tabDetailOccurs->tabBar()->hide();
    // The options choose the page: the hidden tab bar is no stop for Tab.
    tabDetailOccurs->setFocusPolicy(Qt::NoFocus);
    tabDetailOccurs->tabBar()->setFocusPolicy(Qt::NoFocus);
    tabDetailOccurs->setAutoFillBackground(true);
    (new QVBoxLayout(fraDetailOccurs))->addWidget(tabDetailOccurs);

    // Each count allows up to 1,000,000, and the buddy lets the label's E&very mnemonic focus the
    // spin box.
    pvEverySeconds = numberField("pvEverySeconds", 1000000);
    lblEverySeconds = label("lblEverySeconds", QStringLiteral("E&very"), pvEverySeconds);
    lblSeconds = label("lblSeconds", QStringLiteral("Second(s)"));
    tabDetailOccurs->addTab(page({row({lblEverySeconds, pvEverySeconds, lblSeconds})}), QStringLiteral("By Second"));
    pvEveryMinutes = numberField("pvEveryMinutes", 1000000);
    lblEveryMinutes = label("lblEveryMinutes", QStringLiteral("E&very"), pvEveryMinutes);
    lblMinutes = label("lblMinutes", QStringLiteral("Minute(s)"));
    tabDetailOccurs->addTab(page({row({lblEveryMinutes, pvEveryMinutes, lblMinutes})}), QStringLiteral("By Minutes"));
    pvEveryHours = numberField("pvEveryHours", 1000000);
    lblEveryHours = label("lblEveryHours", QStringLiteral("E&very"), pvEveryHours);
    lblHours = label("lblHours", QStringLiteral("Hour(s)"));
    tabDetailOccurs->addTab(page({row({lblEveryHours, pvEveryHours, lblHours})}), QStringLiteral("By Hours"));
    pvEveryDaily = numberField("pvEveryDaily", 1000000);
    lblEveryDaily = label("lblEveryDaily", QStringLiteral("E&very"), pvEveryDaily);
    lblDaily = label("lblDaily", QStringLiteral("Day(s)"));
    tabDetailOccurs->addTab(page({row({lblEveryDaily, pvEveryDaily, lblDaily})}), QStringLiteral("Daily"));

    pvEveryWeekly = numberField("pvEveryWeekly", 1000000);
    lblEveryWeekly = label("lblEveryWeekly", QStringLiteral("E&very"), pvEveryWeekly);
    lblWeekly = label("lblWeekly", QStringLiteral("Week(s) on:"));
    chkMonday = named(new QCheckBox(QStringLiteral("Monday")), QStringLiteral("chkMonday"));
    chkTuesday = named(new QCheckBox(QStringLiteral("Tuesday")), QStringLiteral("chkTuesday"));
    chkWednesday = named(new QCheckBox(QStringLiteral("Wednesday")), QStringLiteral("chkWednesday"));
    chkThursday = named(new QCheckBox(QStringLiteral("Thursday")), QStringLiteral("chkThursday"));
    chkFriday = named(new QCheckBox(QStringLiteral("Friday")), QStringLiteral("chkFriday"));
    chkSaturday = named(new QCheckBox(QStringLiteral("Saturday")), QStringLiteral("chkSaturday"));
    chkSunday = named(new QCheckBox(QStringLiteral("Sunday")), QStringLiteral("chkSunday"));
    auto *days = new QGridLayout;
    // Four per row: Monday to Thursday (index 0 to 3) fill the first row and Friday to Sunday the
    // second. Saturday, at index 5, lands in row 1, column 1.
    for (int index = 0; index < dayBoxes().size(); ++index)
        days->addWidget(dayBoxes()[index], index / 4, index % 4);
    tabDetailOccurs->addTab(page({row({lblEveryWeekly, pvEveryWeekly, lblWeekly}), days}), QStringLiteral("Weekly"));

    optMonthly = optionArray(this, QStringLiteral("optMonthly"), {QStringLiteral("D&ay"), QStringLiteral("T&he")});
    pvDaysEvery = numberField("pvDaysEvery", 31);
    pvMonthsEvery = numberField("pvMonthsEvery", 1000000);
    lblEveryDay = label("lblEveryDay", QStringLiteral("of E&very"), pvMonthsEvery);
    lblMonths = label("lblMonths", QStringLiteral("Month(s)"));
    // The week-day ordinal runs 1 to 5 and is paired with the day chosen in cmbDays.
    pvDayOrdinal = numberField("pvDayOrdinal", 5);
    cmbDays = list("cmbDays");
    pvMonthOrdEvery = numberField("pvMonthOrdEvery", 1000000);
    lblEveryMonth = label("lblEveryMonth", QStringLiteral("of &Every"), pvMonthOrdEvery);
    lblMonthsOrd = label("lblMonthsOrd", QStringLiteral("Month(s)"));
    // Each option button heads the row it governs, and optMonthly_Click enables one row and
    // disables the other.
    tabDetailOccurs->addTab(
        page({row({optMonthly->button(MonthlyOnDate), pvDaysEvery, lblEveryDay, pvMonthsEvery, lblMonths}),
              row({optMonthly->button(MonthlyOnWeekDay), pvDayOrdinal, cmbDays, lblEveryMonth, pvMonthOrdEvery,
                   lblMonthsOrd})}),
        QStringLiteral("Monthly"));

    optYearly = optionArray(this, QStringLiteral("optYearly"), {QStringLiteral("T&he"), QStringLiteral("Th&e")});
    pvOrdYearly = numberField("pvOrdYearly", 5);
    cmbDayOrdYearly = list("cmbDayOrdYearly");
    cmbMonthsYearly = list("cmbMonthsYearly");
    lblMonthYearly = label("lblMonthYearly", QStringLiteral("o&f"), cmbMonthsYearly);
    cmbMonthYearly1 = list("cmbMonthYearly1");
    // Its maximum drops to the chosen month's largest day through cmbMonthYearly1_Click.
    pvDayYearly = numberField("pvDayYearly", 31);
    lblYearlyOf = label("lblYearlyOf", QStringLiteral("of"), cmbMonthYearly1);
    pvYearYearly = numberField("pvYearYearly", 100000);
    lblEveryYear = label("lblEveryYear", QStringLiteral("of E&very"), pvYearYearly);
    lblYear = label("lblYear", QStringLiteral("Year(s)"));
    tabDetailOccurs->addTab(
        page({row({optYearly->button(YearlyOnWeekDay), pvOrdYearly, cmbDayOrdYearly, lblMonthYearly,
                   cmbMonthsYearly}),
              row({optYearly->button(YearlyOnDate), pvDayYearly, lblYearlyOf, cmbMonthYearly1, lblEveryYear,
                   pvYearYearly, lblYear})}),
        QStringLiteral("Yearly"));

    fraDuration = named(new QGroupBox(QStringLiteral("Duration")), QStringLiteral("fraDuration"));
    optDuration = optionArray(this, QStringLiteral("optDuration"),
                              {QStringLiteral("&No End Date"), QStringLiteral("Afte&r"), QStringLiteral("Da&te")});
    pvAfterOccurence = numberField("pvAfterOccurence", 100000000);
    lblOcurrences = label("lblOcurrences", QStringLiteral("Ocurrence(s)"));
    dtDateTime = picker("dtDateTime");
    auto *durationLayout = new QVBoxLayout(fraDuration);
    durationLayout->addLayout(row({optDuration->button(NoEnd)}));
    durationLayout->addLayout(row({optDuration->button(AfterOccurrences), pvAfterOccurence, lblOcurrences}));
    durationLayout->addLayout(row({optDuration->button(AtEndDate), dtDateTime}));

    cmdOk = named(new QPushButton(QStringLiteral("&Ok")), QStringLiteral("cmdOk"));
    cmdCancel = named(new QPushButton(QStringLiteral("&Cancel")), QStringLiteral("cmdCancel"));
    cmdOk->setDefault(true);

    // The enabled box and the start frame span both columns, the occurs options and their detail
    // page share row 2, and column 1 takes the spare width.
    auto *grid = new QGridLayout(panelContenedor);
    grid->addWidget(chkEnabledSchedule, 0, 0, 1, 2);
    grid->addWidget(fraStartDateTime, 1, 0, 1, 2);
    grid->addWidget(fraOccurs, 2, 0);
    grid->addWidget(fraDetailOccurs, 2, 1);
    grid->addWidget(fraDuration, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(clientArea());
    layout->addWidget(panelContenedor, 1);
    auto *buttons = row({});
    // row({}) already ends in a stretch, and a second one in front leaves two stretches before OK
    // and Cancel, which therefore sit at the right edge.
    buttons->insertStretch(0);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    // Toggling the box in either direction enables or disables the four frames.
    connect(chkEnabledSchedule, &QCheckBox::toggled, this, &frmSchedule::chkEnabledSchedule_Click);
    // idToggled also fires for the button being unchecked, so only the newly checked id is passed
    // on and each handler runs once per switch.
    connect(optOccurs, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            optOccurs_Click(id);
    });
    connect(optMonthly, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            optMonthly_Click(id);
    });
    connect(optYearly, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            optYearly_Click(id);
    });
    connect(optDuration, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            optDuration_Click(id);
    });
    // Also fires for the -1 index set by InitControls, which cmbMonthYearly1_Click ignores.
    connect(cmbMonthYearly1, &QComboBox::currentIndexChanged, this, &frmSchedule::cmbMonthYearly1_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmSchedule::cmdOk_Click);
    // Cancel leaves the schedule untouched, since only Validate writes to it.
    connect(cmdCancel, &QPushButton::clicked, this, &frmSchedule::reject);

    // The dialog opens unchecked, with the states the first members of the arrays imply.
    chkEnabledSchedule_Click();
    optMonthly_Click(MonthlyOnDate);
    optYearly_Click(YearlyOnWeekDay);
    optDuration_Click(NoEnd);
}

frmSchedule::~frmSchedule() = default;

// Monday to Sunday; this order sets the day grid's positions.
QList<QCheckBox *> frmSchedule::dayBoxes() const
{
    return {chkMonday, chkTuesday, chkWednesday, chkThursday, chkFriday, chkSaturday, chkSunday};
}

// The labels ChangeSettings colours along with the other widgets of the tab area.
QList<QLabel *> frmSchedule::labels() const
{
    return {lblDaily,  lblEveryDaily, lblEveryDay,  lblEveryHours,  lblEveryMinutes, lblEveryMonth, lblEverySeconds,
            lblEveryWeekly, lblHours, lblMinutes,   lblMonths,      lblMonthsOrd,    lblMonthYearly, lblOcurrences,
            lblSeconds, lblWeekly,    lblYearlyOf,  lblYear,        lblEveryYear};
}

// Pairs each box with the week-day value kept in the schedule, for both reading the stored days
// and writing them back, in the same order.
QList<std::pair<QCheckBox *, WeekDay>> frmSchedule::weekDays() const
{
    return {{chkMonday, Monday}, {chkTuesday, Tuesday},   {chkWednesday, Wednesday}, {chkThursday, Thursday},
            {chkFriday, Friday}, {chkSaturday, Saturday}, {chkSunday, Sunday}};
}

// Every radio button of the four arrays, gathered for colouring.
QList<QRadioButton *> frmSchedule::options() const
{
    QList<QRadioButton *> result;
    for (QButtonGroup *group : {optDuration, optMonthly, optOccurs, optYearly})
        for (QAbstractButton *button : group->buttons())
            result.append(static_cast<QRadioButton *>(button));
    return result;
}

// Colours come before texts, and neither step touches the schedule.
void frmSchedule::Form_Load()
{
    ChangeSettings();
    ChangeLanguage();
}

// The body runs once per dialog; a second run would reset the controls through InitControls and
// discard the user's edits.
void frmSchedule::Form_Activate()
{
    if (m_activated)
        return;
    // The lists are filled before InitScheduleProperties, which picks their items by item data.
    General::FillComboDays(*cmbDays->model());
    General::FillComboDays(*cmbDayOrdYearly->model());
    General::FillComboMonths(*cmbMonthsYearly->model());
    General::FillComboMonths(*cmbMonthYearly1->model());
    for (QComboBox *box : {cmbDays, cmbDayOrdYearly, cmbMonthsYearly, cmbMonthYearly1})
        box->setCurrentIndex(0);
    // Every field is reset to its default first, so a schedule that stores nothing for a field
    // shows the default.
    InitControls();
    InitScheduleProperties();
    m_activated = true;
}

void frmSchedule::ChangeSettings()
{
    // With no skin, the widgets keep the colours they have.
    const std::shared_ptr<Ilbrand::cSkin> skin = DialogLook::currentSkin();
    if (!skin)
        return;
    // Everything colourable inside the tab area; these get both the font colour and the tab
    // background.
    QList<QWidget *> tabbed{chkEnabledSchedule, fraOccurs, fraStartDateTime, fraDetailOccurs, fraDuration};
    for (QCheckBox *box : dayBoxes())
        tabbed.append(box);
    for (QLabel *each : labels())
        tabbed.append(each);
    for (QRadioButton *option : options())
        tabbed.append(option);
    for (QWidget *widget : tabbed + QList<QWidget *>{cmdOk, cmdCancel})
        Widgets::setForeColor(widget, skin->GetColorFont());
    for (QWidget *widget : tabbed + QList<QWidget *>{panelContenedor, tabDetailOccurs})
        Widgets::setBackColor(widget, skin->GetTabBackColor());
    // The calendar popup is only coloured when the tab colour is not negative.
    if (skin->GetTabBackColor() >= 0)
        Widgets::setBackColor(dtDateTime->calendarWidget(), skin->GetTabBackColor());
    for (QWidget *widget : {cmdOk, cmdCancel})
        Widgets::setBackColor(widget, skin->GetButtonBackColor());
    Widgets::setBackColor(this, skin->GetFormBackColor());
}

void frmSchedule::ChangeLanguage()
{
    // The body runs inside Com::trail under this label.
    Com::trail(u" frmSchedule.ChangeLanguage() ", [&] {
        const std::unique_ptr<Outside::LanguageManager> language = DialogLook::currentLanguage();
        if (!language)
            return;
        const Widgets::TextLookup texts = Widgets::sectionTexts(*language, formName);
        Widgets::applyTexts(this, texts, QStringLiteral(" "));
        // These are the four refusal messages Validate shows; without a language they keep their
        // previous values.
        Widgets::readTexts(texts, {{u"MsgDayWeek", &m_msgDayWeek},
                                   {u"MsgDayOfWeek", &m_msgDayOfWeek},
                                   {u"MsgSelectDay", &m_msgSelectDay},
                                   {u"MsgSelectMonth", &m_msgSelectMonth}});
        // Redone after the texts are applied, so the frame shows the translated caption of the
        // first option, without its mnemonic.
        fraDetailOccurs->setTitle(Widgets::plainCaption(optOccurs->button(BySeconds)->text()));
    });
}

// Checking the options fires their idToggled handlers, which switch the page and enable the
// matching rows.
void frmSchedule::InitControls()
{
    optOccurs->button(BySeconds)->setChecked(true);
    optDuration->button(NoEnd)->setChecked(true);
    optMonthly->button(MonthlyOnDate)->setChecked(true);
    optYearly->button(YearlyOnWeekDay)->setChecked(true);
    // Finds every spin box in the dialog, including those on hidden pages, and sets it to 1.
    for (QSpinBox *field : findChildren<QSpinBox *>(QString(), Qt::FindChildrenRecursively))
        field->setValue(1);
    // The end date defaults to today at midnight, the start to the current moment.
    dtDateTime->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    dtStartDateTime->setDateTime(QDateTime::currentDateTime());
    for (QCheckBox *box : dayBoxes())
        box->setChecked(false);
    // Index -1 leaves each list with no selection, which Validate refuses wherever the list is
    // needed, so the user must choose an item.
    for (QComboBox *box : {cmbDays, cmbDayOrdYearly, cmbMonthsYearly, cmbMonthYearly1})
        box->setCurrentIndex(-1);
}

void frmSchedule::InitScheduleProperties()
{
    Com::trail(u" frmSchedule.InitScheduleProperties() ", [&] {
        // A single schedule keeps every default from InitControls, and the frames stay disabled
        // from the constructor; nothing else of it is read.
        if (m_oSchedule->GetScheduleType() == QLatin1String("SINGLE")) {
            chkEnabledSchedule->setChecked(false);
            return;
        }
        chkEnabledSchedule->setChecked(true);
        // Selects the item whose data equals the stored number, as found by
        // General::GetIndexForItemData.
        const auto selectByData = [](QComboBox *box, const QString &value) {
            box->setCurrentIndex(General::GetIndexForItemData(*box->model(), Com::cvLong(value)));
        };
        // An unknown recurrence type leaves BySeconds checked and reads no details, but the ending
        // and the start are still read.
        const std::optional<Occurs> occurs = occursOf(m_oSchedule->GetRecurrenceType());
        if (occurs) {
            optOccurs->button(*occurs)->setChecked(true);
            switch (*occurs) {
            case BySeconds:
                pvEverySeconds->setValue(m_oSchedule->GetRecurrenceSecondsEvery());
                break;
            case ByMinutes:
                pvEveryMinutes->setValue(m_oSchedule->GetRecurrenceMinutesEvery());
                break;
            case ByHours:
                pvEveryHours->setValue(m_oSchedule->GetRecurrenceHoursEvery());
                break;
            case Daily:
                pvEveryDaily->setValue(m_oSchedule->GetRecurrenceDailyEvery());
                break;
            case Weekly:
                pvEveryWeekly->setValue(m_oSchedule->GetRecurrenceWeeklyEvery());
                // Week days are stored as numbers joined by separator; "1|3" checks the boxes
                // whose WeekDay value is 1 or 3.
                for (const QString &part : m_oSchedule->GetRecurrenceWeeklyAllDays(separator).split(separator)) {
                    // A part that is no number reads as 0, no week day.
                    for (const auto &[box, day] : weekDays()) {
                        if (part.toInt() == day)
                            box->setChecked(true);
                    }
                }
                break;
            case Monthly: {
                const std::optional<MonthlyBy> monthly = monthlyOf(m_oSchedule->GetRecurrenceMonthlyType());
                if (monthly)
                    optMonthly->button(*monthly)->setChecked(true);
                // With an unknown monthly type, no option changes and neither row is read.
                if (monthly == MonthlyOnDate) {
                    pvDaysEvery->setValue(m_oSchedule->GetRecurrenceMonthlyDateOfMonth());
                    pvMonthsEvery->setValue(m_oSchedule->GetRecurrenceMonthlyEvery());
                } else if (monthly == MonthlyOnWeekDay) {
                    // Stored as ordinal, then week day: "2|3" gives ordinal 2 and the cmbDays item
                    // with data 3. Text without a separator gives one part, used for both.
                    const QStringList period =
                        m_oSchedule->GetRecurrenceMonthlyPeriodeOfMonth(separator).split(separator);
                    pvDayOrdinal->setValue(Com::cvLong(period.first()));
                    selectByData(cmbDays, period.last());
                    pvMonthOrdEvery->setValue(m_oSchedule->GetRecurrenceMonthlyEvery());
                }
                break;
            }
            case Yearly: {
                const std::optional<YearlyBy> yearly = yearlyOf(m_oSchedule->GetRecurrenceYearlyType());
                if (yearly)
                    optYearly->button(*yearly)->setChecked(true);
                if (yearly == YearlyOnDate) {
                    pvDayYearly->setValue(m_oSchedule->GetRecurrenceYearlyDay());
                    // The month is set after the day, and this fires cmbMonthYearly1_Click, which
                    // lowers the day's maximum. QSpinBox then clamps the day, so day 31 with the
                    // second month item becomes 29.
                    cmbMonthYearly1->setCurrentIndex(General::GetIndexForItemData(
                        *cmbMonthYearly1->model(), m_oSchedule->GetRecurrenceYearlyMonth()));
                    pvYearYearly->setValue(m_oSchedule->GetRecurrenceYearlyEvery());
                } else if (yearly == YearlyOnWeekDay) {
                    const QStringList period =
                        m_oSchedule->GetRecurrenceYearlyPeriodeOfYear(separator).split(separator);
                    // Ordinal, week day and month are all needed. Fewer parts throw before any is
                    // read, which skips the rest of the read, including the ending and the start.
                    if (period.size() < 3)
                        throw Com::runtimeError(Com::ErrSubscript, formName);
                    pvOrdYearly->setValue(Com::cvLong(period[0]));
                    selectByData(cmbDayOrdYearly, period[1]);
                    selectByData(cmbMonthsYearly, period[2]);
                }
                break;
            }
            }
        }
        // The ending is read for every recurrence type, known or not.
        const std::optional<Ending> ending = endingOf(m_oSchedule->GetRecurrenceEndType());
        if (ending)
            optDuration->button(*ending)->setChecked(true);
        if (ending == AfterOccurrences)
            pvAfterOccurence->setValue(m_oSchedule->GetRecurrenceEndAfterValue());
        else if (ending == AtEndDate)
            dtDateTime->setDateTime(momentOf(m_oSchedule->GetRecurrenceEndDate()));
        // Read last, so it replaces the current moment set by InitControls.
        dtStartDateTime->setDateTime(momentOf(m_oSchedule->GetStartDateTime()));
    });
}

void frmSchedule::chkEnabledSchedule_Click()
{
    // OK and Cancel are outside these frames and stay usable; OK with the box unchecked saves a
    // SINGLE schedule.
    for (QGroupBox *frame : {fraDetailOccurs, fraDuration, fraOccurs, fraStartDateTime})
        frame->setEnabled(chkEnabledSchedule->isChecked());
}

void frmSchedule::optOccurs_Click(int index)
{
    // The frame names the option without its mnemonic, which stays the option's.
    fraDetailOccurs->setTitle(Widgets::plainCaption(optOccurs->button(index)->text()));
    // The page index equals the option id, so Weekly, the fifth option, shows the fifth page.
    tabDetailOccurs->setCurrentIndex(index);
}

void frmSchedule::optMonthly_Click(int index)
{
    // The option buttons themselves stay enabled, so the user can always switch rows.
    for (QWidget *widget : QList<QWidget *>{pvDaysEvery, lblEveryDay, pvMonthsEvery, lblMonths})
        widget->setEnabled(index == MonthlyOnDate);
    for (QWidget *widget : QList<QWidget *>{pvDayOrdinal, cmbDays, lblEveryMonth, pvMonthOrdEvery, lblMonthsOrd})
        widget->setEnabled(index == MonthlyOnWeekDay);
}

void frmSchedule::optYearly_Click(int index)
{
    for (QWidget *widget : QList<QWidget *>{pvOrdYearly, lblMonthYearly, cmbDayOrdYearly, cmbMonthsYearly})
        widget->setEnabled(index == YearlyOnWeekDay);
    for (QWidget *widget :
         QList<QWidget *>{pvYearYearly, lblYearlyOf, lblYear, lblEveryYear, pvDayYearly, cmbMonthYearly1})
        widget->setEnabled(index == YearlyOnDate);
}

void frmSchedule::optDuration_Click(int index)
{
    pvAfterOccurence->setEnabled(index == AfterOccurrences);
    dtDateTime->setEnabled(index == AtEndDate);
}

void frmSchedule::cmbMonthYearly1_Click()
{
    // Index -1 (no selection) keeps the current maximum. Otherwise index i counts as month i+1, so
    // the third item caps the day at 31 and the fourth at 30.
    if (cmbMonthYearly1->currentIndex() >= 0)
        pvDayYearly->setMaximum(largestDay(cmbMonthYearly1->currentIndex() + 1));
}

void frmSchedule::refuse(const QString &message, QWidget *control)
{
    // An OK-only information box titled like the dialog, after which focus goes to the control
    // that needs a choice.
    Outside::Prompts::current().MsgBox(message, Outside::vbOKOnly | Outside::vbInformation, windowTitle());
    control->setFocus(Qt::OtherFocusReason);
}

bool frmSchedule::Validate()
{
    // An unchecked box writes only the schedule type, and every recurrence field keeps its old
    // value.
    if (!chkEnabledSchedule->isChecked()) {
        m_oSchedule->SetScheduleType(QStringLiteral("SINGLE"));
        return true;
    }
    // Each of these is -1 cast to its kind when its array has nothing checked, and such a value
    // matches none of the checks or cases below.
    const auto occurs = checkedKind<Occurs>(optOccurs);
    const auto monthly = checkedKind<MonthlyBy>(optMonthly);
    const auto yearly = checkedKind<YearlyBy>(optYearly);
    const QList<QCheckBox *> days = dayBoxes();
    // Every refusal comes before the first write, so a refused OK leaves the definition as it was.
    if (occurs == Weekly && std::none_of(days.begin(), days.end(), [](QCheckBox *box) { return box->isChecked(); })) {
        refuse(m_msgDayWeek, chkMonday);
        return false;
    }
    if (occurs == Monthly && monthly == MonthlyOnWeekDay && cmbDays->currentIndex() < 0) {
        refuse(m_msgDayOfWeek, cmbDays);
        return false;
    }
    if (occurs == Yearly && yearly == YearlyOnWeekDay) {
        if (cmbDayOrdYearly->currentIndex() < 0) {
            refuse(m_msgSelectDay, cmbDayOrdYearly);
            return false;
        }
        if (cmbMonthsYearly->currentIndex() < 0) {
            refuse(m_msgSelectMonth, cmbMonthsYearly);
            return false;
        }
    }
    if (occurs == Yearly && yearly == YearlyOnDate && cmbMonthYearly1->currentIndex() < 0) {
        refuse(m_msgSelectMonth, cmbMonthYearly1);
        return false;
    }

    // From here on the schedule is written; the type becomes RECURRENCE even when no occurrence
    // option is checked and the recurrence type stays as it was.
    m_oSchedule->SetScheduleType(QStringLiteral("RECURRENCE"));
    if (optOccurs->checkedButton())
        m_oSchedule->SetRecurrenceType(stored(occurs));
    // Reads the chosen item's data; the refusals above make sure each list used here has a
    // selection.
    const auto data = [](const QComboBox *box) { return box->currentData().toInt(); };
    switch (occurs) {
    case BySeconds:
        m_oSchedule->SetRecurrenceSecondsEvery(pvEverySeconds->value());
        break;
    case ByMinutes:
        m_oSchedule->SetRecurrenceMinutesEvery(pvEveryMinutes->value());
        break;
    case ByHours:
        m_oSchedule->SetRecurrenceHoursEvery(pvEveryHours->value());
        break;
    case Daily:
        m_oSchedule->SetRecurrenceDailyEvery(pvEveryDaily->value());
        break;
    case Weekly:
        m_oSchedule->SetRecurrenceWeeklyEvery(pvEveryWeekly->value());
        // Clearing first means days the user unchecked don't survive in the schedule.
        m_oSchedule->ClearRecurrenceWeeklyDayOfWeek();
        // Monday to Saturday, then Sunday.
        for (const auto &[box, day] : weekDays())
            if (box->isChecked())
                m_oSchedule->SetRecurrenceWeeklyDayOfWeek(day);
        break;
    case Monthly:
        m_oSchedule->SetRecurrenceMonthlyType(stored(monthly));
        if (monthly == MonthlyOnDate) {
            m_oSchedule->SetRecurrenceMonthlyDateOfMonth(pvDaysEvery->value());
            m_oSchedule->SetRecurrenceMonthlyEvery(pvMonthsEvery->value());
        } else {
            // Any monthly choice other than on-date writes the week-day row.
            m_oSchedule->SetRecurrenceMonthlyPeriodeOfMonth(pvDayOrdinal->value(), data(cmbDays));
            m_oSchedule->SetRecurrenceMonthlyEvery(pvMonthOrdEvery->value());
        }
        break;
    case Yearly:
        m_oSchedule->SetRecurrenceYearlyType(stored(yearly));
        if (yearly == YearlyOnWeekDay) {
            m_oSchedule->SetRecurrenceYearlyPeriodeOfYear(pvOrdYearly->value(), data(cmbDayOrdYearly),
                                                          data(cmbMonthsYearly));
        } else {
            m_oSchedule->SetRecurrenceYearlyDay(pvDayYearly->value());
            m_oSchedule->SetRecurrenceYearlyMonth(data(cmbMonthYearly1));
            m_oSchedule->SetRecurrenceYearlyEvery(pvYearYearly->value());
        }
        break;
    }
    // As with occurs, the end type is written only when one option is checked.
    const auto ending = checkedKind<Ending>(optDuration);
    if (optDuration->checkedButton())
        m_oSchedule->SetRecurrenceEndType(stored(ending));
    if (ending == AfterOccurrences)
        m_oSchedule->SetRecurrenceEndAfterValue(pvAfterOccurence->value());
    else if (ending == AtEndDate)
        m_oSchedule->SetRecurrenceEndDate(textOf(dtDateTime));
    // The start moment is written for every recurring schedule.
    m_oSchedule->SetStartDateTime(textOf(dtStartDateTime));
    return true;
}

void frmSchedule::cmdOk_Click()
{
    // The whole OK handling runs inside the callable that DialogLook::guard returns for this
    // dialog.
    DialogLook::guard(this)([this] {
        if (Validate()) {
            // A refused Validate keeps the dialog open, with setCancelado not called.
            setCancelado(false);
            accept();
        }
    });
}

} // namespace Olmeret
