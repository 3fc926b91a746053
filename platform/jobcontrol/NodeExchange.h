#pragma once

#include "platform/xml/Dom.h"

#include <QObject>

namespace JobControl {

// What a job control may offer beside Engine: the data exchange as a DOM instead of a text, so
// that a large job reaches the control and comes back without being written out and read
// again. The host asks for it (qobject_cast on the control) and uses it in place of SetData and
// GetData; a control without it gets the texts. Same checks, errors and results as the texts.
class NodeExchange {
public:
    virtual ~NodeExchange() = default;

    // SetData with the exchange's root element (DataExchange) itself: from now on the control's
    // own, the host keeps nothing of it.
    virtual void SetDataNode(const Xml::Node &pData) = 0;
    // GetData as the root of a document of its own, which the host keeps: the same exchange as
    // GetData's text. The control keeps nothing of it.
    virtual Xml::Node GetDataNode() = 0;
};

} // namespace JobControl

#define ILBRAND_JOBCONTROL_NODEEXCHANGE_IID "Ilbrand.JobControl.NodeExchange/1"
Q_DECLARE_INTERFACE(JobControl::NodeExchange, ILBRAND_JOBCONTROL_NODEEXCHANGE_IID)
