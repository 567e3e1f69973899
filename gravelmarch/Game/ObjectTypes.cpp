#include "gravelmarch/Game/ObjectTypes.h"

#include "core/LuaLookup.h"
#include "gravelmarch/Game/EnergyNode.h"
#include "gravelmarch/Game/MainBase.h"
#include "gravelmarch/Game/RobotQuade.h"
#include "gravelmarch/Game/ZombieKai.h"

namespace {

using Creator = IBaseObject* (*)();

struct TypeRow {
    const char* typeGlobal;
    // Null while the type's class is not built yet: the type then creates nothing.
    Creator create;
};

IBaseObject* CreateZombieBase() { return new MainBase(tessel::GetLuaInt("FACTION_ZOMBIE")); }
IBaseObject* CreateRobotBase() { return new MainBase(tessel::GetLuaInt("FACTION_ROBOT")); }
IBaseObject* CreateEnergyNode() { return new EnergyNode(); }
IBaseObject* CreateRobotQuade() { return new RobotQuade(); }
IBaseObject* CreateZombieKai() { return new ZombieKai(); }

const TypeRow kTypeRows[] = {
    {"ZOMBIE_BRAWLER", nullptr},
    {"ZOMBIE_FLINGER", nullptr},
    {"ZOMBIE_IMP", nullptr},
    {"ZOMBIE_MAGGOT", nullptr},
    {"ROBOT_SCRAPPER", nullptr},
    {"ROBOT_GUNNER", nullptr},
    {"ROBOT_NAUTILUS", nullptr},
    {"ROBOT_CRAWLER", nullptr},
    {"ROBOT_QUADE", CreateRobotQuade},
    {"ZOMBIE_KAI", CreateZombieKai},
    {"ZOMBIE_BASE", CreateZombieBase},
    {"ROBOT_BASE", CreateRobotBase},
    {"ENERGY_NODE", CreateEnergyNode},
};

}  // namespace

IBaseObject* CreateObjectOfType(int type)
{
    // -1 is what an undefined type global reads as; it names no type.
    if (type == -1)
        return nullptr;
    for (const TypeRow& row : kTypeRows) {
        if (type == tessel::GetLuaInt(row.typeGlobal))
            return row.create != nullptr ? row.create() : nullptr;
    }
    return nullptr;
}
