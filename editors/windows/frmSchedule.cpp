#include "editors/windows/frmSchedule.h"

#include "editors/General.h"
#include "editors/cScheduler.h"
#include "editors/windows/DialogLook.h"
#include "platform/com/Convert.h"
#include "platform/com/DateValue.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/outside/LanguageManager.h"
#include "platform/outside/Prompts.h"
#include "platform/widgets/SkinColours.h"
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

namespace {

const QString formName = QStringLiteral("frmSchedule");
const QString separator = QStringLiteral("|");

// The stored kinds, by the index of the option that stands for them.
const QStringList occursKinds{QStringLiteral("SECONDS"), QStringLiteral("MINUTES"), QStringLiteral("HOURS"),
                              QStringLiteral("DAILY"),   QStringLiteral("WEEKDLY"), QStringLiteral("MONTHLY"),
                              QStringLiteral("YEARLY")};
const QStringList monthlyKinds{QStringLiteral("DAY"), QStringLiteral("PERIODE")};
const QStringList yearlyKinds{QStringLiteral("PERIODE"), QStringLiteral("DAY")};
const QStringList endKinds{QStringLiteral("NOEND"), QStringLiteral("AFTEROCURRENCE"), QStringLiteral("ENDDATE")};

template <typename W>
W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QSpinBox *numberField(const char *name, int largest)
{
    auto *field = named(new QSpinBox, QString::fromLatin1(name));
    field->setRange(1, largest);
    field->setValue(1);
    return field;
}

QLabel *label(const char *name, const QString &text, QWidget *buddy = nullptr)
{
    auto *result = named(new QLabel(text), QString::fromLatin1(name));
    result->setBuddy(buddy);
    return result;
}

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

// An option array: members named after the array with their index, ids the indexes.
QButtonGroup *optionArray(QObject *owner, const QString &name, const QStringList &captions)
{
    auto *group = named(new QButtonGroup(owner), name);
    for (int index = 0; index < captions.size(); ++index)
        group->addButton(named(new QRadioButton(captions[index]), name + QString::number(index)), index);
    return group;
}

// A row of widgets, stretched at the end.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    auto *layout = new QHBoxLayout;
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    layout->addStretch();
    return layout;
}

