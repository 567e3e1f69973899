#pragma once
// "SV_INITIALIZE_LOBBY": a client's empty request is answered, to that client, with the level
// names and the faction names (see LobbyListsPayload).
#include "gravelmarch/Server/ServerLobbyMessage.h"

class ServerSvInitializeLobby : public ServerLobbyMessage {
public:
    explicit ServerSvInitializeLobby(LobbyServer* lobby) : ServerLobbyMessage("SV_INITIALIZE_LOBBY", lobby) {}
    bool Execute(tessel::Packet&) override { return SendSelf(); }
    bool Send() override;
};
