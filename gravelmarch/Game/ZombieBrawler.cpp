/*
 * Builds the unit by reading its type and faction numbers from Lua, then running its script
 * initialiser.
 */
#include "gravelmarch/Game/ZombieBrawler.h"

#include "core/LuaLookup.h"
#include "gravelmarch/Game/LuaInitialiser.h"

ZombieBrawler::ZombieBrawler()
{
    m_type = tessel::GetLuaInt("ZOMBIE_BRAWLER");
    m_faction = tessel::GetLuaInt("FACTION_ZOMBIE");
    ZombieBrawler::Init();
    // Comes after Init, because the script supplies the statistics.
    FillHealth();
}

void ZombieBrawler::Init()
{
    CallLuaInitialiser("InitZombieBrawler", this);
}
