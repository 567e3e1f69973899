/*
 * Sets up the flyer from Lua globals and its script initialiser, with health filled last, and
 * answers an attack with a projectile.
 */
#include "gravelmarch/Game/RobotNautilus.h"

#include "core/LuaLookup.h"
#include "gravelmarch/Game/LuaInitialiser.h"
#include "gravelmarch/Game/ProjectileLaunch.h"
#include "gravelmarch/Game/ProjectileRobotNautilus.h"

RobotNautilus::RobotNautilus()
{
    m_type = tessel::GetLuaInt("ROBOT_NAUTILUS");
    m_faction = tessel::GetLuaInt("FACTION_ROBOT");
    RobotNautilus::Init();
    FillHealth();
}

void RobotNautilus::Init()
{
    CallLuaInitialiser("InitRobotNautilus", this);
}

void RobotNautilus::AttackObject(int targetId)
{
    // The shot leaves at once; it does not wait for any moment of the animation.
    LaunchUnitProjectile(ProjectileRobotNautilus::kKind, m_objectId, targetId);
    PlayAnimation(2);
}
