#pragma once

#include "controls/common/General.h"
#include "controls/common/cJob.h"
#include "platform/jobcontrol/FormEventNotifier.h"
#include "platform/jobcontrol/JobDataExchange.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

namespace Controls {

// The type, sub-type and execution engine that a control writes into every job it receives.
struct JobIdentity {
    QString type;
    QString subType;
    QString executionEngine;
};

// The control's side of the job-control contract, the same in every job control: the state that
// the host's calls fill (folder, notifier, languages, skin, exchange, job) and the shared bodies
// of the Engine members. A control owns one, calls these bodies from its Engine members (adding
// its own labels to errors) and adds what is its own: its model, window, texts and colours.
class ControlContract {
public:
    // Made with the control: a job wrapper without a job, an empty exchange and an empty
    // "Languages" element.
    ControlContract(General &general, JobIdentity identity);

    // SetPathData: the job type's folder (language files and templates).
    void SetPathData(const QString &pData);
    // SetData: LoadExchange, then InitDataToProcess.
    void LoadExchange(const QString &pData);
    // SetDataNode: the same with the exchange's root element, taken as it is.
    void LoadExchange(const Xml::Node &pData);
    // The data folder becomes the library's gPathData; the exchange's FreeDefinition is kept and
    // its JobDefinition becomes the job (live, no copy), stamped with the control's identity.
    void InitDataToProcess();
    // GetData: the model (the control's free-definition element) replaces the job's
    // FreeDefinition (as a copy inside a new wrapper), the job goes out in the exchange (a copy
    // when the control replaced it), and the exchange text comes back. 91 without a model or a job.
    QString GetData(const Xml::Node &model);
    // GetDataNode: the same, answering a copy of the exchange in a document of its own.
    Xml::Node GetDataNode(const Xml::Node &model);
    // ShowData: only while pending (from InitControl on), `show` runs with the exchange's language
    // (the control's texts, then its model and window); pending ends when it returns, so a
    // failure lets the next ShowData try again. What `show` raises through FormModified is
    // the filling's own and reaches no one.
    void ShowData(const std::function<void(const QString &languageId)> &show);
    // InitControl: keeps the skin, the notifier, a copy of the languages and the exchange's
    // language, marks the data pending, then runs the control's own steps. Each step that fails
    // is reported (ShowError with `label`, no title, no box) and the next one runs.
    void InitControl(JobControl::FormEventNotifier *pNotifier, const Xml::Node &pLanguages,
                     const std::shared_ptr<Ilbrand::cSkin> &pSkin, const QString &label,
                     const QList<std::function<void()>> &controlSteps = {});
    void ChangeInterfaceLanguage(const QString &pLanguageId) { m_sInterfaceLanguage = pLanguageId; }
    void ChangeSettings(const std::shared_ptr<Ilbrand::cSkin> &pSkin) { m_oSkin = pSkin; }
    // The description languages, kept as given.
    void setLanguages(const Xml::Node &pLanguages) { m_oLanguages = pLanguages; }

    // Tells the host that the user changed the job (nothing before InitControl, nor while
    // ShowData fills the window).
    void FormModified() const;

    General &general() const { return m_general; }
    const JobIdentity &identity() const { return m_identity; }
    cJob &oJob() { return m_oJob; }
    const cJob &oJob() const { return m_oJob; }
    JobControl::JobDataExchange &oDataExchange() { return m_oDataExchange; }
    const JobControl::JobDataExchange &oDataExchange() const { return m_oDataExchange; }
    JobControl::FormEventNotifier *oEventNotifier() const { return m_oEventNotifier; }
    const Xml::Node &oLanguages() const { return m_oLanguages; }
    const Xml::Node &oExchangeFreeDefinition() const { return m_oExchangeFreeDefinition; }
    const QString &sPathData() const { return m_sPathData; }
    const std::shared_ptr<Ilbrand::cSkin> &oSkin() const { return m_oSkin; }
    const QString &sInterfaceLanguage() const { return m_sInterfaceLanguage; }
    bool bShowPending() const { return m_bShowPending; }

private:
    // GetData's steps up to the answer: the exchange then holds the job to send.
    void PutModel(const Xml::Node &model);

    General &m_general;
    JobIdentity m_identity;
    QPointer<JobControl::FormEventNotifier> m_oEventNotifier;
    bool m_bShowPending = false;
    bool m_bFilling = false;
    Xml::Node m_oExchangeFreeDefinition;
    cJob m_oJob;
    JobControl::JobDataExchange m_oDataExchange;
    Xml::Node m_oLanguages;
    QString m_sPathData;
    std::shared_ptr<Ilbrand::cSkin> m_oSkin;
    QString m_sInterfaceLanguage;
};

} // namespace Controls
