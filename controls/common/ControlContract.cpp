#include "controls/common/ControlContract.h"

#include "platform/com/RuntimeError.h"
#include "platform/com/SlotGuard.h"

#include <QScopedValueRollback>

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

void ControlContract::LoadExchange(const Xml::Node &pData)
{
    m_oDataExchange.SetDataExchangeXML(pData);
}

void ControlContract::InitDataToProcess()
{
    m_general.setGPathData(m_oDataExchange.GetPathData());
    // The loaded exchange is the control's own: its job is edited where it stands.
    m_oExchangeFreeDefinition = m_oDataExchange.GetFreeDefinition();
    m_oJob.SetJobNodeXML(m_oExchangeFreeDefinition.selectSingleNode(QStringLiteral("JobDefinition")));
    m_oJob.SetType(m_identity.type);
    m_oJob.SetSubType(m_identity.subType);
    m_oJob.SetExecutionEngine(m_identity.executionEngine);
}

QString ControlContract::GetData(const Xml::Node &model)
{
    PutModel(model);
    return m_oDataExchange.GetDataExchangeXML().xml();
}

Xml::Node ControlContract::GetDataNode(const Xml::Node &model)
{
    PutModel(model);
    // The whole document is copied, so that the answer shares nothing with the control's.
    const Xml::Node copy = m_oDataExchange.GetDataExchangeXML().ownerDocument().cloneNode(true);
    Xml::Node root = copy.firstChild();
    while (root.nodeType() != Xml::NodeType::Element)
        root = root.nextSibling();
    return root;
}

void ControlContract::PutModel(const Xml::Node &model)
{
    if (model.isNull())
        throw Com::runtimeError(Com::ErrObjectNotSet, QString());
    const Xml::Node job = m_oJob.GetJobNodeXML();
    if (job.isNull())
        throw Com::runtimeError(Com::ErrObjectNotSet, QString());
    // A model that already is the whole of the job's free definition is there as it would be
    // put: copying it in would change nothing.
    const Xml::Node current = m_oJob.GetFreeDefinition();
    if (!current || model.parentNode() != current || current.firstChild() != model || model.nextSibling()) {
        // Made in the job's document, so that neither the copy nor the wrapper changes documents.
        Xml::Document document = job.ownerDocument();
        Xml::Node freeDefinition = document.createElement(QStringLiteral("FreeDefinition"));
        freeDefinition.appendChild(document.importNode(model, true));
        m_oJob.SetFreeDefinition(freeDefinition);
    }

    // The job still inside the exchange's wrapper goes out as it stands; one the control put in
    // its place travels as a copy.
    if (job.parentNode() != m_oDataExchange.GetFreeDefinition()) {
        Xml::Node answer = newElement(QStringLiteral("FreeDefinition"));
        answer.appendChild(job.cloneNode(true));
        m_oDataExchange.SetFreeDefinition(answer);
    }
}

void ControlContract::ShowData(const std::function<void(const QString &languageId)> &show)
{
    if (!m_bShowPending)
        return;
    {
        const QScopedValueRollback filling(m_bFilling, true);
        show(m_oDataExchange.GetLanguage());
    }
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
    // A step that fails is logged, and the next one runs.
    const Com::SlotGuard report = m_general.guard(label, QString(), false);
    for (const std::function<void()> &step : steps)
        report(step);
}

void ControlContract::FormModified() const
{
    // The window filled from the job is no change of the user's, whichever handlers it runs.
    if (m_oEventNotifier && !m_bFilling)
        m_oEventNotifier->FormModified();
}

} // namespace Controls
