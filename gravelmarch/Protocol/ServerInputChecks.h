#pragma once
// What the client checks in what a server sends before acting on it. A server is another program
// on the network: it may be broken or hostile, so a value that would make the client its own
// authority or overrun its lists is checked first (a level's name is checked by the level loader,
// Environment::CheckLevelName). Each check gives "" when the value is acceptable, else a sentence
// for the player and the log that says what was refused.
#include <string>

namespace tessel {
class PacketBuffer;
}
struct LobbyListsPayload;
struct LobbyStatePayload;

// A player number (the client id a server gives, and the number the match is played as): 0 or 1.
bool IsPlayerNumber(int number);
std::string CheckPlayerNumber(int number);

// The lobby's lists as read from the payload: no more than a payload's worth of names in each
// list, none longer than a list name may be, and every announced name inside the payload.
std::string CheckLobbyLists(const LobbyListsPayload& lists, const tessel::PacketBuffer& payload);
// The lobby state as read from the payload: no more slots than a lobby lists, names within their
// limits, and every announced record inside the payload. (A count below two is the protocol's
// "no change" and passes.)
std::string CheckLobbyState(const LobbyStatePayload& state, const tessel::PacketBuffer& payload);
