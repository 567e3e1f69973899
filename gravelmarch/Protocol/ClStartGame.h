#pragma once
// "CL_START_GAME": byte client id, sent only by the client whose id is 0 (the first slot starts
// the match). The server's empty answer tells the lobby session that the match starts; in the game
// registry the kind has no lobby and the answer has no effect.
#include "gravelmarch/Protocol/LobbyMessage.h"

class ClStartGame : public LobbyMessage {
public:
    explicit ClStartGame(LobbySink* lobby = nullptr) : LobbyMessage("CL_START_GAME", lobby) {}
    bool Execute(tessel::Packet& received) override;
    bool Send() override;
};
