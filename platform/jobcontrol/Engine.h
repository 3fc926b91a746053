#pragma once

#include "platform/xml/Dom.h"

#include <QObject>
#include <QString>
#include <memory>

namespace Ilbrand {
class cSkin;
}

namespace JobControl {

class FormEventNotifier;

// The contract between the designer's job window and the job control it hosts. Every job
// control is a QWidget that implements it (Q_INTERFACES(JobControl::Engine)); the designer calls
// nothing else of a control. On the window's first activation the designer calls SetPathData,
// InitControl, SetData and, once the control is visible, ShowData; on save Validate and, only
// when that answers true, GetData. Errors cross as Com::ComError.
class Engine {
public:
    virtual ~Engine() = default;

    // The data-exchange text (JobDataExchange) carrying the job.
    virtual void SetData(const QString &pData) = 0;
    // The data-exchange text with the edited job.
    virtual QString GetData() = 0;
    // False refuses the save (the control has told the user why).
    virtual bool Validate() = 0;
    // The control's title ("Job - Sensor Script").
    virtual QString Caption() = 0;
    // The job type's folder: the control's templates and language files.
    virtual void SetPathData(const QString &pData) = 0;
    // Fills the control from the data given to SetData.
    virtual void ShowData() = 0;
    // The description languages changed: a copy of the settings' Languages element.
    virtual void UpdateLanguages(const Xml::Node &pLanguages) = 0;
    // The interface language changed.
    virtual void ChangeInterfaceLanguage(const QString &pLanguageId) = 0;
    // The skin changed.
    virtual void ChangeSettings(const std::shared_ptr<Ilbrand::cSkin> &pSkin) = 0;
    // The host's form event notifier (the host keeps owning it), a copy of the description
    // languages and the skin.
    virtual void InitControl(FormEventNotifier *pNotifier, const Xml::Node &pLanguages,
                             const std::shared_ptr<Ilbrand::cSkin> &pSkin) = 0;
};

} // namespace JobControl

// The version of the contract: a plug-in built against another version is not loaded.
#define ILBRAND_JOBCONTROL_ENGINE_IID "Ilbrand.JobControl.Engine/1"
Q_DECLARE_INTERFACE(JobControl::Engine, ILBRAND_JOBCONTROL_ENGINE_IID)