QWidget *page(std::initializer_list<QLayout *> rows)
{
    auto *result = new QWidget;
    auto *layout = new QVBoxLayout(result);
    for (QLayout *each : rows)
        layout->addLayout(each);
    layout->addStretch();
    return result;
}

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
                            {QStringLiteral("By &Seconds"), QStringLiteral("By &Minutes"), QStringLiteral("By &Hours"),
                             QStringLiteral("&Daily"), QStringLiteral("&Weekly"), QStringLiteral("Mo&nthly"),
                             QStringLiteral("&Yearly")});
    auto *occursLayout = new QVBoxLayout(fraOccurs);
    for (QAbstractButton *option : optOccurs->buttons())
        occursLayout->addWidget(option);
    occursLayout->addStretch();

    fraDetailOccurs = named(new QGroupBox(QStringLiteral("By Seconds")), QStringLiteral("fraDetailOccurs"));
    tabDetailOccurs = named(new QTabWidget, QStringLiteral("tabDetailOccurs"));
    tabDetailOccurs->tabBar()->hide();
    tabDetailOccurs->setAutoFillBackground(true);
    (new QVBoxLayout(fraDetailOccurs))->addWidget(tabDetailOccurs);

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
    for (int index = 0; index < dayBoxes().size(); ++index)
        days->addWidget(dayBoxes()[index], index / 4, index % 4);
    tabDetailOccurs->addTab(page({row({lblEveryWeekly, pvEveryWeekly, lblWeekly}), days}), QStringLiteral("Weekly"));

    optMonthly = optionArray(this, QStringLiteral("optMonthly"), {QStringLiteral("D&ay"), QStringLiteral("T&he")});
    pvDaysEvery = numberField("pvDaysEvery", 31);
    pvMonthsEvery = numberField("pvMonthsEvery", 1000000);
    lblEveryDay = label("lblEveryDay", QStringLiteral("of E&very"), pvMonthsEvery);
    lblMonths = label("lblMonths", QStringLiteral("Month(s)"));
    pvDayOrdinal = numberField("pvDayOrdinal", 5);
    cmbDays = list("cmbDays");
    pvMonthOrdEvery = numberField("pvMonthOrdEvery", 1000000);
    lblEveryMonth = label("lblEveryMonth", QStringLiteral("of Eve&ry"), pvMonthOrdEvery);
    lblMonthsOrd = label("lblMonthsOrd", QStringLiteral("Month(s)"));
    tabDetailOccurs->addTab(
        page({row({optMonthly->button(0), pvDaysEvery, lblEveryDay, pvMonthsEvery, lblMonths}),
              row({optMonthly->button(1), pvDayOrdinal, cmbDays, lblEveryMonth, pvMonthOrdEvery, lblMonthsOrd})}),
        QStringLiteral("Monthly"));

    optYearly = optionArray(this, QStringLiteral("optYearly"), {QStringLiteral("T&he"), QStringLiteral("Th&e")});
    pvOrdYearly = numberField("pvOrdYearly", 5);
    cmbDayOrdYearly = list("cmbDayOrdYearly");
    cmbMonthsYearly = list("cmbMonthsYearly");
    lblMonthYearly = label("lblMonthYearly", QStringLiteral("o&f"), cmbMonthsYearly);
    cmbMonthYearly1 = list("cmbMonthYearly1");
    pvDayYearly = numberField("pvDayYearly", 31);
    lblYearlyOf = label("lblYearlyOf", QStringLiteral("of"), cmbMonthYearly1);
    pvYearYearly = numberField("pvYearYearly", 100000);
    lblEveryYear = label("lblEveryYear", QStringLiteral("of Ever&y"), pvYearYearly);
    lblYear = label("lblYear", QStringLiteral("Year(s)"));
    tabDetailOccurs->addTab(
        page({row({optYearly->button(0), pvOrdYearly, cmbDayOrdYearly, lblMonthYearly, cmbMonthsYearly}),
              row({optYearly->button(1), pvDayYearly, lblYearlyOf, cmbMonthYearly1, lblEveryYear, pvYearYearly,
                   lblYear})}),
        QStringLiteral("Yearly"));

    fraDuration = named(new QGroupBox(QStringLiteral("Duration")), QStringLiteral("fraDuration"));
    optDuration = optionArray(this, QStringLiteral("optDuration"),
                              {QStringLiteral("No &End Date"), QStringLiteral("A&fter"), QStringLiteral("Da&te")});
    pvAfterOccurence = numberField("pvAfterOccurence", 100000000);
    lblOcurrences = label("lblOcurrences", QStringLiteral("Ocurrence(s)"));
    dtDateTime = picker("dtDateTime");
    auto *durationLayout = new QVBoxLayout(fraDuration);
    durationLayout->addLayout(row({optDuration->button(0)}));
    durationLayout->addLayout(row({optDuration->button(1), pvAfterOccurence, lblOcurrences}));
    durationLayout->addLayout(row({optDuration->button(2), dtDateTime}));

    cmdOk = named(new QPushButton(QStringLiteral("&Ok")), QStringLiteral("cmdOk"));
    cmdCancel = named(new QPushButton(QStringLiteral("&Cancel")), QStringLiteral("cmdCancel"));
    cmdOk->setDefault(true);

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
    buttons->insertStretch(0);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    connect(chkEnabledSchedule, &QCheckBox::toggled, this, &frmSchedule::chkEnabledSchedule_Click);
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
    connect(cmbMonthYearly1, &QComboBox::currentIndexChanged, this, &frmSchedule::cmbMonthYearly1_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmSchedule::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSchedule::reject);

    // The dialog opens unchecked, with the states the first members of the arrays imply.
    chkEnabledSchedule_Click();
    optMonthly_Click(0);
    optYearly_Click(0);
    optDuration_Click(0);
}

frmSchedule::~frmSchedule() = default;

