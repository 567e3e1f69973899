/*
 * Vets decoded lobby messages and player numbers before the client uses them. Each check returns
 * an empty string or the sentence to report, and the lobby checks return the first fault found.
 * They run after the payload has been read, because the cursor's final position shows whether the
 * announced entries really arrived.
 */
#include "gravelmarch/Protocol/ServerInputChecks.h"

#include <vector>

#include "core/Network/PacketBuffer.h"
#include "core/Network/ServerConnection.h"
#include "gravelmarch/Protocol/LobbyListsPayload.h"
#include "gravelmarch/Protocol/LobbyStatePayload.h"
#include "gravelmarch/Protocol/TextLimits.h"

namespace {

// The readers stop at the payload's capacity, not at its size: fields a sender announced but did
// not send read as zeros and carry the cursor past the bytes that arrived.
bool ReadPastTheEnd(const tessel::PacketBuffer& payload)
{
    // A cursor exactly at the size is fine: everything announced was present and used up.
    return payload.GetCursor() > payload.GetSize();
}

std::string CheckCount(int count, const char* what)
{
    // A count above 127 arrives negative from a signed byte, so it is refused here; adding 256
    // restores the sent number for the message, as -56 becomes 200.
    if (count < 0 || static_cast<std::size_t>(count) > kMaxListEntries)
        return "The server sent a list of " + std::string(what) + " longer than a lobby holds (" +
               std::to_string(count < 0 ? count + 256 : count) + " entries); it was refused.";
    return "";
}

std::string CheckNames(const std::vector<std::string>& names, std::size_t limit, const char* what)
{
    for (const std::string& name : names) {
        // The limit is in bytes, not characters, and a name of exactly that length passes.
        if (name.size() > limit)
            return "The server sent " + std::string(what) + " longer than " + std::to_string(limit) +
                   " bytes; the list was refused.";
    }
    return "";
}

const char* const kTruncated = "The server sent a lobby message that announces more than it holds; it was refused.";

}  // namespace

bool IsPlayerNumber(int number)
{
    // Both ends matter: -1, the connection's value for no number, fails just as kPeerCount does.
    return number >= 0 && number < tessel::ServerConnection::kPeerCount;
}

std::string CheckPlayerNumber(int number)
{
    if (IsPlayerNumber(number))
        return "";
    return "The server gave this client the player number " + std::to_string(number) +
           ", which no player has; the server was refused.";
}

std::string CheckLobbyLists(const LobbyListsPayload& lists, const tessel::PacketBuffer& payload)
{
    // All four checks run while the list is built; their order decides which fault is reported
    // when several apply.
    for (const std::string& fault :
         {CheckCount(lists.levelCount, "levels"), CheckCount(lists.factionCount, "factions"),
          CheckNames(lists.levelNames, kMaxListNameBytes, "a level name"),
          CheckNames(lists.factionNames, kMaxListNameBytes, "a faction name")}) {
        if (!fault.empty())
            return fault;
    }
    // Tested last, so an oversized count gets its own message rather than the general one about
    // truncation.
    return ReadPastTheEnd(payload) ? kTruncated : "";
}

std::string CheckLobbyState(const LobbyStatePayload& state, const tessel::PacketBuffer& payload)
{
    // Gathers the names so that CheckNames can test players and the single level name alike.
    std::vector<std::string> names;
    for (const LobbyPlayer& player : state.players)
        names.push_back(player.name);
    for (const std::string& fault :
         {CheckCount(state.count, "lobby slots"), CheckNames({state.levelName}, kMaxListNameBytes, "a level name"),
          CheckNames(names, kMaxPlayerNameBytes, "a player name")}) {
        if (!fault.empty())
            return fault;
    }
    return ReadPastTheEnd(payload) ? kTruncated : "";
}
