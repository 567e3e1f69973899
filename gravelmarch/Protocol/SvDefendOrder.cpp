/*
 * Posts the three values in the order read, filling every event slot, then echoes the order.
 */
#include "gravelmarch/Protocol/SvDefendOrder.h"

#include "gravelmarch/Protocol/OrderEvents.h"

bool SvDefendOrder::Execute(tessel::Packet& received)
{
    const int a = ReadInt32(received);
    const int b = ReadInt32(received);
    const int c = ReadInt32(received);
    PostOrderEvent("DEFEND_ORDER", Event::Value(a), Event::Value(b), Event::Value(c));
    Send();
    return true;
}