QList<QCheckBox *> frmSchedule::dayBoxes() const
{
    return {chkMonday, chkTuesday, chkWednesday, chkThursday, chkFriday, chkSaturday, chkSunday};
}

QList<QLabel *> frmSchedule::labels() const
{
    return {lblDaily,  lblEveryDaily, lblEveryDay,  lblEveryHours,  lblEveryMinutes, lblEveryMonth, lblEverySeconds,
            lblEveryWeekly, lblHours, lblMinutes,   lblMonths,      lblMonthsOrd,    lblMonthYearly, lblOcurrences,
            lblSeconds, lblWeekly,    lblYearlyOf,  lblYear,        lblEveryYear};
}

QList<QRadioButton *> frmSchedule::options() const
{
    QList<QRadioButton *> result;
    for (QButtonGroup *group : {optDuration, optMonthly, optOccurs, optYearly})
        for (QAbstractButton *button : group->buttons())
            result.append(static_cast<QRadioButton *>(button));
    return result;
}

void frmSchedule::Form_Load()
{
    ChangeSettings();
    ChangeLanguage();
}

void frmSchedule::Form_Activate()
{
    if (m_activated)
        return;
    General::FillComboDays(*cmbDays->model());
    General::FillComboDays(*cmbDayOrdYearly->model());
    General::FillComboMonths(*cmbMonthsYearly->model());
    General::FillComboMonths(*cmbMonthYearly1->model());
    for (QComboBox *box : {cmbDays, cmbDayOrdYearly, cmbMonthsYearly, cmbMonthYearly1})
        box->setCurrentIndex(0);
    InitControls();
    InitScheduleProperties();
    m_activated = true;
}

void frmSchedule::ChangeSettings()
{
    const std::shared_ptr<Ilbrand::cSkin> skin = DialogLook::currentSkin();
    if (!skin)
        return;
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
    if (skin->GetTabBackColor() >= 0)
        Widgets::setBackColor(dtDateTime->calendarWidget(), skin->GetTabBackColor());
    for (QWidget *widget : {cmdOk, cmdCancel})
        Widgets::setBackColor(widget, skin->GetButtonBackColor());
    Widgets::setBackColor(this, skin->GetFormBackColor());
}

void frmSchedule::ChangeLanguage()
{
    Com::trail(u" frmSchedule.ChangeLanguage() ", [&] {
        const std::unique_ptr<Outside::LanguageManager> texts = DialogLook::currentLanguage();
        if (!texts)
            return;
        const auto text = [&](const QString &key, const std::function<void(const QString &)> &apply) {
            DialogLook::applyText(*texts, formName, key, apply);
        };
        text(QStringLiteral("Caption"), [this](const QString &value) { setWindowTitle(QLatin1Char(' ') + value); });
        text(QStringLiteral("MsgDayWeek"), [this](const QString &value) { m_msgDayWeek = value; });
        text(QStringLiteral("MsgDayOfWeek"), [this](const QString &value) { m_msgDayOfWeek = value; });
        text(QStringLiteral("MsgSelectDay"), [this](const QString &value) { m_msgSelectDay = value; });
        text(QStringLiteral("MsgSelectMonth"), [this](const QString &value) { m_msgSelectMonth = value; });
        for (QAbstractButton *button : QList<QAbstractButton *>{chkEnabledSchedule, cmdOk, cmdCancel})
            text(button->objectName(), [button](const QString &value) { button->setText(value); });
        for (QCheckBox *box : dayBoxes())
            text(box->objectName(), [box](const QString &value) { box->setText(value); });
        for (QLabel *each : labels())
            text(each->objectName(), [each](const QString &value) { each->setText(value); });
        for (QGroupBox *frame : {fraOccurs, fraStartDateTime, fraDetailOccurs, fraDuration})
            text(frame->objectName(), [frame](const QString &value) { frame->setTitle(value); });
        for (QRadioButton *option : options())
            text(option->objectName(), [option](const QString &value) { option->setText(value); });
        fraDetailOccurs->setTitle(optOccurs->button(0)->text());
    });
}

