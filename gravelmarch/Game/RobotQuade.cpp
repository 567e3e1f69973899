/*
 * Sets type and faction, runs the script initialiser, then fills health and checks the level table
 * the script supplied.
 */
#include "gravelmarch/Game/RobotQuade.h"

#include "core/LuaLookup.h"
#include "gravelmarch/Game/LuaInitialiser.h"

RobotQuade::RobotQuade()
{
    m_type = tessel::GetLuaInt("ROBOT_QUADE");
    m_faction = tessel::GetLuaInt("FACTION_ROBOT");
    RobotQuade::Init();
    FillHealth();
    CheckLevelTable("InitRobotQuade");
}

void RobotQuade::Init()
{
    CallLuaInitialiser("InitRobotQuade", this);
}
