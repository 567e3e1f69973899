#include "gravelmarch/Game/ZombieImp.h"

#include "core/LuaLookup.h"
#include "gravelmarch/Game/LuaInitialiser.h"

ZombieImp::ZombieImp()
{
    m_type = tessel::GetLuaInt("ZOMBIE_IMP");
    m_faction = tessel::GetLuaInt("FACTION_ZOMBIE");
    ZombieImp::Init();
    FillHealth();
}

void ZombieImp::Init()
{
    CallLuaInitialiser("InitZombieImp", this);
}

void ZombieImp::AttackObject(int)
{
    PlayAnimation(2);
}
