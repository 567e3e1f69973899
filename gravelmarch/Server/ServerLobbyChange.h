#pragma once
// A kind by which a player changes its own lobby slot: the payload starts with the slot byte, the
// change is made only when that slot exists and holds the sender (else the message is dropped and
// nothing is sent), and every peer is then sent the lobby state, also when the lobby ignored the
// change. The server never sends these kinds.
#include <cstdint>
#include <string>
#include <utility>

#include "gravelmarch/Server/ServerLobbyMessage.h"

class ServerLobbyChange : public ServerLobbyMessage {
public:
    ServerLobbyChange(std::string idGlobal, LobbyServer* lobby) : ServerLobbyMessage(std::move(idGlobal), lobby) {}

    bool Execute(tessel::Packet& received) final;
    bool Send() final { return false; }

protected:
    // Reads the rest of the payload and makes the change in the sender's slot.
    virtual void Change(LobbyServer& lobby, std::int8_t slot, tessel::Packet& received) = 0;
};
