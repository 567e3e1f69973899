#include "gravelmarch/Protocol/SvInitializeLobby.h"

#include "core/Network/MessageHandler.h"
#include "gravelmarch/Protocol/LobbyListsPayload.h"
#include "gravelmarch/Protocol/MessageIds.h"

bool SvInitializeLobby::Execute(tessel::Packet& received)
{
    LobbySink* lobby = GetLobby();
    if (lobby == nullptr)
        return false;
    const LobbyListsPayload lists = LobbyListsPayload::Read(received.Payload());
    for (const std::string& name : lists.levelNames)
        lobby->AddMapName(name);
    for (const std::string& name : lists.factionNames)
        lobby->AddFactionName(name);
    lobby->SetLobbyInitialized(true);
    if (GetOwner() != nullptr)
        GetOwner()->SendMessage(MessageIdOf("SV_LOBBY_STATE"));
    return true;
}
