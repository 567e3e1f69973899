#pragma once
// "CAST_POSITION_SPELL" (int player, float x, float z, int spell type): a cast at a point.
#include "gravelmarch/Protocol/OrderEvents.h"
#include "gravelmarch/Server/OrderPayload.h"
#include "gravelmarch/Server/ServerCastOrder.h"

class ServerCastPositionSpell : public ServerCastOrder {
public:
    ServerCastPositionSpell() : ServerCastOrder("CAST_POSITION_SPELL", "iffi", "SV_CAST_POSITION_SPELL") {}

protected:
    bool Cast(const OrderPayload& order) override
    {
        return CastAtPosition(order.Int(0), order.Int(3), order.Float(1), order.Float(2));
    }
};
