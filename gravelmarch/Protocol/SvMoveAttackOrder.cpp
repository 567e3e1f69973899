/*
 * Posts x and z as one ground point, leaving the third slot to a filler, then echoes through the
 * handler.
 */
#include "gravelmarch/Protocol/SvMoveAttackOrder.h"

#include "gravelmarch/Protocol/OrderEvents.h"

bool SvMoveAttackOrder::Execute(tessel::Packet& received)
{
    const int unit = ReadInt32(received);
    const float x = received.ReadFloat();
    const float z = received.ReadFloat();
    PostOrderEvent("MOVE_ATTACK_ORDER", Event::Value(unit), GroundPoint(x, z), Event::Filler());
    EchoThroughHandler();
    return true;
}
