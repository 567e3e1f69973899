/*
 * Sets type and faction from Lua globals, then runs the script initialiser before health is filled
 * from its statistics.
 */
#include "gravelmarch/Game/RobotScrapper.h"

#include "core/LuaLookup.h"
#include "gravelmarch/Game/LuaInitialiser.h"

RobotScrapper::RobotScrapper()
{
    m_type = tessel::GetLuaInt("ROBOT_SCRAPPER");
    m_faction = tessel::GetLuaInt("FACTION_ROBOT");
    RobotScrapper::Init();
    FillHealth();
}

void RobotScrapper::Init()
{
    CallLuaInitialiser("InitRobotScrapper", this);
}
