/*
 * Plays one match player over a real connection: message kinds registered on the inherited handler
 * turn incoming frames into changes of this object's fields and into the object and hero states
 * that the snapshot kind stores. Polling enters the client's own world first, so several clients
 * in one process can take turns. The queries read the stored states, so they find nothing until
 * snapshots have arrived. They also look up type numbers in the Lua state, so the scripts must be
 * booted before they are used.
 */
#include "MatchClient.h"

#include <unistd.h>

#include <algorithm>

#include "core/LuaLookup.h"
#include "core/Renderer/Scene.h"
#include "core/ResourceManager.h"
#include "core/ScriptLoader.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/InitGameWorld.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Protocol/AttackOrder.h"
#include "gravelmarch/Protocol/CastIdSpell.h"
#include "gravelmarch/Protocol/CastPositionSpell.h"
#include "gravelmarch/Protocol/ClGameInitialize.h"
#include "gravelmarch/Protocol/DefendOrder.h"
#include "gravelmarch/Protocol/GameStateUpdate.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "gravelmarch/Protocol/MoveAttackOrder.h"
#include "gravelmarch/Protocol/MoveOrder.h"
#include "gravelmarch/Protocol/StopOrder.h"
#include "gravelmarch/Protocol/SvAssignHeroId.h"
#include "gravelmarch/Protocol/SvAttackOrder.h"
#include "gravelmarch/Protocol/SvDefendOrder.h"
#include "gravelmarch/Protocol/SvGameInitialize.h"
#include "gravelmarch/Protocol/SvGameOver.h"
#include "gravelmarch/Protocol/SvMoveAttackOrder.h"
#include "gravelmarch/Protocol/SvStopOrder.h"

namespace servertest {

void BootClientWorlds(const std::string& serverFolder)
{
    static bool booted = false;
    if (booted)
        return;
    // The working directory belongs to the whole process, so it is saved here and put back once
    // the scripts have loaded. The relative media path only fits while the server folder is
    // current.
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(serverFolder.c_str()), 0);
    // The media as the programs find them from their folders; kept for the whole process, as a
    // program keeps them.
    tessel::Singleton<tessel::ResourceManager>::Instance().SetMediaPath("../../media/");
    // Never deleted, so a pointer to either stays valid until the process ends.
    static auto* scene = new tessel::Scene();
    static auto* loader = new tessel::ScriptLoader();
    EXPECT_TRUE(InitGameWorld(scene, *loader, nullptr));
    ASSERT_EQ(chdir(previous), 0);
    booted = true;
}

MatchClient::MatchClient(platform::net::Address server) : lobbytest::TestClient(server), world(-1)
{
    // Hands each kind to the handler and gives it the connection. The pointer that comes back has
    // the concrete type, which lets the snapshot kind be kept below.
    const auto add = [this](auto kind) {
        auto* registered = handler.Register(std::move(kind));
        registered->SetConnection(&connection);
        return registered;
    };
    add(std::make_unique<ClGameInitialize>());
    add(std::make_unique<SvGameInitialize>(this));
    add(std::make_unique<SvAssignHeroId>(this));
    add(std::make_unique<SvGameOver>(this));
    snapshots = add(std::make_unique<GameStateUpdate>(this));
    add(std::make_unique<AttackOrder>());
    add(std::make_unique<DefendOrder>());
    add(std::make_unique<MoveOrder>());
    add(std::make_unique<MoveAttackOrder>());
    add(std::make_unique<StopOrder>());
    add(std::make_unique<CastIdSpell>());
    add(std::make_unique<CastPositionSpell>());
    add(std::make_unique<SvAttackOrder>());
    add(std::make_unique<SvDefendOrder>());
    add(std::make_unique<SvMoveAttackOrder>());
    add(std::make_unique<SvStopOrder>());
}

// Members are destroyed before the base class, so without the explicit shutdown the world would be
// gone while the inherited handler still held its kinds.
MatchClient::~MatchClient()
{
    // The kinds go before the world they applied snapshots to.
    snapshottest::SecondWorld::Inside in(world);
    handler.Shutdown();
}

// Reached through the dispatch in PollMatch, with this client's world entered. The local player is
// set on the singleton current at that moment.
void MatchClient::InitializeGame(std::int8_t playerId, const std::string& levelName)
{
    player = playerId;
    level = levelName;
    tessel::Singleton<ObjectManager>::Instance().SetLocalPlayer(playerId);
}

bool MatchClient::PollMatch()
{
    // The guard needs a name: an unnamed temporary would leave the world again before Poll ran.
    snapshottest::SecondWorld::Inside in(world);
    return Poll();
}

void MatchClient::SendGameInitialize()
{
    handler.Send(MessageIdOf("CL_GAME_INITIALIZE"));
}

// The payload is three integers in a fixed order: unit, target, state. The casts keep the bits, so
// -1 travels as 0xFFFFFFFF.
void MatchClient::OrderAttack(int unit, int target)
{
    tessel::PacketBuffer payload;
    payload.WriteInt(static_cast<std::uint32_t>(unit));
    payload.WriteInt(static_cast<std::uint32_t>(target));
    payload.WriteInt(static_cast<std::uint32_t>(tessel::GetLuaInt("BAD_STATE")));
    handler.SendPayload(MessageIdOf("ATTACK_ORDER"), payload);
}

int MatchClient::SnapshotsApplied() const
{
    return Received("GAMESTATE_UPDATE");
}

// A reference to the live map, not a copy: polling can change it, so don't hold iterators across a
// poll.
const std::map<int, ObjectState>& MatchClient::Objects() const
{
    return snapshots->GetStoredObjectStates();
}

const std::map<int, HeroState>& MatchClient::Heroes() const
{
    return snapshots->GetStoredHeroStates();
}

std::vector<int> MatchClient::UnitsOf(int owner) const
{
    const std::vector<int> unitTypes = {
        tessel::GetLuaInt("ROBOT_SCRAPPER"), tessel::GetLuaInt("ROBOT_GUNNER"), tessel::GetLuaInt("ROBOT_NAUTILUS"),
        tessel::GetLuaInt("ROBOT_CRAWLER"),  tessel::GetLuaInt("ZOMBIE_BRAWLER"), tessel::GetLuaInt("ZOMBIE_FLINGER"),
        tessel::GetLuaInt("ZOMBIE_IMP"),     tessel::GetLuaInt("ZOMBIE_MAGGOT")};
    std::vector<int> units;
    for (const auto& entry : Objects()) {
        const ObjectState& state = entry.second;
        const bool isUnit = std::find(unitTypes.begin(), unitTypes.end(), state.GetObjectType()) != unitTypes.end();
        // An entry with health 0 can still be in the store, so fallen units are filtered out here.
        // The ids come out in ascending order, as the map is sorted.
        if (isUnit && state.GetPlayerId() == owner && state.GetHealth() > 0)
            units.push_back(entry.first);
    }
    return units;
}

// Accepts either faction's base, so the caller needs only the owner. Unlike UnitsOf it ignores
// health: a base at 0 is still found.
int MatchClient::BaseOf(int owner) const
{
    const int robotBase = tessel::GetLuaInt("ROBOT_BASE");
    const int zombieBase = tessel::GetLuaInt("ZOMBIE_BASE");
    for (const auto& entry : Objects()) {
        const ObjectState& state = entry.second;
        const int type = state.GetObjectType();
        if ((type == robotBase || type == zombieBase) && state.GetPlayerId() == owner)
            return entry.first;
    }
    return -1;
}

}  // namespace servertest
