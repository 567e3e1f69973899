#pragma once
// "SV_INITIALIZE_LOBBY": sent empty, it asks the server for the lobby's lists; the answer carries
// the level names and the faction names (see LobbyListsPayload). The lobby session takes both
// lists, counts as initialised and asks for the lobby state. Lists that are too long or announce
// more than the message holds are refused whole (see CheckLobbyLists), and the session is told.
#include "gravelmarch/Protocol/LobbyMessage.h"

class SvInitializeLobby : public LobbyMessage {
public:
    explicit SvInitializeLobby(LobbySink* lobby = nullptr) : LobbyMessage("SV_INITIALIZE_LOBBY", lobby) {}
    bool Execute(tessel::Packet& received) override;
    bool Send() override { return SendEmpty(); }
};
