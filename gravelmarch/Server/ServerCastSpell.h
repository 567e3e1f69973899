#pragma once
// "CAST_SPELL" (three ints, the first the casting player). No client sends it and the world has
// no cast for it: it is posted as an event of its id (which the world drops) and, since no spell
// was cast, it is never sent on, so no client shows a spell that did not happen.
#include "core/Singleton.h"
#include "gravelmarch/Game/Event.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Server/OrderPayload.h"
#include "gravelmarch/Server/ServerCastOrder.h"

class ServerCastSpell : public ServerCastOrder {
public:
    ServerCastSpell() : ServerCastOrder("CAST_SPELL", "iii", "SV_CAST_SPELL") {}

protected:
    bool Cast(const OrderPayload& order) override
    {
        tessel::Singleton<EventManager>::Instance().SendEvent(GetId(), Event::Value(static_cast<int>(order.Int(0))),
                                                              Event::Value(static_cast<int>(order.Int(1))),
                                                              Event::Value(static_cast<int>(order.Int(2))));
        return false;
    }
};
