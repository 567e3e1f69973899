/*
 * Passes the hero id on as a signed byte, so 255 becomes -1.
 */
#include "gravelmarch/Protocol/SvAssignHeroId.h"

bool SvAssignHeroId::Execute(tessel::Packet& received)
{
    if (GetGame() == nullptr)
        return false;
    GetGame()->AssignHero(static_cast<std::int8_t>(received.ReadByte()));
    return true;
}
