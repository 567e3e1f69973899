// A whole match on the authority, as the Server plays one: the first level of the level list on the shipped
// content, robots against zombies, both players connected over loopback and ordering their units through the
// match's order handlers and their heroes casting every spell through its cast handlers, the world stepped on the
// test's clock until a main base falls and game over is posted.
// The players' heroes move as their clients report them (the authority takes each client's word for its hero's
// position), so the test walks them as a player would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "MatchKit.h"
#include "core/LuaEnv.h"
#include "core/LuaLookup.h"
#include "core/Renderer/DirectX/DXRenderer.h"
#include "core/Renderer/Scene.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/BaseUnit.h"
#include "gravelmarch/Game/Event.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/ProjectileRobotGunner.h"
#include "gravelmarch/Game/ProjectileRobotNautilus.h"
#include "gravelmarch/Game/ProjectileZombieFlinger.h"
#include "gravelmarch/Game/ProjectileZombieImp.h"
#include "gravelmarch/Game/SpellDef.h"
#include "gravelmarch/Game/SpellManager.h"
#include "gravelmarch/Server/LobbyServer.h"
#include "gravelmarch/Server/ScriptList.h"
#include "platform/gfx/null/NullBackend.h"

using math::Vector3;
using matchtest::ByteOf;
using matchtest::Bytes;
using matchtest::Concat;
using matchtest::FloatBytes;
using matchtest::IntBytes;

