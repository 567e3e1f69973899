/*
 * Reads the unit and ground position in wire order, posts them as a move event, then sends the
 * echo.
 */
#include "gravelmarch/Protocol/SvMoveOrder.h"

#include "gravelmarch/Protocol/OrderEvents.h"

bool SvMoveOrder::Execute(tessel::Packet& received)
{
    const int unit = ReadInt32(received);
    const float x = received.ReadFloat();
    const float z = received.ReadFloat();
    PostOrderEvent("MOVE_ORDER", Event::Value(unit), GroundPoint(x, z), Event::Filler());
    Send();
    return true;
}
