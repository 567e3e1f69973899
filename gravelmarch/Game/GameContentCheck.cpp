/*
 * Compares fixed lists of script names with what the Lua state holds. Run collects two reports,
 * FindMissing for names that are absent or of the wrong type and FindInvalid for values that break
 * a rule, prints both and passes only when both are empty. FindInvalid skips what FindMissing
 * already names, so one absent global does not give two messages. The lists are static data,
 * except that the state table names are gathered from UnitStateTables on each call. The checks
 * read the shared Lua environment, so the scripts that define these names must have run first.
 */
#include "gravelmarch/Game/GameContentCheck.h"

#include "core/LuaEnv.h"
#include "core/LuaLookup.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/UnitStateTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

extern "C" {
#include <lua.h>
}

namespace {

// Appends the names of one set of tables, skipping those already in the list, so tables shared
// between sets are checked once and stay in order of first appearance. The search compares text,
// not pointers, so each name must be a real string and not null.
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

lua_State* State()
{
    return tessel::Singleton<tessel::LuaEnv>::Instance().GetState();
}

// The Lua type of the global (LUA_TNIL when there is no Lua state).
int TypeOfGlobal(const std::string& name)
{
    lua_State* state = State();
    if (state == nullptr)
        return LUA_TNIL;
    // PushGlobal leaves the value on the stack's top; the pop below takes it off again, so
    // repeated checks do not let the stack grow.
    tessel::Singleton<tessel::LuaEnv>::Instance().PushGlobal(name);
    const int type = lua_type(state, -1);
    lua_pop(state, 1);
    return type;
}

// Asks for the actual type, so a string such as "5" does not count, although lua_isnumber would
// accept it.
bool IsNumber(const std::string& name) { return TypeOfGlobal(name) == LUA_TNUMBER; }

// Call it only after IsNumber has said yes: that rules out a null state, which is not tested here,
// and lua_tonumber turns a value that is no number into 0, which could pass for a real setting.
double NumberOf(const std::string& name)
{
    lua_State* state = State();
    tessel::Singleton<tessel::LuaEnv>::Instance().PushGlobal(name);
    const double value = lua_tonumber(state, -1);
    lua_pop(state, 1);
    return value;
}

// The state functions the table lacks (the table is on the stack's top).
void AddMissingStateFunctions(const std::string& table, std::vector<std::string>& missing)
{
    lua_State* state = State();
    for (const char* function : {"Enter", "Execute", "Exit"}) {
        // Index -1 is the table again on each pass only because the loop pops the field it pushed.
        // lua_getfield follows an __index metamethod, so a function inherited from another table
        // counts as present.
        lua_getfield(state, -1, function);
        if (lua_type(state, -1) != LUA_TFUNCTION)
            missing.push_back("state table " + table + "." + function);
        lua_pop(state, 1);
    }
}

// A table that is absent, or a global of another type, gives one message for the whole table; the
// three functions are looked up only when there is a table to index.
void AddMissingStateTable(const std::string& table, std::vector<std::string>& missing)
{
    lua_State* state = State();
    if (state == nullptr) {
        missing.push_back("state table " + table);
        return;
    }
    tessel::Singleton<tessel::LuaEnv>::Instance().PushGlobal(table);
    if (lua_type(state, -1) == LUA_TTABLE)
        AddMissingStateFunctions(table, missing);
    else
        missing.push_back("state table " + table);
    lua_pop(state, 1);
}

// %g drops trailing zeros, so messages read "0.5" or "3" where std::to_string would give
// "0.500000". It keeps six significant digits, which fits the buffer even for the largest
// exponents.
std::string Said(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Checks range and uniqueness in one pass. With limits 4..254, a NO_ANIMATION of 3 is reported as
// "animations: NO_ANIMATION is 3, outside 4..254". A value out of range is still recorded, so a
// second member with the same value gets both messages.
void AddInvalidFamilyMembers(const ContentFamily& family, std::vector<std::string>& invalid)
{
    std::map<int, const char*> seen;
    for (const char* global : family.globals) {
        const int value = tessel::GetLuaInt(global);
        if (value == -1)
            continue;  // missing, and named so
        if (value < family.low || value > family.high)
            invalid.push_back(std::string(family.name) + ": " + global + " is " + std::to_string(value) +
                              ", outside " + std::to_string(family.low) + ".." + std::to_string(family.high));
        // emplace does not replace an existing entry, so each repeat is reported against the first
        // member that had the value.
        const auto taken = seen.emplace(value, global);
        if (!taken.second)
            invalid.push_back(std::string(family.name) + ": " + global + " repeats the value " +
                              std::to_string(value) + " of " + taken.first->second);
    }
}

// The rules that Numbers points to. A NaN fails each of these comparisons, so AnyNumber alone lets
// one through.
bool Positive(double v) { return v > 0.0; }
bool NonNegative(double v) { return v >= 0.0; }
bool Negative(double v) { return v < 0.0; }
bool Fraction(double v) { return v > 0.0 && v <= 1.0; }
bool AnyNumber(double) { return true; }
bool TwoOrMore(double v) { return v >= 2.0; }
bool MinusOne(double v) { return v == -1.0; }

}  // namespace

// Built on the first call and kept for the rest of the program, so callers may hold the reference.
// Values need to differ only within one row: SV_GAME_OVER, in a row of its own, is not compared
// with the event types. A name whose proper value is -1 cannot stand here, since it would be
// reported as missing; NO_ORDER and NO_FORMATION are therefore in Numbers.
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
        // What an event carries where it carries nothing.
        {"event fillers", {"BAD_STATE"}, 0, 254},
        // The world tells the players the match is over.
        {"message ids the world sends", {"SV_GAME_OVER"}, 0, 127},
        {"spells",
         {"SPELL_SUMMON", "SPELL_HASTE", "SPELL_HEAL", "SPELL_CONVERT", "SPELL_CAPTURE", "SPELL_MISSILE", "SPELL_SWARM",
          "SPELL_LIGHTNING", "SPELL_EMP", "SPELL_METEOR", "SPELL_ION_STRIKE"},
         0, 254},
        {"spell targeting", {"SPELL_TYPE_HOSTILE", "SPELL_TYPE_FRIENDLY", "SPELL_TYPE_NEUTRAL", "SPELL_TYPE_NONE"}, 0, 254},
        {"spell checks",
         {"CHECK_ALLOWED", "CHECK_HERO_DEAD", "CHECK_HERO_IMMOBILE", "CHECK_NOT_FOUND", "CHECK_NOT_ENOUGH_ENERGY",
          "CHECK_NOT_ENOUGH_POWER_CELLS", "CHECK_OUT_OF_RANGE", "CHECK_INVALID_TARGET"},
         0, 254},
        // Record flags and snapshot kinds each travel in a byte read signed.
        {"snapshot flags",
         {"NO_FLAG", "FLAG_CREATE_UNIT", "FLAG_CHECK_UNIT", "FLAG_DESTROY_UNIT", "FLAG_OVERWRITE_UPDATE",
          "FLAG_DELTA_UPDATE"},
         0, 127},
    };
    return families;
}

