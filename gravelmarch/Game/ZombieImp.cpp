/*
 * Sets up the unit from Lua constants and its script initialiser, and attacks through a projectile
 * of its own kind.
 */
#include "gravelmarch/Game/ZombieImp.h"

#include "core/LuaLookup.h"
#include "gravelmarch/Game/LuaInitialiser.h"
#include "gravelmarch/Game/ProjectileLaunch.h"
#include "gravelmarch/Game/ProjectileZombieImp.h"

ZombieImp::ZombieImp()
{
    m_type = tessel::GetLuaInt("ZOMBIE_IMP");
    m_faction = tessel::GetLuaInt("FACTION_ZOMBIE");
    ZombieImp::Init();
    // Runs after Init so that the script's statistics are in place.
    FillHealth();
}

void ZombieImp::Init()
{
    CallLuaInitialiser("InitZombieImp", this);
}

void ZombieImp::AttackObject(int targetId)
{
    // Both ends of the shot are given as object ids.
    LaunchUnitProjectile(ProjectileZombieImp::kKind, m_objectId, targetId);
    PlayAnimation(2);
}
