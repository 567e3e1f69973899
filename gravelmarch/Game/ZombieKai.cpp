/*
 * Sets up the hero from Lua constants and its script initialiser, then checks its level table.
 */
#include "gravelmarch/Game/ZombieKai.h"

#include "core/LuaLookup.h"
#include "gravelmarch/Game/LuaInitialiser.h"

ZombieKai::ZombieKai()
{
    m_type = tessel::GetLuaInt("ZOMBIE_KAI");
    m_faction = tessel::GetLuaInt("FACTION_ZOMBIE");
    ZombieKai::Init();
    FillHealth();
    // Needs Init first, since the script fills the level table.
    CheckLevelTable("InitZombieKai");
}

void ZombieKai::Init()
{
    CallLuaInitialiser("InitZombieKai", this);
}
