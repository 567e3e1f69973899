#pragma once
// "SV_LOBBY_STATE": sent empty, it asks the server to send every client the lobby state; the state
// carries the chosen level and the slots (see LobbyStatePayload). A state of two or more slots
// replaces the lobby session's selected level and player list; a smaller count changes nothing. A
// state with too many slots, names past their limits or records past its end is refused (see
// CheckLobbyState), and the session is told.
#include "gravelmarch/Protocol/LobbyMessage.h"

class SvLobbyState : public LobbyMessage {
public:
    explicit SvLobbyState(LobbySink* lobby = nullptr) : LobbyMessage("SV_LOBBY_STATE", lobby) {}
    bool Execute(tessel::Packet& received) override;
    bool Send() override { return SendEmpty(); }
};
