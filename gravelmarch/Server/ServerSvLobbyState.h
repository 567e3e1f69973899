#pragma once
// "SV_LOBBY_STATE": a client's empty request is answered by sending every peer the lobby state
// (see LobbyStatePayload), as every change in the lobby is.
#include "gravelmarch/Server/ServerLobbyMessage.h"

class ServerSvLobbyState : public ServerLobbyMessage {
public:
    explicit ServerSvLobbyState(LobbyServer* lobby) : ServerLobbyMessage("SV_LOBBY_STATE", lobby) {}
    bool Execute(tessel::Packet&) override { return SendSelf(); }
    bool Send() override;
};
