#include "gravelmarch/Game/GameContentCheck.h"

#include "core/LuaEnv.h"
#include "core/LuaLookup.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/UnitStateTables.h"

#include <algorithm>
#include <cstdio>

extern "C" {
#include <lua.h>
}

namespace {

void AddTables(const UnitStateTables& tables, std::vector<std::string>& out)
{
    auto add = [&out](const char* name) {
        if (std::find(out.begin(), out.end(), name) == out.end())
            out.emplace_back(name);
    };
    for (std::size_t i = 0; i < tables.rowCount; ++i)
        add(tables.rows[i].table);
    add(tables.idle);
    add(tables.client);
    add(tables.death);
}

bool IsTable(const std::string& name)
{
    const tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
    lua_State* state = lua.GetState();
    if (state == nullptr)
        return false;
    lua.PushGlobal(name);
    const bool table = lua_type(state, -1) == LUA_TTABLE;
    lua_pop(state, 1);
    return table;
}

}  // namespace

const std::vector<ContentFamily>& GameContentCheck::Families()
{
    static const std::vector<ContentFamily> families = {
        {"factions", {"FACTION_ROBOT", "FACTION_ZOMBIE", "NO_FACTION"}, 0, 254},
        {"object types",
         {"ZOMBIE_BRAWLER", "ZOMBIE_FLINGER", "ZOMBIE_IMP", "ZOMBIE_MAGGOT", "ZOMBIE_KAI", "ZOMBIE_BASE",
          "ROBOT_SCRAPPER", "ROBOT_GUNNER", "ROBOT_NAUTILUS", "ROBOT_CRAWLER", "ROBOT_QUADE", "ROBOT_BASE",
          "ENERGY_NODE", "POWER_CELL", "NO_TYPE"},
         0, 254},
        {"object classes",
         {"CLASS_HERO_UNIT", "CLASS_MELEE_UNIT", "CLASS_RANGED_UNIT", "CLASS_FLYING_UNIT", "CLASS_ENERGY_UNIT",
          "CLASS_MAIN_BASE", "CLASS_ENERGY_NODE", "CLASS_POWER_CELL", "NO_CLASS"},
         0, 254},
        {"event types and message ids",
         {"MOVE_ORDER", "MOVE_ATTACK_ORDER", "ATTACK_ORDER", "DEFEND_ORDER", "STOP_ORDER", "CAST_ID_SPELL",
          "CAST_POSITION_SPELL", "SPAWN_POWER_CELLS", "DAMAGE_OBJECT", "DESTROY_OBJECT", "PICK_UP_POWER_CELL",
          "FINISH_OFF_OBJECT", "INPUT_ROTATE_HERO_LEFT", "INPUT_ROTATE_HERO_RIGHT", "INPUT_MOVE_HERO_FORWARD",
          "INPUT_MOVE_HERO_BACKWARD"},
         0, 127},
        {"unit states",
         {"IDLE_STATE", "MOVE_STATE", "ATTACK_STATE", "DEFEND_STATE", "MOVE_ATTACK_STATE", "DEATH_STATE"},
         0, 254},
        {"formation types", {"LINE_FORMATION", "SKIRMISH_FORMATION", "PHALANX_FORMATION", "CIRCLE_FORMATION"}, 0, 254},
        {"statuses", {"NO_STATUS", "STATUS_SLOW", "STATUS_HASTE"}, 0, 254},
        {"animations", {"NO_ANIMATION"}, 4, 254},
        // Record flags and snapshot kinds each travel in a byte read signed.
        {"snapshot flags",
         {"NO_FLAG", "FLAG_CREATE_UNIT", "FLAG_CHECK_UNIT", "FLAG_DESTROY_UNIT", "FLAG_OVERWRITE_UPDATE",
          "FLAG_DELTA_UPDATE"},
         0, 127},
    };
    return families;
}

std::vector<std::string> GameContentCheck::StateTables()
{
    std::vector<std::string> tables;
    AddTables(UnitStateTables::Combat(), tables);
    AddTables(UnitStateTables::Energy(), tables);
    AddTables(UnitStateTables::Hero(), tables);
    return tables;
}

std::vector<std::string> GameContentCheck::FindMissing()
{
    std::vector<std::string> missing;
    // No family holds -1 (it marks "none"), so -1 is what a missing global reads as.
    for (const ContentFamily& family : Families()) {
        for (const char* global : family.globals) {
            if (tessel::GetLuaInt(global) == -1)
                missing.push_back(std::string(family.name) + ": " + global);
        }
    }
    for (const std::string& table : StateTables()) {
        if (!IsTable(table))
            missing.push_back("state table " + table);
    }
    return missing;
}

bool GameContentCheck::Run()
{
    const std::vector<std::string> missing = FindMissing();
    for (const std::string& what : missing)
        std::fprintf(stderr, "Content: %s is missing from the scripts\n", what.c_str());
    return missing.empty();
}
