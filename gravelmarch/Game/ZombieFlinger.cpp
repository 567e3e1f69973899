/*
 * Builds the unit from Lua constants and its script initialiser, and attacks by launching a
 * projectile instead of striking directly.
 */
#include "gravelmarch/Game/ZombieFlinger.h"

#include "core/LuaLookup.h"
#include "gravelmarch/Game/LuaInitialiser.h"
#include "gravelmarch/Game/ProjectileLaunch.h"
#include "gravelmarch/Game/ProjectileZombieFlinger.h"

ZombieFlinger::ZombieFlinger()
{
    m_type = tessel::GetLuaInt("ZOMBIE_FLINGER");
    m_faction = tessel::GetLuaInt("FACTION_ZOMBIE");
    ZombieFlinger::Init();
    // Must follow Init, which brings in the script's statistics.
    FillHealth();
}

void ZombieFlinger::Init()
{
    CallLuaInitialiser("InitZombieFlinger", this);
}

void ZombieFlinger::AttackObject(int targetId)
{
    // Attacker and target are passed as object ids, not pointers.
    LaunchUnitProjectile(ProjectileZombieFlinger::kKind, m_objectId, targetId);
    PlayAnimation(2);
}
