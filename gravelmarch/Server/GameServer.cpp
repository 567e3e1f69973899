/*
 * Runs one match from the level load to its end. Init sets up the connection and handler, then
 * LoadLevel builds the environment and fills the object manager from its map; Tick then advances
 * the world and checks who is still connected. The world's objects and events live in singletons
 * this session does not own, so loading clears the objects and Stop clears both. The end of the
 * match is the flag m_over, which is set in several places and cleared in none.
 */
#include "gravelmarch/Server/GameServer.h"

#include <cstdio>

#include "core/LuaLookup.h"
#include "core/Network/MessageHandler.h"
#include "core/Network/ServerConnection.h"
#include "core/Renderer/Environment.h"
#include "core/Renderer/Scene.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/FormationManager.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/SpellManager.h"
#include "gravelmarch/Game/StatusManager.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "gravelmarch/Server/ServerGameMessageHandler.h"
#include "gravelmarch/Server/ServerGameStateUpdate.h"

namespace {

ObjectManager& Objects()
{
    return tessel::Singleton<ObjectManager>::Instance();
}

// The type globals of each map code, robots then zombies.
struct CodeTypes {
    int code;
    tessel::LuaKey robots;
    tessel::LuaKey zombies;
};

// The keys name Lua globals, so the type numbers come from scripts. 'K' and 'M' carry the same key
// twice because their objects do not depend on the faction.
const CodeTypes kCodeTypes[] = {
    {'F', tessel::LuaKey("ROBOT_NAUTILUS"), tessel::LuaKey("ZOMBIE_IMP")},
    {'G', tessel::LuaKey("ROBOT_GUNNER"), tessel::LuaKey("ZOMBIE_FLINGER")},
    {'H', tessel::LuaKey("ROBOT_SCRAPPER"), tessel::LuaKey("ZOMBIE_BRAWLER")},
    {'I', tessel::LuaKey("ROBOT_QUADE"), tessel::LuaKey("ZOMBIE_KAI")},
    {'J', tessel::LuaKey("ROBOT_CRAWLER"), tessel::LuaKey("ZOMBIE_MAGGOT")},
    {'K', tessel::LuaKey("ENERGY_NODE"), tessel::LuaKey("ENERGY_NODE")},
    {'L', tessel::LuaKey("ROBOT_BASE"), tessel::LuaKey("ZOMBIE_BASE")},
    {'M', tessel::LuaKey("POWER_CELL"), tessel::LuaKey("POWER_CELL")},
};

// Tested before one is subtracted from the owner; otherwise 255 would become player 254.
constexpr int kNeutralOwner = 255;

}  // namespace

GameServer::GameServer() = default;

GameServer::~GameServer()
{
    // Inside a destructor the call resolves to this class's Stop. After an earlier Stop there is
    // no environment left, so UnloadLevel returns at once.
    Stop();
}

void GameServer::SetScene(tessel::Scene* scene)
{
    if (scene != nullptr)
        m_scene = scene;
}

void GameServer::Init()
{
    // The session comes first, so a level that fails to load still leaves the match with its
    // handler.
    InitSession();
    if (!LoadLevel()) {
        std::fprintf(stderr, "Match: the level \"%s\" could not be loaded; back to the lobby\n", m_levelFile.c_str());
        m_over = true;
    } else {
        std::fprintf(stderr, "Match: the level \"%s\" is loaded; the match begins\n", m_levelFile.c_str());
    }
}

void GameServer::InitSession()
{
    UseNetworkServerConnection();
    auto handler = std::make_unique<ServerGameMessageHandler>();
    handler->Init(this);
    SetHandler(std::move(handler));
}

void GameServer::Stop()
{
    DeleteHandler();
    if (GetServerConnection() != nullptr)
        GetServerConnection()->CloseAllPeers();
    // Dropped only after the peers are closed, because the connection cannot be reached through
    // this session afterwards.
    SetServerConnection(nullptr);
    UnloadLevel();
    Objects().ClearAllObjects();
    tessel::Singleton<EventManager>::Instance().ClearEvents();
}

bool GameServer::Poll()
{
    if (GetServerConnection() != nullptr)
        GetServerConnection()->RefusePending();
    return NetSession::Poll();
}

