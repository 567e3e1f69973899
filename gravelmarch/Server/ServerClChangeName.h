#pragma once
// "CL_CHANGE_NAME": byte slot, string name (cut to the name limit). The slot and the sender's peer, whose name chat lines carry, both take it.
#include "gravelmarch/Server/ServerLobbyChange.h"

class ServerClChangeName : public ServerLobbyChange {
public:
    explicit ServerClChangeName(LobbyServer* lobby) : ServerLobbyChange("CL_CHANGE_NAME", lobby) {}

protected:
    void Change(LobbyServer& lobby, std::int8_t slot, tessel::Packet& received) override;
};
