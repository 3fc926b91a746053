#pragma once

#include "editors/ScheduleKinds.h"
#include "platform/widgets/BorderlessDialog.h"

#include <QList>
#include <QString>
#include <memory>
#include <utility>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace Olmeret {

class cScheduler;

// The schedule editor: a single start, or a recurrence by seconds, minutes, hours, days, weeks,
// months or years from that start until an end. OK checks the choices and only then writes them
// into the definition; a refusal shows its message, moves the focus and writes nothing.
// Escape and closing are Cancel.
class frmSchedule : public Widgets::BorderlessDialog {
    Q_OBJECT
public:
    explicit frmSchedule(QWidget *parent = nullptr);
    ~frmSchedule() override;

    const std::shared_ptr<cScheduler> &oSchedule() const { return m_oSchedule; }
    void setOSchedule(std::shared_ptr<cScheduler> schedule) { m_oSchedule = std::move(schedule); }
    const QString &sPathPatterns() const { return m_sPathPatterns; }
    void setSPathPatterns(const QString &path) { m_sPathPatterns = path; }

    // Checks the controls and writes them into the definition; false after a refusal.
    bool Validate();

    // Skin colours and the texts of the current language.
    void Form_Load();
    // Fills the lists, sets the defaults and shows the definition; later calls do nothing.
    void Form_Activate();

private:
    void ChangeSettings();
    void ChangeLanguage();
    void InitControls();
    void InitScheduleProperties();
    void chkEnabledSchedule_Click();
    void optOccurs_Click(int index);
    void optMonthly_Click(int index);
    void optYearly_Click(int index);
    void optDuration_Click(int index);
    void cmbMonthYearly1_Click();
    void cmdOk_Click();
    // Shows the message of a refusal and moves the focus to `control`.
    void refuse(const QString &message, QWidget *control);
    QList<QCheckBox *> dayBoxes() const;
    // Each day's box with its week-day number, Monday to Sunday.
    QList<std::pair<QCheckBox *, ScheduleKinds::WeekDay>> weekDays() const;
    QList<QLabel *> labels() const;
    QList<QRadioButton *> options() const;

    std::shared_ptr<cScheduler> m_oSchedule;
    QString m_sPathPatterns;
    bool m_activated = false;
    QString m_msgDayWeek;
    QString m_msgDayOfWeek;
    QString m_msgSelectDay;
    QString m_msgSelectMonth;

    QFrame *panelContenedor;
    QCheckBox *chkEnabledSchedule;
    QGroupBox *fraStartDateTime;
    QDateTimeEdit *dtStartDateTime;
    QGroupBox *fraOccurs;
    QButtonGroup *optOccurs;
    QGroupBox *fraDetailOccurs;
    QTabWidget *tabDetailOccurs;
    QLabel *lblEverySeconds;
    QSpinBox *pvEverySeconds;
    QLabel *lblSeconds;
    QLabel *lblEveryMinutes;
    QSpinBox *pvEveryMinutes;
    QLabel *lblMinutes;
    QLabel *lblEveryHours;
    QSpinBox *pvEveryHours;
    QLabel *lblHours;
    QLabel *lblEveryDaily;
    QSpinBox *pvEveryDaily;
    QLabel *lblDaily;
    QLabel *lblEveryWeekly;
    QSpinBox *pvEveryWeekly;
    QLabel *lblWeekly;
    QCheckBox *chkMonday;
    QCheckBox *chkTuesday;
    QCheckBox *chkWednesday;
    QCheckBox *chkThursday;
    QCheckBox *chkFriday;
    QCheckBox *chkSaturday;
    QCheckBox *chkSunday;
    QButtonGroup *optMonthly;
    QSpinBox *pvDaysEvery;
    QLabel *lblEveryDay;
    QSpinBox *pvMonthsEvery;
    QLabel *lblMonths;
    QSpinBox *pvDayOrdinal;
    QComboBox *cmbDays;
    QLabel *lblEveryMonth;
    QSpinBox *pvMonthOrdEvery;
    QLabel *lblMonthsOrd;
    QButtonGroup *optYearly;
    QSpinBox *pvOrdYearly;
    QComboBox *cmbDayOrdYearly;
    QLabel *lblMonthYearly;
    QComboBox *cmbMonthsYearly;
    QComboBox *cmbMonthYearly1;
    QSpinBox *pvDayYearly;
    QLabel *lblYearlyOf;
    QLabel *lblEveryYear;
    QSpinBox *pvYearYearly;
    QLabel *lblYear;
    QGroupBox *fraDuration;
    QButtonGroup *optDuration;
    QSpinBox *pvAfterOccurence;
    QLabel *lblOcurrences;
    QDateTimeEdit *dtDateTime;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;
};

} // namespace Olmeret
