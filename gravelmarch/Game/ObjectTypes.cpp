/*
 * Turns a script type number into a new game object by scanning a table that pairs names of script
 * globals with creator functions. The numbers are read from the scripts during each call, so the
 * globals must be defined before their types can be created. The result is a bare heap object that
 * is filed nowhere here, so the caller has to take ownership of it.
 */
#include "gravelmarch/Game/ObjectTypes.h"

#include "core/LuaLookup.h"
#include "gravelmarch/Game/EnergyNode.h"
#include "gravelmarch/Game/MainBase.h"
#include "gravelmarch/Game/RobotQuade.h"
#include "gravelmarch/Game/ZombieKai.h"
#include "gravelmarch/Game/RobotCrawler.h"
#include "gravelmarch/Game/RobotGunner.h"
#include "gravelmarch/Game/RobotNautilus.h"
#include "gravelmarch/Game/RobotScrapper.h"
#include "gravelmarch/Game/ZombieBrawler.h"
#include "gravelmarch/Game/ZombieFlinger.h"
#include "gravelmarch/Game/ZombieImp.h"
#include "gravelmarch/Game/ZombieMaggot.h"

namespace {

using Creator = IBaseObject* (*)();

struct TypeRow {
    const char* typeGlobal;
    // Null while the type's class is not built yet: the type then creates nothing.
    Creator create;
};

// Both bases are one class told apart by a faction number, read when the base is made.
IBaseObject* CreateZombieBase() { return new MainBase(tessel::GetLuaInt("FACTION_ZOMBIE")); }
IBaseObject* CreateRobotBase() { return new MainBase(tessel::GetLuaInt("FACTION_ROBOT")); }
IBaseObject* CreateEnergyNode() { return new EnergyNode(); }
IBaseObject* CreateRobotQuade() { return new RobotQuade(); }
IBaseObject* CreateZombieKai() { return new ZombieKai(); }
IBaseObject* CreateZombieBrawler() { return new ZombieBrawler(); }
IBaseObject* CreateZombieFlinger() { return new ZombieFlinger(); }
IBaseObject* CreateZombieImp() { return new ZombieImp(); }
IBaseObject* CreateZombieMaggot() { return new ZombieMaggot(); }
IBaseObject* CreateRobotScrapper() { return new RobotScrapper(); }
IBaseObject* CreateRobotGunner() { return new RobotGunner(); }
IBaseObject* CreateRobotNautilus() { return new RobotNautilus(); }
IBaseObject* CreateRobotCrawler() { return new RobotCrawler(); }

// Row order matters only if two globals hold the same number: the earlier row then wins.
const TypeRow kTypeRows[] = {
    {"ZOMBIE_BRAWLER", CreateZombieBrawler},
    {"ZOMBIE_FLINGER", CreateZombieFlinger},
    {"ZOMBIE_IMP", CreateZombieImp},
    {"ZOMBIE_MAGGOT", CreateZombieMaggot},
    {"ROBOT_SCRAPPER", CreateRobotScrapper},
    {"ROBOT_GUNNER", CreateRobotGunner},
    {"ROBOT_NAUTILUS", CreateRobotNautilus},
    {"ROBOT_CRAWLER", CreateRobotCrawler},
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
        // A row whose global is undefined reads -1 and cannot match, since -1 was turned away
        // above.
        if (type == tessel::GetLuaInt(row.typeGlobal))
            return row.create != nullptr ? row.create() : nullptr;
    }
    // Reached by a number no row has, so callers must handle null.
    return nullptr;
}
