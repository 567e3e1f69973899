/*
 * Gives each test a freshly made small world that C++ and Lua can both address by the same names.
 * Setup first wraps the Lua projectile initialisers, then creates the placed objects, runs one
 * tick, creates the projectiles and publishes the Lua tables. The C++ maps and the Lua tables are
 * filled in the same pass, so a name leads to the same object from either side. The helpers at the
 * end read posted damage and unit state back for assertions.
 */
#include "ScriptWorldFixture.h"

#include "core/LuaEnv.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/StatusManager.h"

#include <luabind/class_info.hpp>

using math::Vector3;

namespace {

// The name serves as map key and as Lua field, so it must be unique and a valid Lua identifier.
// The type is separate because two placements share ENERGY_NODE.
struct Placement {
    const char* name;
    const char* typeGlobal;
    int player;
    float x, z;
};

// Far enough apart that nobody engages anybody (all but the neutral node are the first player's).
const Placement kPlacements[] = {
    {"ZombieBrawler", "ZOMBIE_BRAWLER", 0, -220, 0}, {"RobotScrapper", "ROBOT_SCRAPPER", 0, -140, 0},
    {"RobotGunner", "ROBOT_GUNNER", 0, -60, 0},      {"ZombieFlinger", "ZOMBIE_FLINGER", 0, 20, 0},
    {"RobotCrawler", "ROBOT_CRAWLER", 0, 100, 0},    {"ZombieMaggot", "ZOMBIE_MAGGOT", 0, 180, 0},
    {"RobotNautilus", "ROBOT_NAUTILUS", 0, -180, 40}, {"ZombieImp", "ZOMBIE_IMP", 0, 140, 40},
    {"RobotQuade", "ROBOT_QUADE", 0, -100, -80},     {"ZombieKai", "ZOMBIE_KAI", 0, 100, -80},
    {"MainBase", "ROBOT_BASE", 0, -60, -160},        {"NeutralNode", "ENERGY_NODE", -1, -200, -160},
    {"EnergyNode", "ENERGY_NODE", 0, 60, -40},
};

// The projectile classes by the kind (particle definition) each rides on.
const std::pair<int, const char*> kShots[] = {
    {9, "ProjectileZombieFlinger"}, {10, "ProjectileZombieImp"},    {11, "ProjectileSpellSwarm"},
    {12, "ProjectileSpellMissile"}, {13, "ProjectileSpellMeteor"},   {14, "ProjectileRobotGunner"},
    {15, "ProjectileRobotNautilus"}, {16, "ProjectileSpellEMP"},
};

}  // namespace

void ScriptWorldFixture::SetUp()
{
    ProjectileFixture::SetUp();
    LayFlatGround();
    // Scripts of these tests ask an object its class and its methods (class_info); registered once per state.
    static lua_State* withClassInfo = nullptr;
    lua_State* state = tessel::Singleton<tessel::LuaEnv>::Instance().GetState();
    if (state != withClassInfo) {
        luabind::bind_class_info(state);
        withClassInfo = state;
    }
    // Each projectile initialiser keeps what it is handed, then does as shipped.
    RunLua("p = {}\n"
           "for _, name in ipairs({'ProjectileZombieFlinger', 'ProjectileZombieImp', 'ProjectileSpellSwarm',\n"
           "    'ProjectileSpellMissile', 'ProjectileSpellMeteor', 'ProjectileRobotGunner',\n"
           "    'ProjectileRobotNautilus', 'ProjectileSpellEMP'}) do\n"
           "  local shipped = _G['Init' .. name]\n"
           "  _G['Init' .. name] = function(projectile) p[name] = projectile; shipped(projectile) end\n"
           "end\n");
    // Must follow the wrapping above, since the wrappers fill p while the projectiles are being
    // created.
    BuildWorld();
}

void ScriptWorldFixture::BuildWorld()
{
    ObjectManager& world = World();
    world.ClearAllObjects();
    Events().ClearEvents();
    Formations().Clear();
    Statuses().Clear();
    m_ids.clear();
    m_shots.clear();
    // Gathered as one chunk, so the local om stays visible to every line appended below.
    std::string tables = "o, id = {}, {}\nlocal om = GetObjMgr()\n";
    for (const Placement& placement : kPlacements) {
        const int id = world.AddObject(Enum(placement.typeGlobal), placement.player, Vector3(placement.x, 0, placement.z), -1);
        ASSERT_NE(id, -1) << placement.name;
        m_ids[placement.name] = id;
        // For MainBase with id 7 this appends "id.MainBase = 7" and "o.MainBase =
        // om:AccessObject(7)".
        tables += std::string("id.") + placement.name + " = " + std::to_string(id) + "\n" + "o." + placement.name +
                  " = om:AccessObject(" + std::to_string(id) + ")\n";
    }
    // Ticks before the projectiles exist, so they start the test unmoved.
    ServerTick(1.0f / 60.0f);
    RunLua("p = {}");
    for (const auto& shot : kShots) {
        Projectile* projectile = world.AddProjectile(shot.first, Vector3(0, 20, -200), Vector3(0, 0, 1), -1, -1);
        ASSERT_NE(projectile, nullptr) << shot.second;
        m_shots[shot.second] = projectile;
    }
    RunLua(tables);
    // Drops what creation and the tick left queued, so a test starts with an empty queue.
    Events().ClearEvents();
}

// Sums over all matching posts, each cast to int before adding; gives 0 when none match.
int ScriptWorldFixture::PostedDamageTo(int targetId) const
{
    int total = 0;
    for (const PostedDamage& damage : PostedDamages()) {
        if (damage.targetId == targetId)
            total += static_cast<int>(damage.value);
    }
    return total;
}

std::string ScriptWorldFixture::StateTableOf(const std::string& name)
{
    // The cast yields null for anything but a hero, which then takes the BaseUnit path. An unknown
    // name throws from the map lookup in Id.
    if (auto* hero = Object<HeroUnit>(name))
        return hero->GetStateMachine().GetCurrentStateName();
    return StateOf(Object<BaseUnit>(name));
}
