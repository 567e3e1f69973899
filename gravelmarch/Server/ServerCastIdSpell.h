#pragma once
// "CAST_ID_SPELL" (int player, int target id, int spell type): a cast on an object.
#include "gravelmarch/Protocol/OrderEvents.h"
#include "gravelmarch/Server/OrderPayload.h"
#include "gravelmarch/Server/ServerCastOrder.h"

class ServerCastIdSpell : public ServerCastOrder {
public:
    ServerCastIdSpell() : ServerCastOrder("CAST_ID_SPELL", "iii", "SV_CAST_ID_SPELL") {}

protected:
    bool Cast(const OrderPayload& order) override { return CastOnTarget(order.Int(0), order.Int(2), order.Int(1)); }
};