namespace {

constexpr float kDt = 0.05f;
constexpr int kTicksPerSecond = 20;

// What one faction fields, by type global.
struct Faction {
    const char* hero;
    const char* base;
    const char* melee;
    const char* ranged;
    const char* flyer;
    const char* carrier;
};

const Faction kRobots = {"ROBOT_QUADE", "ROBOT_BASE", "ROBOT_SCRAPPER", "ROBOT_GUNNER", "ROBOT_NAUTILUS",
                         "ROBOT_CRAWLER"};
const Faction kZombies = {"ZOMBIE_KAI", "ZOMBIE_BASE", "ZOMBIE_BRAWLER", "ZOMBIE_FLINGER", "ZOMBIE_IMP",
                          "ZOMBIE_MAGGOT"};

// The shots the four shooting unit types fire, each told by its class.
struct ShotKind {
    const char* name;
    bool (*is)(const Projectile*);
};

template <class Shot>
bool IsShot(const Projectile* projectile)
{
    return dynamic_cast<const Shot*>(projectile) != nullptr;
}

const ShotKind kUnitShots[] = {
    {"ProjectileRobotGunner", &IsShot<ProjectileRobotGunner>},
    {"ProjectileRobotNautilus", &IsShot<ProjectileRobotNautilus>},
    {"ProjectileZombieFlinger", &IsShot<ProjectileZombieFlinger>},
    {"ProjectileZombieImp", &IsShot<ProjectileZombieImp>},
};

float FlatDistance(const Vector3& a, const Vector3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

// What the match showed, gathered after every tick.
struct Record {
    std::set<int> typesThatStruck;  // a unit of the type struck or fired in some tick
    std::set<int> typesHurt;        // an object of the type lost health
    std::set<std::string> shots;    // the unit shots seen in flight
    std::size_t mostProjectiles = 0;
    std::map<int, int> lastHealth;  // by id, as of the last tick
    std::string firstBrokenHealth;  // the first object found with health outside 0..max
    int heroDeaths[2] = {0, 0};
    int heroRevivals[2] = {0, 0};
    bool heroWasAlive[2] = {true, true};
    int highestLevel[2] = {0, 0};
    std::set<std::string> spellsCast;
};

class WholeMatch : public matchtest::MatchFixture {
protected:
    void SetUp() override
    {
        MatchFixture::SetUp();
        Join();
        Join();
        // The level files are made by the content build: the match loads them from the run tree's server folder,
        // its textures onto the null device, as the Server's window-less program does.
        ASSERT_EQ(chdir(GM_RUN_DIR "/Bin/Server"), 0);
        renderer_ = std::make_unique<tessel::DXRenderer>(nullptr, 320, 240, false,
                                                         std::make_unique<platform::gfx::NullBackend>());
        savedMediaPath_ = Resources().GetMediaPath();
        Resources().SetMediaPath(std::string(GM_RUN_DIR) + "/Media/");
        Resources().SetRenderer(renderer_.get());
        Resources().SetDevice(renderer_->GetDevice());
        // A short match's armies are worth far less experience than a real game, where summoned units fall too:
        // the heroes here climb at a quicker pace, so that levels are gained within it.
        RunLua("heroLevelRequirements = { 5, 10, 30 }");
        // Casts reach the spells as the programs connect them at start-up (a test before may have hooked its own).
        ConnectSpellCasting();
        game_.SetLevelFile(FirstLevel());
        game_.Init();
        ASSERT_FALSE(game_.IsOver()) << "the first level did not load";
        for (int player = 0; player < 2; ++player) {
            heroes_[player] = game_.GetHeroId(static_cast<std::int8_t>(player));
            ASSERT_NE(Hero(player), nullptr) << "player " << player << " has no hero";
        }
    }

    void TearDown() override
    {
        // The level goes before the device its textures live on.
        MatchFixture::TearDown();
        Resources().ReleaseAll();
        Resources().SetDevice(nullptr);
        Resources().SetRenderer(nullptr);
        Resources().SetMediaPath(savedMediaPath_);
        renderer_.reset();
    }

    static tessel::ResourceManager& Resources() { return tessel::Singleton<tessel::ResourceManager>::Instance(); }

    static std::string FirstLevel()
    {
        EXPECT_EQ(tessel::Singleton<tessel::LuaEnv>::Instance().DoFile(LobbyServer::kLevelListScript), 0);
        const std::vector<std::string> levels = ReadScriptStringList("levelList", LobbyServer::kLevelListScript);
        return levels.empty() ? std::string() : levels.front();
    }

    HeroUnit* Hero(int player) { return dynamic_cast<HeroUnit*>(World().AccessObject(heroes_[player])); }

    // The ids of the player's objects of a type, in id order.
    std::vector<int> Of(int player, const char* typeGlobal)
    {
        std::vector<int> ids;
        for (const auto& [id, object] : World().GetObjects()) {
            if (object != nullptr && object->GetPlayerID() == player && object->GetObjectType() == Type(typeGlobal))
                ids.push_back(id);
        }
        return ids;
    }

    // The living melee, ranged and flying units of a player.
    std::vector<int> FightersOf(int player)
    {
        std::vector<int> ids;
        const Faction& faction = player == 0 ? kRobots : kZombies;
        for (const char* type : {faction.melee, faction.ranged, faction.flyer}) {
            for (int id : Of(player, type)) {
                if (World().AccessObject(id)->IsAlive())
                    ids.push_back(id);
            }
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The player's client sends an order for one unit; the server's handler posts it into the world.
    void Order(int player, const std::string& kind, int unit, const Bytes& rest)
    {
        Client(player).SendFrame(kind, Concat({IntBytes(unit), rest}));
        const int type = tessel::GetLuaInt(kind);
        ASSERT_TRUE(Pump([&] {
            const std::deque<Event>& posted = Events().GetPostedEvents();
            return std::any_of(posted.begin(), posted.end(),
                               [&](const Event& e) { return e.type == type && Event::ToInt(e.a) == unit; });
        })) << kind << " for " << unit << " was never posted";
    }
    void MoveOrder(int player, int unit, Vector3 to, const char* kind = "MOVE_ORDER")
    {
        Order(player, kind, unit, Concat({FloatBytes(to.x), FloatBytes(to.z)}));
    }
    void AttackOrder(int player, int unit, int target)
    {
        Order(player, "ATTACK_ORDER", unit, Concat({IntBytes(target), IntBytes(0)}));
    }
    void DefendOrder(int player, int unit, int leader)
    {
        Order(player, "DEFEND_ORDER", unit, Concat({IntBytes(leader), IntBytes(Type("LINE_FORMATION"))}));
    }

    // One frame of the Server's match: what the players sent, then the world's step on the stepped clock, then
    // what the clients received. The heroes walk toward their goals first, as their clients report them.
    void Tick()
    {
        if (!game_.Poll())
            game_.DropLostClients();
        WalkHeroes();
        clock.StepSeconds(kDt);
        game_.Tick(kDt);
        for (auto& client : clients_)
            client->Poll();
        Observe();
        ++ticks_;
    }

    // Ticks until done holds, at most for that many seconds of the match; false when it never held.
    bool TickUntil(float seconds, const std::function<bool()>& done)
    {
        for (int i = 0; i < static_cast<int>(seconds * kTicksPerSecond); ++i) {
            if (done())
                return true;
            Tick();
        }
        return done();
    }

    // A hero walks at its top speed toward the point its goal names each tick, stopping `near` short of it; a
    // goal that names no point (nullptr) leaves the hero where it stands.
    using Goal = std::function<bool(Vector3&)>;
    void Walk(int player, Goal goal, float near = 0.0f)
    {
        goals_[player] = std::move(goal);
        near_[player] = near;
    }

    void WalkHeroes()
    {
        for (int player = 0; player < 2; ++player) {
            HeroUnit* hero = Hero(player);
            Vector3 goal;
            if (hero == nullptr || !goals_[player] || !hero->CanAct() || !goals_[player](goal))
                continue;
            const Vector3 at = hero->GetPosition();
            const float distance = FlatDistance(at, goal) - near_[player];
            if (distance <= 0.0f)
                continue;
            const float step = std::min(distance, hero->GetStatMaxSpeed() * kDt);
            const Vector3 facing((goal.x - at.x) / FlatDistance(at, goal), 0.0f, (goal.z - at.z) / FlatDistance(at, goal));
            World().SetObjectPosition(heroes_[player], Vector3(at.x + facing.x * step, 0.0f, at.z + facing.z * step));
            World().SetObjectFacing(heroes_[player], facing);
            if (hero->GetRenderNode() != nullptr)
                GetScene().ClampNode(hero->GetRenderNode());
        }
    }

    // Where the living fighter of `side` nearest to the player's hero stands; false when none is left.
    bool NearestFighter(int player, int side, Vector3& at)
    {
        const HeroUnit* hero = Hero(player);
        float best = 1e9f;
        for (int id : FightersOf(side)) {
            const Vector3 position = World().GetObjectPosition(id);
            const float distance = FlatDistance(hero->GetPosition(), position);
            if (distance < best) {
                best = distance;
                at = position;
            }
        }
        return best < 1e9f;
    }
    bool NearestEnemyFighter(int player, Vector3& at) { return NearestFighter(player, 1 - player, at); }

    void Observe()
    {
        for (const auto& [id, object] : World().GetObjects()) {
            if (object == nullptr)
                continue;
            const int health = object->GetCurrentHealth();
            if ((health < 0 || health > object->GetStatMaxHealth()) && record_.firstBrokenHealth.empty())
                record_.firstBrokenHealth = "object " + std::to_string(id) + " at health " + std::to_string(health);
            const auto last = record_.lastHealth.find(id);
            if (last != record_.lastHealth.end()) {
                if (health < last->second)
                    record_.typesHurt.insert(object->GetObjectType());
                // A strike starts the unit's attack timer anew, so it reads 0 on the stepped clock in the tick of
                // the strike (a unit made in this tick has no last health yet).
                const BaseUnit* unit = BaseUnit::AsUnit(object);
                if (unit != nullptr && unit->CheckAttackTimer() == 0.0)
                    record_.typesThatStruck.insert(object->GetObjectType());
            }
            record_.lastHealth[id] = health;
        }
        const auto& projectiles = World().GetProjectiles();
        record_.mostProjectiles = std::max(record_.mostProjectiles, projectiles.size());
        for (const auto& projectile : projectiles) {
            for (const ShotKind& kind : kUnitShots) {
                if (kind.is(projectile.get()))
                    record_.shots.insert(kind.name);
            }
        }
        for (int player = 0; player < 2; ++player) {
            const HeroUnit* hero = Hero(player);
            if (hero == nullptr)
                continue;
            if (record_.heroWasAlive[player] && !hero->IsAlive())
                ++record_.heroDeaths[player];
            if (!record_.heroWasAlive[player] && hero->IsAlive())
                ++record_.heroRevivals[player];
            record_.heroWasAlive[player] = hero->IsAlive();
            record_.highestLevel[player] = std::max(record_.highestLevel[player], hero->GetLevel());
        }
    }

    static SpellManager& Spells() { return tessel::Singleton<SpellManager>::Instance(); }

    // The id of the energy node standing nearest the point.
    int NodeNear(const Vector3& point)
    {
        int nearest = -1;
        float best = 1e9f;
        for (const IBaseObject* node : World().GetEnergyNodes()) {
            const float distance = FlatDistance(node->GetPosition(), point);
            if (distance < best) {
                best = distance;
                nearest = node->GetObjectID();
            }
        }
        return nearest;
    }

    // Ticks until the player's hero lives, may act and holds that much energy; false when it never did.
    bool ReadyToCast(int player, float energy, float seconds = 120)
    {
        return TickUntil(seconds, [&] {
            const HeroUnit* hero = Hero(player);
            return hero->IsAlive() && hero->CanAct() && hero->GetEnergy() >= energy;
        });
    }

    // The player's client casts a spell on an object (a summon names the unit type instead), once the hero is
    // ready to pay for it; the server tries the cast at once and sends it on to both players only when it passes
    // every check. The spell's type is noted as cast.
    void CastOn(int player, const char* spell, int target)
    {
        const int type = tessel::GetLuaInt(spell);
        const bool summon = type == tessel::GetLuaInt("SPELL_SUMMON");
        const SpellDef* definition = summon ? Spells().FindSummon(target) : Spells().FindSpell(type);
        ASSERT_NE(definition, nullptr) << spell;
        ASSERT_TRUE(ReadyToCast(player, definition->cost)) << spell << ": the hero never had the energy";
        ASSERT_EQ(Spells().CheckCast(player, type, target), tessel::GetLuaInt("CHECK_ALLOWED")) << spell;
        const int before = Client(1 - player).Count("SV_CAST_ID_SPELL");
        Client(player).SendFrame("CAST_ID_SPELL", Concat({IntBytes(player), IntBytes(target), IntBytes(type)}));
        ASSERT_TRUE(Pump([&] { return Client(1 - player).Count("SV_CAST_ID_SPELL") > before; }))
            << spell << " was never cast";
        record_.spellsCast.insert(spell);
    }

    // The same for a spell cast at a point of the ground.
    void CastAt(int player, const char* spell, const Vector3& at)
    {
        const int type = tessel::GetLuaInt(spell);
        const SpellDef* definition = Spells().FindSpell(type);
        ASSERT_NE(definition, nullptr) << spell;
        ASSERT_TRUE(ReadyToCast(player, definition->cost)) << spell << ": the hero never had the energy";
        ASSERT_EQ(Spells().CheckPositionCast(player, type, at), tessel::GetLuaInt("CHECK_ALLOWED")) << spell;
        const int before = Client(1 - player).Count("SV_CAST_POSITION_SPELL");
        Client(player).SendFrame("CAST_POSITION_SPELL",
                                 Concat({IntBytes(player), FloatBytes(at.x), FloatBytes(at.z), IntBytes(type)}));
        ASSERT_TRUE(Pump([&] { return Client(1 - player).Count("SV_CAST_POSITION_SPELL") > before; }))
            << spell << " was never cast";
        record_.spellsCast.insert(spell);
    }

    // The player's hero summons a unit of the type; its id.
    int Summon(int player, const char* typeGlobal)
    {
        const std::vector<int> before = Of(player, typeGlobal);
        CastOn(player, "SPELL_SUMMON", Type(typeGlobal));
        int summoned = -1;
        TickUntil(10, [&] {
            for (int id : Of(player, typeGlobal)) {
                if (std::find(before.begin(), before.end(), id) == before.end())
                    summoned = id;
            }
            return summoned != -1;
        });
        return summoned;
    }

    // A hero that is dead walks to the nearest node it draws energy from and waits there until it is revived.
    void BringBack(int player)
    {
        if (Hero(player)->IsAlive())
            return;
        const int node = NodeNear(Hero(player)->GetPosition());
        Walk(player, [this, node](Vector3& to) {
            to = World().GetObjectPosition(node);
            return true;
        }, 5.0f);
        EXPECT_TRUE(TickUntil(120, [&] { return Hero(player)->IsAlive(); })) << "hero " << player << " stays dead";
    }

    // Walks the hero to the point, stopping `near` short of it; false when it never got there.
    bool WalkTo(int player, const Vector3& point, float near = 1.0f, float seconds = 120)
    {
        Walk(player, [point](Vector3& to) {
            to = point;
            return true;
        }, near);
        return TickUntil(seconds, [&] {
            const HeroUnit* hero = Hero(player);
            return hero->IsAlive() && FlatDistance(hero->GetPosition(), point) <= near + 0.5f;
        });
    }

    // The first cell the player's hero may take up (its own or no one's), by id; -1 when none lies anywhere.
    int CellFor(int player)
    {
        for (const IBaseObject* cell : World().GetPowerCells()) {
            if (cell->GetPlayerID() == -1 || cell->GetPlayerID() == player)
                return cell->GetObjectID();
        }
        return -1;
    }

    // The SV_GAME_OVER payloads a client received, in order.
    std::vector<Bytes> GameOvers(int player)
    {
        std::vector<Bytes> payloads;
        for (const tessel::Packet& packet : clients_.at(player)->Of("SV_GAME_OVER"))
            payloads.push_back(matchtest::RawClient::PayloadOf(packet));
        return payloads;
    }

    void ExpectStartingForces(int player, const Faction& faction)
    {
        const struct {
            const char* type;
            std::size_t count;
        } expected[] = {{faction.hero, 1},  {faction.base, 1},  {faction.melee, 3},
                        {faction.ranged, 2}, {faction.flyer, 1}, {faction.carrier, 1}};
        for (const auto& e : expected)
            EXPECT_EQ(Of(player, e.type).size(), e.count) << "player " << player << ": " << e.type;
        EXPECT_EQ(Hero(player)->GetObjectType(), Type(faction.hero));
        EXPECT_EQ(World().GetMainBaseIDByPlayer(player), Of(player, faction.base).front());
    }

    std::unique_ptr<tessel::DXRenderer> renderer_;
    std::string savedMediaPath_;
    int heroes_[2] = {-1, -1};
    Goal goals_[2];
    float near_[2] = {0.0f, 0.0f};
    Record record_;
    int ticks_ = 0;
};

template <class Unit>
Unit* As(IBaseObject* object)
{
    return dynamic_cast<Unit*>(object);
}

TEST_F(WholeMatch, TheFirstLevelIsFoughtOutUntilAMainBaseFalls)
{
    // Both players' starting forces, the neutral energy nodes and the power cells the level places.
    ExpectStartingForces(0, kRobots);
    ExpectStartingForces(1, kZombies);
    for (int player = 0; player < 2; ++player) {
        const IBaseObject* base = World().AccessObject(World().GetMainBaseIDByPlayer(player));
        EXPECT_GT(base->GetStatMaxHealth(), 0);
        EXPECT_EQ(base->GetCurrentHealth(), base->GetStatMaxHealth()) << "player " << player << "'s base";
    }
    EXPECT_EQ(Of(-1, "ENERGY_NODE").size(), 4u);
    ASSERT_EQ(Of(-1, "POWER_CELL").size(), 3u);
    Tick();

    // A stop: the scrapper stays where it stands.
    const int stopped = Of(0, kRobots.melee).at(0);
    const Vector3 stoppedAt = World().GetObjectPosition(stopped);
    Order(0, "STOP_ORDER", stopped, {});
    TickUntil(1, [] { return false; });
    EXPECT_EQ(As<BaseUnit>(World().AccessObject(stopped))->GetCurrentOrder(), Type("IDLE_STATE"));
    EXPECT_LT(FlatDistance(World().GetObjectPosition(stopped), stoppedAt), 0.01f);

    // A move: each flyer goes a little ahead of its squad and stands there.
    for (int player = 0; player < 2; ++player) {
        const int flyer = Of(player, player == 0 ? kRobots.flyer : kZombies.flyer).at(0);
        const Vector3 ahead(0.0f, 0.0f, player == 0 ? -190.0f : 190.0f);
        MoveOrder(player, flyer, ahead);
        Tick();
        EXPECT_EQ(As<BaseUnit>(World().AccessObject(flyer))->GetCurrentOrder(), Type("MOVE_STATE"));
        EXPECT_TRUE(TickUntil(20, [&] { return FlatDistance(World().GetObjectPosition(flyer), ahead) < 2.0f; }))
            << "the flyer of player " << player << " never arrived";
        TickUntil(1, [] { return false; });
        EXPECT_EQ(As<BaseUnit>(World().AccessObject(flyer))->GetCurrentOrder(), Type("IDLE_STATE"));
    }

    // Defence: each carrier and one melee unit take a place in their hero's line formation.
    for (int player = 0; player < 2; ++player) {
        const Faction& faction = player == 0 ? kRobots : kZombies;
        for (int unit : {Of(player, faction.carrier).at(0), Of(player, faction.melee).at(1)}) {
            DefendOrder(player, unit, heroes_[player]);
            Tick();
            const auto* defender = As<BaseUnit>(World().AccessObject(unit));
            EXPECT_EQ(defender->GetCurrentOrder(), Type("DEFEND_STATE")) << unit;
            EXPECT_EQ(defender->GetDefendID(), heroes_[player]) << unit;
        }
    }

    // The battle: every fighter and both heroes move-attack toward the ford in the middle of the valley.
    const Vector3 ford(0.0f, 0.0f, 0.0f);
    for (int player = 0; player < 2; ++player) {
        for (int unit : FightersOf(player)) {
            if (As<BaseUnit>(World().AccessObject(unit))->GetCurrentOrder() != Type("DEFEND_STATE"))
                MoveOrder(player, unit, ford, "MOVE_ATTACK_ORDER");
        }
        MoveOrder(player, heroes_[player], ford, "MOVE_ATTACK_ORDER");
    }
    Tick();
    for (int unit : FightersOf(0))
        EXPECT_NE(As<BaseUnit>(World().AccessObject(unit))->GetCurrentOrder(), Type("IDLE_STATE")) << unit;
    const int fordCell = [&] {
        for (int id : Of(-1, "POWER_CELL")) {
            if (FlatDistance(World().GetObjectPosition(id), ford) < 1.0f)
                return id;
        }
        return -1;
    }();
    ASSERT_NE(fordCell, -1) << "no power cell at the ford";
    // The robots' hero walks through the power cell lying at the ford and takes it up.
    Walk(0, [&](Vector3& to) {
        to = ford;
        return true;
    });
    Walk(1, [&](Vector3& to) { return NearestEnemyFighter(1, to); }, 1.0f);
    ASSERT_TRUE(TickUntil(60, [&] { return !World().ObjectExists(fordCell); })) << "the ford's cell was never taken";
    EXPECT_EQ(Hero(0)->GetNumPowerCells(), 1);

    // Then it goes for the zombies' hero, who walks straight into the robots' army and falls there.
    AttackOrder(0, heroes_[0], heroes_[1]);
    Walk(0, [&](Vector3& to) {
        to = Hero(1)->GetPosition();
        return true;
    }, 2.0f);
    ASSERT_TRUE(TickUntil(120, [&] { return record_.heroDeaths[1] > 0; })) << "the zombies' hero never fell";
    EXPECT_TRUE(Hero(1)->IsDeathFrozen());
    EXPECT_FALSE(Hero(1)->CanAct());
    EXPECT_TRUE(World().ObjectExists(heroes_[1])) << "a dead hero stays in the world";

    // The robots' hero strikes what comes within reach from among its own army. Once the zombies' hero may roam,
    // it walks to the western ford's node, whose free energy brings it back, and returns to the fight.
    MoveOrder(0, heroes_[0], ford, "MOVE_ATTACK_ORDER");
    Walk(0, [&](Vector3& to) { return NearestFighter(0, 0, to); }, 6.0f);
    const int westNode = [&] {
        for (int id : Of(-1, "ENERGY_NODE")) {
            if (FlatDistance(World().GetObjectPosition(id), Vector3(-115.0f, 0.0f, 0.0f)) < 5.0f)
                return id;
        }
        return -1;
    }();
    ASSERT_NE(westNode, -1);
    Walk(1, [&](Vector3& to) {
        to = World().GetObjectPosition(westNode);
        return true;
    }, 5.0f);
    ASSERT_TRUE(TickUntil(60, [&] { return record_.heroRevivals[1] > 0; })) << "the zombies' hero was never revived";
    EXPECT_TRUE(Hero(1)->IsAlive());
    EXPECT_GT(Hero(1)->GetCurrentHealth(), 0);
    EXPECT_GE(Hero(1)->GetEnergy(), Hero(1)->GetStatMaxEnergy() * tessel::GetLuaFloat("REVIVE_ENERGY_FRACTION"));
    MoveOrder(1, heroes_[1], ford, "MOVE_ATTACK_ORDER");
    Walk(1, [&](Vector3& to) { return NearestFighter(1, 1, to); }, 6.0f);

    // The battle goes on until one side has no fighter left.
    ASSERT_TRUE(TickUntil(300, [&] { return FightersOf(0).empty() || FightersOf(1).empty(); }))
        << "the battle never ended: " << FightersOf(0).size() << " robots and " << FightersOf(1).size()
        << " zombies still fight";
    const int winner = FightersOf(0).empty() ? 1 : 0;
    const int loser = 1 - winner;

    // Every spell, cast by the two heroes at the eastern ford's node. The winners' army goes home first, so the
    // heroes have the ford to themselves.
    for (int unit : FightersOf(winner))
        MoveOrder(winner, unit, World().GetObjectPosition(World().GetMainBaseIDByPlayer(winner)) * 0.8f);
    BringBack(0);
    BringBack(1);
    const int eastNode = NodeNear(Vector3(120.0f, 0.0f, 0.0f));
    const Vector3 east = World().GetObjectPosition(eastNode);
    ASSERT_EQ(World().GetObjectPlayerID(eastNode), -1);

    // The robots' hero takes the node (its own from then on), summons a scrapper and hastens it.
    ASSERT_TRUE(WalkTo(0, east, 6.0f)) << "the robots' hero never reached the eastern node";
    CastOn(0, "SPELL_CAPTURE", eastNode);
    EXPECT_TRUE(TickUntil(20, [&] { return World().GetObjectPlayerID(eastNode) == 0; })) << "the node was not taken";
    const int scrapper = Summon(0, kRobots.melee);
    ASSERT_NE(scrapper, -1) << "no scrapper was summoned";
    CastOn(0, "SPELL_HASTE", scrapper);

    // The zombies' hero takes up a power cell and goes to the western node, where it summons a brawler and heals
    // it; full of the node's energy again, it comes to the eastern node with its brawler.
    const int cell = CellFor(1);
    ASSERT_NE(cell, -1) << "no power cell left for the zombies";
    ASSERT_TRUE(WalkTo(1, World().GetObjectPosition(cell), 0.5f)) << "the zombies' hero never reached a cell";
    EXPECT_TRUE(TickUntil(5, [&] { return Hero(1)->GetNumPowerCells() > 0; }));
    ASSERT_TRUE(WalkTo(1, World().GetObjectPosition(westNode), 5.0f));
    const int brawler = Summon(1, kZombies.melee);
    ASSERT_NE(brawler, -1) << "no brawler was summoned";
    CastOn(1, "SPELL_HEAL", brawler);
    DefendOrder(1, brawler, heroes_[1]);
    EXPECT_TRUE(ReadyToCast(1, Hero(1)->GetStatMaxEnergy()));
    ASSERT_TRUE(WalkTo(1, east + Vector3(-20.0f, 0.0f, 0.0f), 1.0f)) << "the zombies' hero never reached the node";

    // A swarm and the zombies' hero on the scrapper; the robots' missile and lightning on the brawler.
    CastOn(1, "SPELL_SWARM", scrapper);
    AttackOrder(1, heroes_[1], scrapper);
    Walk(1, [&](Vector3& to) {
        if (!World().ObjectAlive(scrapper))
            return false;
        to = World().GetObjectPosition(scrapper);
        return true;
    }, 2.0f);
    // The robots' hero aims at the brawler once it comes within reach of both spells, or else at the zombies' hero.
    const auto inReach = [&](int target) {
        return World().ObjectAlive(target) &&
               FlatDistance(World().GetObjectPosition(target), Hero(0)->GetPosition()) <
                   Spells().FindSpell(Type("SPELL_LIGHTNING"))->range - 2.0f;
    };
    TickUntil(30, [&] { return inReach(brawler); });
    const int aim = inReach(brawler) ? brawler : heroes_[1];
    CastOn(0, "SPELL_MISSILE", aim);
    CastOn(0, "SPELL_LIGHTNING", aim);
    EXPECT_TRUE(TickUntil(60, [&] { return !World().ObjectExists(scrapper); })) << "the scrapper never fell";

    // With the scrapper's experience the zombies' hero turns the robots' node over to no one, and drops a meteor
    // on empty ground; the robots' hero answers with an EMP and an ion strike.
    CastOn(1, "SPELL_CONVERT", eastNode);
    EXPECT_TRUE(TickUntil(20, [&] { return World().GetObjectPlayerID(eastNode) == -1; })) << "the node stayed taken";
    CastAt(1, "SPELL_METEOR", Hero(1)->GetPosition() + Vector3(0.0f, 0.0f, 30.0f));
    CastAt(0, "SPELL_EMP", Hero(0)->GetPosition() + Vector3(0.0f, 0.0f, -30.0f));
    CastAt(0, "SPELL_ION_STRIKE", Hero(0)->GetPosition() + Vector3(30.0f, 0.0f, -30.0f));
    EXPECT_TRUE(TickUntil(60, [&] { return Spells().GetActiveSpellCount() == 0; })) << "the spells never ended";
    for (const char* spell : {"SPELL_SUMMON", "SPELL_HASTE", "SPELL_HEAL", "SPELL_CONVERT", "SPELL_CAPTURE",
                              "SPELL_MISSILE", "SPELL_SWARM", "SPELL_LIGHTNING", "SPELL_EMP", "SPELL_METEOR",
                              "SPELL_ION_STRIKE"})
        EXPECT_TRUE(record_.spellsCast.count(spell)) << spell << " was never cast";

    // The winners' fighters, and their hero, attack the losers' main base until it falls.
    const int loserBase = World().GetMainBaseIDByPlayer(loser);
    ASSERT_NE(loserBase, -1);
    for (int unit : FightersOf(winner))
        AttackOrder(winner, unit, loserBase);
    AttackOrder(winner, heroes_[winner], loserBase);
    Tick();
    for (int unit : FightersOf(winner))
        EXPECT_EQ(World().AccessObject(unit)->GetTargetID(), loserBase) << unit;
    Walk(winner, [&](Vector3& to) {
        to = World().GetObjectPosition(loserBase);
        return true;
    }, World().AccessObject(loserBase)->GetObjectSize() + 1.0f);
    Walk(loser, nullptr);
    ASSERT_TRUE(TickUntil(600, [&] { return !GameOvers(0).empty() && !GameOvers(1).empty(); }))
        << "no game over: the losers' base stands at " << World().AccessObject(loserBase)->GetCurrentHealth();

    // Game over tells each player its own outcome, once: the loser that it lost, the winner that it won.
    Settle();
    EXPECT_EQ(GameOvers(loser), std::vector<Bytes>{ByteOf(0)});
    EXPECT_EQ(GameOvers(winner), std::vector<Bytes>{ByteOf(1)});
    EXPECT_EQ(World().AccessObject(loserBase)->GetCurrentHealth(), 0);
    EXPECT_GT(World().AccessObject(World().GetMainBaseIDByPlayer(winner))->GetCurrentHealth(), 0);
    for (int i = 0; i < kTicksPerSecond; ++i)
        Tick();
    Settle();
    EXPECT_EQ(GameOvers(0).size() + GameOvers(1).size(), 2u) << "a fallen base ends the match once";

    // What the match went through on its way.
    for (const Faction* faction : {&kRobots, &kZombies}) {
        for (const char* type : {faction->hero, faction->melee, faction->ranged, faction->flyer})
            EXPECT_TRUE(record_.typesThatStruck.count(Type(type))) << type << " never struck";
        for (const char* type : {faction->hero, faction->melee, faction->ranged, faction->flyer})
            EXPECT_TRUE(record_.typesHurt.count(Type(type))) << type << " was never hurt";
        EXPECT_FALSE(record_.typesThatStruck.count(Type(faction->carrier))) << faction->carrier << " never fights";
    }
    EXPECT_TRUE(record_.typesHurt.count(Type(winner == 0 ? kZombies.base : kRobots.base)));
    for (const ShotKind& kind : kUnitShots)
        EXPECT_TRUE(record_.shots.count(kind.name)) << kind.name << " was never fired";
    EXPECT_LT(record_.mostProjectiles, 100u);
    EXPECT_TRUE(record_.firstBrokenHealth.empty()) << record_.firstBrokenHealth;
    EXPECT_GE(std::max(record_.highestLevel[0], record_.highestLevel[1]), 2) << "no hero rose past its first level";
    EXPECT_GE(record_.heroDeaths[1], 1);
    EXPECT_GE(record_.heroRevivals[1], 1);
    // The losers' fallen fighters left the world, and left power cells where they fell (two cells of the level's
    // three were never taken).
    const Faction& losers = loser == 0 ? kRobots : kZombies;
    for (const char* type : {losers.melee, losers.ranged, losers.flyer}) {
        for (int id : Of(loser, type))
            EXPECT_TRUE(World().ObjectAlive(id)) << type << " " << id << " is dead but still in the world";
    }
    std::size_t cells = 0;
    for (int player : {-1, 0, 1})
        cells += Of(player, "POWER_CELL").size();
    EXPECT_GT(cells, 2u);
    // Every order but a move reached both players as its twin.
    for (const char* twin : {"SV_STOP_ORDER", "SV_DEFEND_ORDER", "SV_MOVE_ATTACK_ORDER", "SV_ATTACK_ORDER"}) {
        EXPECT_GT(Client(0).Count(twin), 0) << twin;
        EXPECT_GT(Client(1).Count(twin), 0) << twin;
    }
    std::printf("whole match: %d ticks (%.1f s of play), player %d won; levels %d and %d, experience %d and %d, "
                "hero deaths %d and %d\n", ticks_, ticks_ * kDt, winner, record_.highestLevel[0],
                record_.highestLevel[1], Hero(0)->GetExperience(), Hero(1)->GetExperience(), record_.heroDeaths[0],
                record_.heroDeaths[1]);
}

}  // namespace