void frmSchedule::InitControls()
{
    optOccurs->button(0)->setChecked(true);
    optDuration->button(0)->setChecked(true);
    optMonthly->button(0)->setChecked(true);
    optYearly->button(0)->setChecked(true);
    for (QSpinBox *field : findChildren<QSpinBox *>(QString(), Qt::FindChildrenRecursively))
        field->setValue(1);
    dtDateTime->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    dtStartDateTime->setDateTime(QDateTime::currentDateTime());
    for (QCheckBox *box : dayBoxes())
        box->setChecked(false);
    for (QComboBox *box : {cmbDays, cmbDayOrdYearly, cmbMonthsYearly, cmbMonthYearly1})
        box->setCurrentIndex(-1);
}

void frmSchedule::InitScheduleProperties()
{
    Com::trail(u" frmSchedule.InitScheduleProperties() ", [&] {
        if (m_oSchedule->GetScheduleType() == QLatin1String("SINGLE")) {
            chkEnabledSchedule->setChecked(false);
            return;
        }
        chkEnabledSchedule->setChecked(true);
        const QString kind = m_oSchedule->GetRecurrenceType();
        const auto selectByData = [](QComboBox *box, const QString &value) {
            box->setCurrentIndex(General::GetIndexForItemData(*box->model(), Com::cvLong(value)));
        };
        switch (occursKinds.indexOf(kind)) {
        case 0:
            optOccurs->button(0)->setChecked(true);
            pvEverySeconds->setValue(m_oSchedule->GetRecurrenceSecondsEvery());
            break;
        case 1:
            optOccurs->button(1)->setChecked(true);
            pvEveryMinutes->setValue(m_oSchedule->GetRecurrenceMinutesEvery());
            break;
        case 2:
            optOccurs->button(2)->setChecked(true);
            pvEveryHours->setValue(m_oSchedule->GetRecurrenceHoursEvery());
            break;
        case 3:
            optOccurs->button(3)->setChecked(true);
            pvEveryDaily->setValue(m_oSchedule->GetRecurrenceDailyEvery());
            break;
        case 4: {
            optOccurs->button(4)->setChecked(true);
            pvEveryWeekly->setValue(m_oSchedule->GetRecurrenceWeeklyEvery());
            // Week-day numbers 1 Sunday to 7 Saturday.
            const QList<QCheckBox *> byNumber{chkSunday,   chkMonday, chkTuesday,  chkWednesday,
                                              chkThursday, chkFriday, chkSaturday};
            for (const QString &part : m_oSchedule->GetRecurrenceWeeklyAllDays(separator).split(separator)) {
                bool ok = false;
                const int day = part.toInt(&ok);
                if (ok && day >= 1 && day <= 7)
                    byNumber[day - 1]->setChecked(true);
            }
            break;
        }
        case 5: {
            optOccurs->button(5)->setChecked(true);
            const QString monthly = m_oSchedule->GetRecurrenceMonthlyType();
            if (monthly == QLatin1String("DAY")) {
                optMonthly->button(0)->setChecked(true);
                pvDaysEvery->setValue(m_oSchedule->GetRecurrenceMonthlyDateOfMonth());
                pvMonthsEvery->setValue(m_oSchedule->GetRecurrenceMonthlyEvery());
            } else if (monthly == QLatin1String("PERIODE")) {
                optMonthly->button(1)->setChecked(true);
                const QStringList period = m_oSchedule->GetRecurrenceMonthlyPeriodeOfMonth(separator).split(separator);
                pvDayOrdinal->setValue(Com::cvLong(period.first()));
                selectByData(cmbDays, period.last());
                pvMonthOrdEvery->setValue(m_oSchedule->GetRecurrenceMonthlyEvery());
            }
            break;
        }
        case 6: {
            optOccurs->button(6)->setChecked(true);
            const QString yearly = m_oSchedule->GetRecurrenceYearlyType();
            if (yearly == QLatin1String("DAY")) {
                optYearly->button(1)->setChecked(true);
                pvDayYearly->setValue(m_oSchedule->GetRecurrenceYearlyDay());
                cmbMonthYearly1->setCurrentIndex(
                    General::GetIndexForItemData(*cmbMonthYearly1->model(), m_oSchedule->GetRecurrenceYearlyMonth()));
                pvYearYearly->setValue(m_oSchedule->GetRecurrenceYearlyEvery());
            } else if (yearly == QLatin1String("PERIODE")) {
                optYearly->button(0)->setChecked(true);
                const QStringList period = m_oSchedule->GetRecurrenceYearlyPeriodeOfYear(separator).split(separator);
                if (period.size() < 3)
                    throw Com::runtimeError(Com::ErrSubscript, formName);
                pvOrdYearly->setValue(Com::cvLong(period[0]));
                selectByData(cmbDayOrdYearly, period[1]);
                selectByData(cmbMonthsYearly, period[2]);
            }
            break;
        }
        default:
            break;
        }
        const int end = endKinds.indexOf(m_oSchedule->GetRecurrenceEndType());
        if (end >= 0)
            optDuration->button(end)->setChecked(true);
        if (end == 1)
            pvAfterOccurence->setValue(m_oSchedule->GetRecurrenceEndAfterValue());
        else if (end == 2)
            dtDateTime->setDateTime(momentOf(m_oSchedule->GetRecurrenceEndDate()));
        dtStartDateTime->setDateTime(momentOf(m_oSchedule->GetStartDateTime()));
    });
}

