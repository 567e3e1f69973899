/*
 * Holds the state of a lobby: who sits in which slot, which level is chosen and who is ready. Init
 * runs Lua scripts for the factions and levels, then makes the slots; Poll drives the network in
 * each frame, and the slot methods change m_slots, which MakeLobbyState turns into the payload for
 * the clients. A slot's index equals the client id of the player AddPlayer puts in it, which is
 * what ties a message's sender to a slot.
 */
#include "gravelmarch/Server/LobbyServer.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <luabind/luabind.hpp>

#include "core/LuaEnv.h"
#include "core/Network/ServerConnection.h"
#include "core/Singleton.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "gravelmarch/Protocol/TextLimits.h"
#include "gravelmarch/Server/ScriptList.h"
#include "gravelmarch/Server/ServerLobbyMessageHandler.h"

const char* const LobbyServer::kFactionListScript = "Scripts/FactionList.lua";
const char* const LobbyServer::kLevelFolder = "../../Media/Levels/";
const char* const LobbyServer::kLevelListScript = "../../Media/Levels/LevelList.lua";

namespace {

tessel::LuaEnv& Lua()
{
    return tessel::Singleton<tessel::LuaEnv>::Instance();
}

// Cuts a list read from a script to what one payload carries, saying what was left out.
void FitList(std::vector<std::string>& names, const char* what)
{
    for (std::string& name : names)
        name = FitText(name, kMaxListNameBytes);
    if (names.size() <= kMaxListEntries)
        return;
    std::fprintf(stderr, "Lobby: %zu %s listed; only the first %zu are offered\n", names.size(), what,
                 kMaxListEntries);
    names.resize(kMaxListEntries);
}

}  // namespace

LobbyServer::LobbyServer() = default;

LobbyServer::~LobbyServer() = default;

void LobbyServer::Init()
{
    UseNetworkServerConnection();
    auto handler = std::make_unique<ServerLobbyMessageHandler>();
    handler->Init(this);
    SetHandler(std::move(handler));
    LoadFactions();
    LoadLevels();
    // Needs LoadLevels to have set m_currentLevel, whose player count decides the number of slots.
    MakeSlots();
}

void LobbyServer::MakeSlots()
{
    m_slots.clear();
    // The count is stored as an unsigned byte and read back as signed: 2 gives two free slots,
    // while 200 reads as -56 and gives none.
    const int players = static_cast<std::int8_t>(m_currentLevel.players);
    if (players > 0)
        m_slots.assign(static_cast<std::size_t>(players), LobbyPlayer{});
}

void LobbyServer::Stop()
{
    m_serverList.Close();
    SetServerConnection(nullptr);
    DeleteHandler();
}

bool LobbyServer::Poll()
{
    if (GetHandler() == nullptr)
        return false;
    tessel::ServerConnection* server = GetServerConnection();
    if (server == nullptr)
        return true;
    server->AcceptPending();
    // Kept instead of returned at once, so the timeout check and the server list still run in a
    // frame that lost a peer.
    const bool result = NetSession::Poll();
    // After the dispatch, so a registration that arrived late but did arrive still counts.
    server->DisconnectUnregisteredPeers(kRegistrationTimeoutSeconds);
    m_serverList.Poll(*server);
    return result;
}

bool LobbyServer::CheckStart()
{
    if (AllReady())
        m_started = true;
    return m_started;
}

bool LobbyServer::AllReady() const
{
    if (GetServerConnection() == nullptr)
        return false;
    // Compared with connections, not with filled slots: two peers connected and one ready gives 1
    // against 2, so a peer that has yet to register holds the start back.
    const auto ready = std::count_if(m_slots.begin(), m_slots.end(), [](const LobbyPlayer& p) { return p.ready != 0; });
    return ready == GetServerConnection()->GetConnectedCount();
}

void LobbyServer::ToggleReady(std::int8_t slot)
{
    if (IsSlot(slot))
        m_slots[slot].ready = m_slots[slot].ready != 0 ? 0 : 1;
}

void LobbyServer::SelectFaction(std::int8_t slot, const std::string& faction)
{
    // Any text other than "ZOMBIES", the empty one included, selects faction 0.
    if (IsSlot(slot))
        m_slots[slot].faction = faction == "ZOMBIES" ? 1 : 0;
}

void LobbyServer::SelectMap(std::uint8_t slot, std::int8_t levelIndex)
{
    if (slot != 0 || levelIndex < 0 || levelIndex >= static_cast<int>(m_levels.size()))
        return;
    // The slot list keeps the size Init gave it; MakeLobbyState allows for a level with a
    // different player count.
    m_currentLevel = m_levels[levelIndex];
}

void LobbyServer::SetPlayerName(std::int8_t slot, const std::string& name)
{
    if (IsSlot(slot))
        m_slots[slot].name = FitText(name, kMaxPlayerNameBytes);
}

// A repeated registration finds the slot taken and leaves its name and faction alone.
void LobbyServer::AddPlayer(std::uint8_t clientId, const std::string& name)
{
    // Slot i for client i: the slot byte every client sends is its client id, so its own slot
    // is the one it names, whichever peer registered first.
    if (!IsSlot(clientId) || !m_slots[clientId].IsFree())
        return;
    LobbyPlayer& player = m_slots[clientId];
    player.clientId = static_cast<std::int8_t>(clientId);
    player.name = FitText(name, kMaxPlayerNameBytes);
    player.faction = 0;
}