bool GameServer::LoadLevel()
{
    if (m_scene == nullptr)
        return false;
    UnloadLevel();
    m_environment = std::make_unique<tessel::Environment>(m_scene);
    if (!m_environment->Load(tessel::Environment::LevelPath(m_levelFile))) {
        // A failed load may leave the environment partly built, so it goes, and so do the previous
        // level's objects.
        UnloadLevel();
        Objects().ClearAllObjects();
        return false;
    }
    SpawnLevelObjects();
    m_scene->ClampAllNodes();
    return true;
}

void GameServer::UnloadLevel()
{
    if (m_environment == nullptr)
        return;
    m_environment->Unload();
    m_environment.reset();
}

int GameServer::TypeOfCode(int code, int faction)
{
    // 'G' with faction 1 gives the value of ZOMBIE_FLINGER; with any other faction number it gives
    // that of ROBOT_GUNNER.
    for (const CodeTypes& entry : kCodeTypes) {
        if (entry.code == code)
            return tessel::GetLuaInt(faction == 1 ? entry.zombies : entry.robots);
    }
    return -1;
}

void GameServer::SpawnLevelObjects()
{
    if (m_environment != nullptr)
        SpawnObjects(m_environment->GetObjectMap());
    else
        Objects().ClearAllObjects();
}

void GameServer::SpawnObjects(const std::vector<tessel::Environment::ObjectMapEntry>& map)
{
    Objects().ClearAllObjects();
    for (const tessel::Environment::ObjectMapEntry& entry : map) {
        if (entry.flag == 0 || entry.owner == 0)
            continue;
        // Owner 1 is player 0 and owner 2 is player 1; owner 0 was skipped above, so -1 arises
        // just from the neutral value.
        const int player = entry.owner == kNeutralOwner ? -1 : entry.owner - 1;
        // A player the lobby did not name plays the first faction, and is named from now on.
        const int faction = m_players[player];
        const int type = TypeOfCode(entry.code, faction);
        if (type == -1)
            continue;
        Objects().AddObject(type, player, math::Vector3(entry.x, 0.0f, entry.z), -1);
    }
}

void GameServer::Tick(float dt)
{
    // Spells first: one that finished last tick is retired before statuses and events see this one.
    GetSpellMgr()->Update();
    tessel::Singleton<StatusManager>::Instance().Update();
    tessel::Singleton<EventManager>::Instance().Update();
    tessel::Singleton<FormationManager>::Instance().UpdateFormations();
    Objects().Update(dt);
    NoticePlayerCount();
    if (GetServerConnection() == nullptr || GetServerConnection()->GetConnectedCount() == 0)
        m_over = true;
}

void GameServer::NoticePlayerCount()
{
    if (GetServerConnection() == nullptr || GetHandler() == nullptr)
        return;
    const int count = GetServerConnection()->GetConnectedCount();
    if (count == m_playerCount)
        return;
    // The count starts at -1, so the first look just records it: going from -1 to 2 tells nobody,
    // while 2 to 1 later does.
    const bool first = m_playerCount == -1;
    m_playerCount = count;
    auto* snapshots = dynamic_cast<ServerGameStateUpdate*>(GetHandler()->GetMessage(MessageIdOf("GAMESTATE_UPDATE")));
    if (!first && snapshots != nullptr)
        snapshots->OnPlayerCountChanged();
}

int GameServer::GetHeroId(std::int8_t player) const
{
    return Objects().GetHeroIDByPlayer(player);
}

void GameServer::DropLostClients()
{
    tessel::ServerConnection* server = GetServerConnection();
    if (server == nullptr)
        return;
    for (const std::int8_t peer : server->GetLostPeers()) {
        OnClientLost(peer);
        server->DisconnectPeer(peer);
    }
}

void GameServer::OnClientLost(std::int8_t peer)
{
    tessel::ServerConnection* server = GetServerConnection();
    if (server == nullptr)
        return;
    // Freed before counting, so the count covers the players who stay. With peer 1 of two lost it
    // is 1, and peer 0 is sent the bytes 0 and 1; with nobody left there is no winner to name, and
    // the next Tick ends the match.
    server->DisconnectPeer(peer);
    if (server->GetConnectedCount() != 1 || GetHandler() == nullptr)
        return;
    for (int i = 0; i < tessel::ServerConnection::kPeerCount; ++i) {
        const auto remaining = static_cast<std::int8_t>(i);
        if (!server->IsPeerConnected(remaining))
            continue;
        tessel::PacketBuffer won;
        won.WriteByte(static_cast<std::uint8_t>(remaining));
        won.WriteByte(1);
        GetHandler()->SendPayload(MessageIdOf("SV_GAME_OVER"), won);
        m_over = true;
    }
}
