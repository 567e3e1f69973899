/*
 * The payload has target before spell, but CastOnTarget takes spell first; a refused cast still
 * returns true.
 */
#include "gravelmarch/Protocol/SvCastIdSpell.h"

#include "gravelmarch/Protocol/OrderEvents.h"

bool SvCastIdSpell::Execute(tessel::Packet& received)
{
    const int player = ReadInt32(received);
    const int target = ReadInt32(received);
    const int spell = ReadInt32(received);
    CastOnTarget(player, spell, target);
    return true;
}