void frmSchedule::chkEnabledSchedule_Click()
{
    for (QGroupBox *frame : {fraDetailOccurs, fraDuration, fraOccurs, fraStartDateTime})
        frame->setEnabled(chkEnabledSchedule->isChecked());
}

void frmSchedule::optOccurs_Click(int index)
{
    fraDetailOccurs->setTitle(optOccurs->button(index)->text());
    tabDetailOccurs->setCurrentIndex(index);
}

void frmSchedule::optMonthly_Click(int index)
{
    for (QWidget *widget : QList<QWidget *>{pvDaysEvery, lblEveryDay, pvMonthsEvery, lblMonths})
        widget->setEnabled(index == 0);
    for (QWidget *widget : QList<QWidget *>{pvDayOrdinal, cmbDays, lblEveryMonth, pvMonthOrdEvery, lblMonthsOrd})
        widget->setEnabled(index == 1);
}

void frmSchedule::optYearly_Click(int index)
{
    for (QWidget *widget : QList<QWidget *>{pvOrdYearly, lblMonthYearly, cmbDayOrdYearly, cmbMonthsYearly})
        widget->setEnabled(index == 0);
    for (QWidget *widget :
         QList<QWidget *>{pvYearYearly, lblYearlyOf, lblYear, lblEveryYear, pvDayYearly, cmbMonthYearly1})
        widget->setEnabled(index == 1);
}

void frmSchedule::optDuration_Click(int index)
{
    pvAfterOccurence->setEnabled(index == 1);
    dtDateTime->setEnabled(index == 2);
}

void frmSchedule::cmbMonthYearly1_Click()
{
    if (cmbMonthYearly1->currentIndex() >= 0)
        pvDayYearly->setMaximum(largestDay(cmbMonthYearly1->currentIndex() + 1));
}

void frmSchedule::refuse(const QString &message, QWidget *control)
{
    Outside::Prompts::current().MsgBox(message, Outside::vbOKOnly | Outside::vbInformation, windowTitle());
    control->setFocus(Qt::OtherFocusReason);
}