// Each row gives the rule twice, as words for the message and as the function that tests it;
// nothing ties the two together, so change them as a pair. These globals are tested by Lua type,
// which is why -1 can be a proper value here.
const std::vector<ContentNumber>& GameContentCheck::Numbers()
{
    static const std::vector<ContentNumber> numbers = {
        {"EXPERIENCE_RANGE", false, "above 0", &Positive},
        {"POWER_CELL_ROTATE_SPEED", false, "a number", &AnyNumber},
        {"POWER_CELL_OFFSET", false, "0 or more", &NonNegative},
        {"ENERGY_EMITTER_OFFSET", false, "0 or more", &NonNegative},
        {"FLYING_UNIT_OFFSET", false, "above 0", &Positive},
        // Lobbed shots fall by it: one of 0 or more never comes down.
        {"GRAVITY", false, "below 0", &Negative},
        {"REVIVE_ENERGY_FRACTION", false, "above 0 and at most 1", &Fraction},
        {"SUMMONING_DISTANCE", false, "above 0", &Positive},
        {"DEATH_DURATION", true, "0 or more", &NonNegative},
        // Levels 0 .. NUM_LEVELS - 1: a hero needs one level to climb to.
        {"NUM_LEVELS", true, "2 or more", &TwoOrMore},
        // "No order" and "no formation" are -1 beside the states and formation types they stand apart from.
        {"NO_ORDER", true, "-1", &MinusOne},
        {"NO_FORMATION", true, "-1", &MinusOne},
    };
    return numbers;
}

