#pragma once
// "CL_SELECT_FACTION": byte slot, string faction. "ZOMBIES" chooses the zombies, any other text the robots.
#include "gravelmarch/Server/ServerLobbyChange.h"

class ServerClSelectFaction : public ServerLobbyChange {
public:
    explicit ServerClSelectFaction(LobbyServer* lobby) : ServerLobbyChange("CL_SELECT_FACTION", lobby) {}

protected:
    void Change(LobbyServer& lobby, std::int8_t slot, tessel::Packet& received) override;
};
