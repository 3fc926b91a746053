#pragma once

#include "controls/common/JobControlBase.h"
#include "platform/jobcontrol/NodeExchange.h"

namespace Controls {

// A job control that also takes and gives the data exchange as a DOM: the same steps, trail and
// answers as SetData and GetData.
class NodeExchangeControlBase : public JobControlBase, public JobControl::NodeExchange {
    Q_OBJECT
    Q_INTERFACES(JobControl::NodeExchange)

public:
    void SetDataNode(const Xml::Node &pData) final { SetDataNodeBody(pData); }
    Xml::Node GetDataNode() final { return GetDataNodeBody(); }

protected:
    using JobControlBase::JobControlBase;
};

} // namespace Controls
