/*
 * Fills the lobby's level and faction lists from one message, then asks for the lobby state.
 */
#include "gravelmarch/Protocol/SvInitializeLobby.h"

#include <cstdio>

#include "core/Network/MessageHandler.h"
#include "gravelmarch/Protocol/LobbyListsPayload.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "gravelmarch/Protocol/ServerInputChecks.h"

bool SvInitializeLobby::Execute(tessel::Packet& received)
{
    LobbySink* lobby = GetLobby();
    if (lobby == nullptr)
        return false;
    const LobbyListsPayload lists = LobbyListsPayload::Read(received.Payload());
    // Checked before the first name is added, so a refused message leaves no half-filled lists.
    const std::string fault = CheckLobbyLists(lists, received.Payload());
    if (!fault.empty()) {
        std::fprintf(stderr, "Lobby: %s\n", fault.c_str());
        lobby->ReportFault(fault);
        return false;
    }
    for (const std::string& name : lists.levelNames)
        lobby->AddMapName(name);
    for (const std::string& name : lists.factionNames)
        lobby->AddFactionName(name);
    lobby->SetLobbyInitialized(true);
    // Without an owner no state is requested, yet the lists stand and the message counts as
    // handled.
    if (GetOwner() != nullptr)
        GetOwner()->SendMessage(MessageIdOf("SV_LOBBY_STATE"));
    return true;
}