void LobbyServer::RemovePlayer(std::int8_t clientId)
{
    // Free slots are passed over, so a client id left in one cannot match.
    auto slot = std::find_if(m_slots.begin(), m_slots.end(), [clientId](const LobbyPlayer& p) {
        return !p.IsFree() && p.clientId == clientId;
    });
    if (slot != m_slots.end())
        *slot = LobbyPlayer{};
    // The slot is freed by now, so the state sent out already shows it empty.
    if (GetServerConnection() != nullptr && GetServerConnection()->GetConnectedCount() > 0)
        BroadcastLobbyState();
    else
        ResetSlots();
}

void LobbyServer::ResetSlots()
{
    if (!m_levels.empty())
        m_currentLevel = m_levels.front();
    // Filled in place, so there are as many slots as before and their indexes stay valid.
    std::fill(m_slots.begin(), m_slots.end(), LobbyPlayer{});
}

void LobbyServer::DropLostClients()
{
    tessel::ServerConnection* server = GetServerConnection();
    if (server == nullptr)
        return;
    for (const std::int8_t peer : server->GetLostPeers()) {
        // The peer number serves as the client id here, as it does in IsSendersSlot.
        RemovePlayer(peer);
        server->DisconnectPeer(peer);
    }
}

std::vector<std::string> LobbyServer::GetLevelNames() const
{
    std::vector<std::string> names;
    for (const LevelEntry& level : m_levels)
        names.push_back(level.name);
    return names;
}

void LobbyServer::LoadFactions()
{
    // If the script fails, the read below must find no table rather than one from an earlier run.
    ClearScriptGlobal("factionList");
    if (Lua().DoFile(kFactionListScript) != 0)
        std::fprintf(stderr, "Lobby: the faction list \"%s\" failed to run\n", kFactionListScript);
    std::vector<std::string> factions = ReadScriptStringList("factionList", kFactionListScript);
    FitList(factions, "factions");
    m_factions.insert(m_factions.end(), factions.begin(), factions.end());
}

void LobbyServer::LoadLevels()
{
    ClearScriptGlobal("levelList");
    if (Lua().DoFile(kLevelListScript) != 0)
        std::fprintf(stderr, "Lobby: the level list \"%s\" failed to run\n", kLevelListScript);
    for (const std::string& file : ReadScriptStringList("levelList", kLevelListScript)) {
        // Counts the levels accepted, not the files listed: of 13 files whose third fails, twelve
        // are still offered.
        if (m_levels.size() == kMaxListEntries) {
            std::fprintf(stderr, "Lobby: more than %zu levels listed; \"%s\" and the rest are not offered\n",
                         kMaxListEntries, file.c_str());
            break;
        }
        LevelEntry entry;
        if (ReadLevel(file, entry))
            m_levels.push_back(entry);
    }
    if (!m_levels.empty())
        m_currentLevel = m_levels.front();
}

bool LobbyServer::ReadLevel(const std::string& file, LevelEntry& entry)
{
    // Cleared first: a level that sets neither must not inherit the level run before it.
    ClearScriptGlobal("Level_Name");
    ClearScriptGlobal("Number_of_Players");
    const std::string path = kLevelFolder + file;
    if (Lua().DoFile(path) != 0) {
        std::fprintf(stderr, "Lobby: level \"%s\" failed to run; it is not offered\n", path.c_str());
        return false;
    }
    int players = 0;
    std::string name;
    // A global the script did not set is nil after the clearing above, so its conversion throws
    // and the level is rejected.
    try {
        Lua().Get("Number_of_Players", players);
        Lua().Get("Level_Name", name);
    } catch (const luabind::cast_failed&) {
        std::fprintf(stderr,
                     "Lobby: level \"%s\" needs a number Number_of_Players and a string Level_Name; it is not "
                     "offered\n",
                     path.c_str());
        return false;
    }
    // Written once both reads have succeeded, so a rejected level leaves the entry untouched.
    entry.file = file;
    entry.name = FitText(name, kMaxListNameBytes);
    entry.players = static_cast<std::uint8_t>(players);
    return true;
}

bool LobbyServer::IsSendersSlot(std::int8_t slot) const
{
    if (GetServerConnection() == nullptr || !IsSlot(slot))
        return false;
    const std::int8_t sender = GetServerConnection()->GetSenderPeer();
    // Without the kNoPeer test, a slot whose client id held that value would match when no peer is
    // the sender.
    return sender != tessel::ServerConnection::kNoPeer && m_slots[slot].clientId == sender;
}

LobbyStatePayload LobbyServer::MakeLobbyState() const
{
    LobbyStatePayload state;
    state.levelName = m_currentLevel.name;
    const int wanted = static_cast<std::int8_t>(m_currentLevel.players);
    // With two slots, a level for four players gives 2 records and one for a single player gives
    // 1; the lower bound keeps a negative count from moving the end iterator before the beginning.
    const int records = std::clamp(wanted, 0, static_cast<int>(m_slots.size()));
    state.players.assign(m_slots.begin(), m_slots.begin() + records);
    state.count = static_cast<std::int8_t>(records);
    return state;
}

LobbyListsPayload LobbyServer::MakeLobbyLists() const
{
    return LobbyListsPayload{GetLevelNames(), m_factions};
}

void LobbyServer::BroadcastLobbyState()
{
    if (GetHandler() != nullptr)
        GetHandler()->Send(MessageIdOf("SV_LOBBY_STATE"));
}
