/*
 * Casts on the target, then echoes whether or not the cast was accepted here.
 */
#include "gravelmarch/Protocol/SvCastSpell.h"

#include "gravelmarch/Protocol/OrderEvents.h"

bool SvCastSpell::Execute(tessel::Packet& received)
{
    const int player = ReadInt32(received);
    const int target = ReadInt32(received);
    const int spell = ReadInt32(received);
    CastOnTarget(player, spell, target);
    EchoThroughHandler();
    return true;
}
