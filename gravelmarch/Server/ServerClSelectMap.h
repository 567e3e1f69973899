#pragma once
// "CL_SELECT_MAP": byte slot, byte level index (signed). Only the first slot chooses the level, and only one of the list.
#include "gravelmarch/Server/ServerLobbyChange.h"

class ServerClSelectMap : public ServerLobbyChange {
public:
    explicit ServerClSelectMap(LobbyServer* lobby) : ServerLobbyChange("CL_SELECT_MAP", lobby) {}

protected:
    void Change(LobbyServer& lobby, std::int8_t slot, tessel::Packet& received) override;
};