bool frmSchedule::Validate()
{
    if (!chkEnabledSchedule->isChecked()) {
        m_oSchedule->SetScheduleType(QStringLiteral("SINGLE"));
        return true;
    }
    const int occurs = optOccurs->checkedId();
    const QList<QCheckBox *> weekDays{chkMonday, chkTuesday, chkWednesday, chkThursday,
                                      chkFriday, chkSaturday, chkSunday};
    // Every refusal comes before the first write, so a refused OK leaves the definition as it was.
    if (occurs == 4 && std::none_of(weekDays.begin(), weekDays.end(), [](QCheckBox *box) { return box->isChecked(); })) {
        refuse(m_msgDayWeek, chkMonday);
        return false;
    }
    if (occurs == 5 && optMonthly->checkedId() == 1 && cmbDays->currentIndex() < 0) {
        refuse(m_msgDayOfWeek, cmbDays);
        return false;
    }
    if (occurs == 6 && optYearly->checkedId() == 0) {
        if (cmbDayOrdYearly->currentIndex() < 0) {
            refuse(m_msgSelectDay, cmbDayOrdYearly);
            return false;
        }
        if (cmbMonthsYearly->currentIndex() < 0) {
            refuse(m_msgSelectMonth, cmbMonthsYearly);
            return false;
        }
    }
    if (occurs == 6 && optYearly->checkedId() == 1 && cmbMonthYearly1->currentIndex() < 0) {
        refuse(m_msgSelectMonth, cmbMonthYearly1);
        return false;
    }

    m_oSchedule->SetScheduleType(QStringLiteral("RECURRENCE"));
    if (occurs >= 0)
        m_oSchedule->SetRecurrenceType(occursKinds[occurs]);
    const auto data = [](const QComboBox *box) { return box->currentData().toInt(); };
    switch (occurs) {
    case 0:
        m_oSchedule->SetRecurrenceSecondsEvery(pvEverySeconds->value());
        break;
    case 1:
        m_oSchedule->SetRecurrenceMinutesEvery(pvEveryMinutes->value());
        break;
    case 2:
        m_oSchedule->SetRecurrenceHoursEvery(pvEveryHours->value());
        break;
    case 3:
        m_oSchedule->SetRecurrenceDailyEvery(pvEveryDaily->value());
        break;
    case 4:
        m_oSchedule->SetRecurrenceWeeklyEvery(pvEveryWeekly->value());
        m_oSchedule->ClearRecurrenceWeeklyDayOfWeek();
        // Monday 2 to Saturday 7, then Sunday 1.
        for (int index = 0; index < weekDays.size(); ++index)
            if (weekDays[index]->isChecked())
                m_oSchedule->SetRecurrenceWeeklyDayOfWeek(index == 6 ? 1 : index + 2);
        break;
    case 5:
        m_oSchedule->SetRecurrenceMonthlyType(monthlyKinds[optMonthly->checkedId()]);
        if (optMonthly->checkedId() == 0) {
            m_oSchedule->SetRecurrenceMonthlyDateOfMonth(pvDaysEvery->value());
            m_oSchedule->SetRecurrenceMonthlyEvery(pvMonthsEvery->value());
        } else {
            m_oSchedule->SetRecurrenceMonthlyPeriodeOfMonth(pvDayOrdinal->value(), data(cmbDays));
            m_oSchedule->SetRecurrenceMonthlyEvery(pvMonthOrdEvery->value());
        }
        break;
    case 6:
        m_oSchedule->SetRecurrenceYearlyType(yearlyKinds[optYearly->checkedId()]);
        if (optYearly->checkedId() == 0) {
            m_oSchedule->SetRecurrenceYearlyPeriodeOfYear(pvOrdYearly->value(), data(cmbDayOrdYearly),
                                                          data(cmbMonthsYearly));
        } else {
            m_oSchedule->SetRecurrenceYearlyDay(pvDayYearly->value());
            m_oSchedule->SetRecurrenceYearlyMonth(data(cmbMonthYearly1));
            m_oSchedule->SetRecurrenceYearlyEvery(pvYearYearly->value());
        }
        break;
    default:
        break;
    }
    const int end = optDuration->checkedId();
    if (end >= 0)
        m_oSchedule->SetRecurrenceEndType(endKinds[end]);
    if (end == 1)
        m_oSchedule->SetRecurrenceEndAfterValue(pvAfterOccurence->value());
    else if (end == 2)
        m_oSchedule->SetRecurrenceEndDate(textOf(dtDateTime));
    m_oSchedule->SetStartDateTime(textOf(dtStartDateTime));
    return true;
}

void frmSchedule::cmdOk_Click()
{
    DialogLook::guarded(this, [this] {
        if (Validate()) {
            setCancelado(false);
            accept();
        }
    });
}

} // namespace Olmeret
