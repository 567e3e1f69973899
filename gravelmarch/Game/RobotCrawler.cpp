/*
 * Sets type and faction from Lua globals, runs the script initialiser, then fills health once the
 * statistics are set.
 */
#include "gravelmarch/Game/RobotCrawler.h"

#include "core/LuaLookup.h"
#include "gravelmarch/Game/LuaInitialiser.h"

RobotCrawler::RobotCrawler()
{
    m_type = tessel::GetLuaInt("ROBOT_CRAWLER");
    m_faction = tessel::GetLuaInt("FACTION_ROBOT");
    RobotCrawler::Init();
    FillHealth();
}

void RobotCrawler::Init()
{
    CallLuaInitialiser("InitRobotCrawler", this);
}
