/*
 * Casts at a ground point. Each read is its own statement because C++ leaves argument evaluation
 * order open.
 */
#include "gravelmarch/Protocol/SvCastPositionSpell.h"

#include "gravelmarch/Protocol/OrderEvents.h"

bool SvCastPositionSpell::Execute(tessel::Packet& received)
{
    const int player = ReadInt32(received);
    const float x = received.ReadFloat();
    const float z = received.ReadFloat();
    const int spell = ReadInt32(received);
    CastAtPosition(player, spell, x, z);
    return true;
}