// These are only looked up and tested for being functions; the check does not call them, so their
// arguments and results are not covered.
const std::vector<const char*>& GameContentCheck::Functions()
{
    static const std::vector<const char*> functions = {
        "InitZombieKai", "InitRobotQuade", "InitZombieMaggot", "InitRobotCrawler", "InitZombieImp",
        "InitRobotNautilus", "InitZombieFlinger", "InitRobotGunner", "InitZombieBrawler", "InitRobotScrapper",
        "InitMainBase", "InitEnergyNode",
        "InitProjectileZombieFlinger", "InitProjectileZombieImp", "InitProjectileSpellSwarm",
        "InitProjectileSpellMissile", "InitProjectileSpellMeteor", "InitProjectileRobotGunner",
        "InitProjectileRobotNautilus", "InitProjectileSpellEMP",
        "emit2D", "emit3D", "PlayUnitDeathSound", "PlayHeroCastSound",
    };
    return functions;
}

// Only the two ends of a range are looked up, and the ids between them are taken to follow by
// counting. SFX_BLOODSPRAY1 at 40 and SFX_BLOODSPRAY8 at 47 would stand for eight ids, with no
// look at the names in between.
const std::vector<ContentSounds>& GameContentCheck::Sounds()
{
    static const std::vector<ContentSounds> sounds = {
        {"SFX_BLOODSPRAY1", "SFX_BLOODSPRAY8"},          {"SFX_MAGICALFOUNTAIN1", "SFX_MAGICALFOUNTAIN4"},
        {"SFX_MISSILELAUNCH1", "SFX_MISSILELAUNCH2"},    {"SFX_MISSILEFLY1", "SFX_MISSILEFLY4"},
        {"SFX_MISSILEHIT1", "SFX_MISSILEHIT9"},          {"SFX_EXPLOSION1", "SFX_EXPLOSION5"},
        {"SFX_PULSECANNONHIT1", "SFX_PULSECANNONHIT4"},  {"SFX_BIGLASERHIT1", "SFX_BIGLASERHIT9"},
        {"SFX_ENERGYRECHARGE1", "SFX_ENERGYRECHARGE4"},  {"SFX_EMPDISCHARGE1", "SFX_EMPDISCHARGE3"},
        {"SFX_CORROSIVEFLY", "SFX_CORROSIVEFLY"},        {"SFX_CORROSIVEHIT", "SFX_CORROSIVEHIT"},
        {"SFX_EMPLAUNCH", "SFX_EMPLAUNCH"},
        // The spells' thunder, strikes and the heroes' cast cues (a robot hero's base cast plays from its second).
        {"SFX_LIGHTNING1", "SFX_LIGHTNING8"},            {"SFX_METEORSTRIKE", "SFX_METEORSTRIKE"},
        {"SFX_IONSTRIKE_BUILD", "SFX_IONSTRIKE_BUILD"},  {"SFX_IONSTRIKE_RELEASE", "SFX_IONSTRIKE_RELEASE"},
        {"HUD_ZH_CAST1", "HUD_ZH_CAST3"},                {"HUD_RH_CAST1", "HUD_RH_CAST3"},
        {"HUD_RH_CAST2", "HUD_RH_CAST3"},
    };
    return sounds;
}

std::vector<std::string> GameContentCheck::StateTables()
{
    std::vector<std::string> tables;
    AddTables(UnitStateTables::Combat(), tables);
    AddTables(UnitStateTables::Energy(), tables);
    AddTables(UnitStateTables::Hero(), tables);
    return tables;
}

