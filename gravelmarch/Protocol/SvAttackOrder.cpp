/*
 * Posts the attack with a filler in the unused third slot, then echoes the order.
 */
#include "gravelmarch/Protocol/SvAttackOrder.h"

#include "gravelmarch/Protocol/OrderEvents.h"

bool SvAttackOrder::Execute(tessel::Packet& received)
{
    const int unit = ReadInt32(received);
    const int target = ReadInt32(received);
    PostOrderEvent("ATTACK_ORDER", Event::Value(unit), Event::Value(target), Event::Filler());
    Send();
    return true;
}
