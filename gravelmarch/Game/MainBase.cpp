/*
 * Builds a faction's base from script constants, records hits until they are asked about, and
 * shows the explosions when it is destroyed.
 */
#include "gravelmarch/Game/MainBase.h"

#include "core/LuaLookup.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/LuaInitialiser.h"

MainBase::MainBase() = default;

MainBase::MainBase(int faction)
{
    m_class = tessel::GetLuaInt("CLASS_MAIN_BASE");
    m_faction = faction;
    // A faction that matches neither constant leaves the type as the base class set it.
    if (faction == tessel::GetLuaInt("FACTION_ROBOT"))
        m_type = tessel::GetLuaInt("ROBOT_BASE");
    else if (faction == tessel::GetLuaInt("FACTION_ZOMBIE"))
        m_type = tessel::GetLuaInt("ZOMBIE_BASE");
    MainBase::Init();
    // Follows Init because the script supplies the statistics.
    FillHealth();
}

void MainBase::Init()
{
    CallLuaInitialiser("InitMainBase", this);
}

bool MainBase::TakeDamage(int damage)
{
    m_underAttack = true;
    return IBaseObject::TakeDamage(damage);
}

bool MainBase::TakeUnderAttack()
{
    const bool underAttack = m_underAttack;
    // Cleared on reading, so several hits between two calls give one true, then false.
    m_underAttack = false;
    return underAttack;
}

void MainBase::Destroy()
{
    ObjectManager& objects = tessel::Singleton<ObjectManager>::Instance();
    const math::Vector3 position = GetPosition();
    objects.SpawnEmitter(7, position, math::Vector3());
    objects.SpawnEmitter(8, position, math::Vector3());
}
