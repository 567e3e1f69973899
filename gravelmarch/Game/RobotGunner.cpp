#include "gravelmarch/Game/RobotGunner.h"

#include "core/LuaLookup.h"
#include "gravelmarch/Game/LuaInitialiser.h"

RobotGunner::RobotGunner()
{
    m_type = tessel::GetLuaInt("ROBOT_GUNNER");
    m_faction = tessel::GetLuaInt("FACTION_ROBOT");
    RobotGunner::Init();
    FillHealth();
}

void RobotGunner::Init()
{
    CallLuaInitialiser("InitRobotGunner", this);
}
