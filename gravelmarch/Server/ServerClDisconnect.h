#pragma once
// "CL_DISCONNECT" (byte client id): the sender leaves. Its peer is disconnected and, in the lobby,
// its slot freed. Only the sender's own client id is accepted.
#include "gravelmarch/Server/ServerLobbyMessage.h"

class ServerClDisconnect : public ServerLobbyMessage {
public:
    explicit ServerClDisconnect(LobbyServer* lobby = nullptr) : ServerLobbyMessage("CL_DISCONNECT", lobby) {}
    bool Execute(tessel::Packet& received) override;
};
