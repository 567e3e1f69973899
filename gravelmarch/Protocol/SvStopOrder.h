#pragma once
// "SV_STOP_ORDER": int unit, which the client does not read: nothing happens locally, and the kind
// is echoed through the handler.
#include "gravelmarch/Protocol/EchoedOrder.h"

class SvStopOrder : public EchoedOrder {
public:
    SvStopOrder() : EchoedOrder("SV_STOP_ORDER") {}
    bool Execute(tessel::Packet&) override
    {
        EchoThroughHandler();
        return true;
    }
};
