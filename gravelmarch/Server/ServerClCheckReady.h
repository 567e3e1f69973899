#pragma once
// "CL_CHECK_READY": byte slot. Toggles the slot's readiness.
#include "gravelmarch/Server/ServerLobbyChange.h"

class ServerClCheckReady : public ServerLobbyChange {
public:
    explicit ServerClCheckReady(LobbyServer* lobby) : ServerLobbyChange("CL_CHECK_READY", lobby) {}

protected:
    void Change(LobbyServer& lobby, std::int8_t slot, tessel::Packet& received) override;
};
