/*
 * Builds the unit by reading its type and faction from Lua, then running its script initialiser.
 */
#include "gravelmarch/Game/ZombieMaggot.h"

#include "core/LuaLookup.h"
#include "gravelmarch/Game/LuaInitialiser.h"

ZombieMaggot::ZombieMaggot()
{
    m_type = tessel::GetLuaInt("ZOMBIE_MAGGOT");
    m_faction = tessel::GetLuaInt("FACTION_ZOMBIE");
    ZombieMaggot::Init();
    // Follows Init, which loads the script's statistics.
    FillHealth();
}

void ZombieMaggot::Init()
{
    CallLuaInitialiser("InitZombieMaggot", this);
}