// Names can repeat: a single sound is added as both first and last, and HUD_RH_CAST3 ends two
// ranges. State tables appear by table name only, without their three functions.
std::vector<std::string> GameContentCheck::CheckedNames()
{
    std::vector<std::string> names;
    for (const ContentFamily& family : Families())
        names.insert(names.end(), family.globals.begin(), family.globals.end());
    for (const ContentNumber& number : Numbers())
        names.emplace_back(number.global);
    names.insert(names.end(), Functions().begin(), Functions().end());
    for (const ContentSounds& sounds : Sounds()) {
        names.emplace_back(sounds.first);
        names.emplace_back(sounds.last);
    }
    // StateTables returns a new vector on each call, so begin and end must come from one held
    // copy. Functions returns a reference to the same list each time and can be called twice in
    // one expression.
    const std::vector<std::string> tables = StateTables();
    names.insert(names.end(), tables.begin(), tables.end());
    return names;
}

// The test differs by group: family members count as missing when they read as -1, numbers and
// sounds when they are not of Lua's number type, functions by type as well. A family member that a
// script really sets to -1 is therefore reported here, not as out of range.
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
    for (const ContentNumber& number : Numbers()) {
        if (!IsNumber(number.global))
            missing.push_back(std::string("number: ") + number.global);
    }
    for (const char* function : Functions()) {
        if (TypeOfGlobal(function) != LUA_TFUNCTION)
            missing.push_back(std::string("function ") + function);
    }
    for (const ContentSounds& sounds : Sounds()) {
        if (!IsNumber(sounds.first))
            missing.push_back(std::string("sound ") + sounds.first);
        // A single sound has the same name at both ends, so the comparison keeps it from being
        // reported twice.
        if (std::strcmp(sounds.first, sounds.last) != 0 && !IsNumber(sounds.last))
            missing.push_back(std::string("sound ") + sounds.last);
    }
    for (const std::string& table : StateTables())
        AddMissingStateTable(table, missing);
    return missing;
}

std::vector<std::string> GameContentCheck::FindInvalid()
{
    std::vector<std::string> invalid;
    for (const ContentFamily& family : Families())
        AddInvalidFamilyMembers(family, invalid);
    for (const ContentNumber& number : Numbers()) {
        if (!IsNumber(number.global))
            continue;
        const double value = NumberOf(number.global);
        // trunc drops the fraction: 2.0 equals its truncation and is whole, 2.5 becomes 2 and is
        // not.
        const bool whole = value == std::trunc(value);
        // At most one message per number, with wholeness first: a NUM_LEVELS of 1.5 is reported as
        // not whole, and its being below 2 shows only once it is whole.
        if (number.whole && !whole)
            invalid.push_back(std::string("number: ") + number.global + " is " + Said(value) + ", but must be whole");
        else if (!number.keeps(value))
            invalid.push_back(std::string("number: ") + number.global + " is " + Said(value) + ", but must be " +
                              number.rule);
    }
    // The code plays first + a random offset: the ids must run upwards from first.
    for (const ContentSounds& sounds : Sounds()) {
        // Equal ends pass, as a single sound has them. A range with a missing end is left to
        // FindMissing, because NumberOf would read that end as 0.
        if (IsNumber(sounds.first) && IsNumber(sounds.last) && NumberOf(sounds.last) < NumberOf(sounds.first))
            invalid.push_back(std::string("sound ") + sounds.last + " lies below " + sounds.first);
    }
    return invalid;
}

bool GameContentCheck::Run()
{
    const std::vector<std::string> missing = FindMissing();
    for (const std::string& what : missing)
        std::fprintf(stderr, "Content: %s is missing from the scripts\n", what.c_str());
    // Runs even when names are missing, so one start-up lists every problem found instead of
    // stopping at the first kind.
    const std::vector<std::string> invalid = FindInvalid();
    for (const std::string& what : invalid)
        std::fprintf(stderr, "Content: %s\n", what.c_str());
    return missing.empty() && invalid.empty();
}
