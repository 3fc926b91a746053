#include "controls/common/ControlContract.h"

#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"

#include <exception>

namespace Controls {

namespace {

Xml::Node newElement(const QString &name)
{
    QString elementName = name;
    return General::GetNewNode(static_cast<qint32>(Xml::NodeType::Element), elementName);
}

} // namespace

ControlContract::ControlContract(General &general, JobIdentity identity)
    : m_general(general), m_identity(std::move(identity)), m_oLanguages(newElement(QStringLiteral("Languages")))
{
}

void ControlContract::SetPathData(const QString &pData)
{
    m_sPathData = pData;
}

void ControlContract::LoadExchange(const QString &pData)
{
    m_oDataExchange.SetDataExchangeXML(pData);
}

void ControlContract::InitDataToProcess()
{
    m_general.setGPathData(m_oDataExchange.GetPathData());
    m_oExchangeFreeDefinition = m_oDataExchange.GetFreeDefinition().cloneNode(true);
    m_oJob.SetJobNodeXML(m_oExchangeFreeDefinition.selectSingleNode(QStringLiteral("JobDefinition")));
    m_oJob.SetType(m_identity.type);
    m_oJob.SetSubType(m_identity.subType);
    m_oJob.SetExecutionEngine(m_identity.executionEngine);
}

QString ControlContract::GetData(const Xml::Node &model)
{
    if (model.isNull())
        throw Com::runtimeError(Com::ErrObjectNotSet, QString());
    const QString wrapperName = QStringLiteral("FreeDefinition");
    Xml::Node freeDefinition = newElement(wrapperName);
    freeDefinition.appendChild(model.cloneNode(true));
    m_oJob.SetFreeDefinition(freeDefinition.cloneNode(true));

    Xml::Node answer = newElement(wrapperName);
    answer.appendChild(m_oJob.GetJobNodeXML().cloneNode(true));
    m_oDataExchange.SetFreeDefinition(answer.cloneNode(true));
    return m_oDataExchange.GetDataExchangeXML().xml();
}

void ControlContract::ShowData(const std::function<void(const QString &languageId)> &show)
{
    if (!m_bShowPending)
        return;
    show(m_oDataExchange.GetLanguage());
    m_bShowPending = false;
}

void ControlContract::InitControl(JobControl::FormEventNotifier *pNotifier, const Xml::Node &pLanguages,
                                  const std::shared_ptr<Ilbrand::cSkin> &pSkin, const QString &label,
                                  const QList<std::function<void()>> &controlSteps)
{
    QList<std::function<void()>> steps{
        [&] { m_oSkin = pSkin; },
        [&] { m_oEventNotifier = pNotifier; },
        [&] { m_oLanguages = pLanguages.cloneNode(true); },
        [&] { m_sInterfaceLanguage = m_oDataExchange.GetLanguage(); },
        [&] { m_bShowPending = true; },
    };
    steps.append(controlSteps);
    for (const std::function<void()> &step : steps) {
        try {
            Com::trail(QStringView(), step);
        } catch (const Com::ComError &error) {
            m_general.ShowError(error, label, QString(), false);
        }
    }
}

void ControlContract::FormModified() const
{
    if (m_oEventNotifier)
        m_oEventNotifier->FormModified();
}

} // namespace Controls
