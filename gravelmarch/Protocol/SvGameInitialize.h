#pragma once
// "SV_GAME_INITIALIZE": byte player id, string level file. The in-game session starts the match on
// that level as that player; then the kind goes back to the server empty, through the handler, to
// say the level is loaded.
#include "gravelmarch/Protocol/GameMessage.h"

class SvGameInitialize : public GameMessage {
public:
    explicit SvGameInitialize(GameSink* game = nullptr) : GameMessage("SV_GAME_INITIALIZE", game) {}
    bool Execute(tessel::Packet& received) override;
    bool Send() override { return SendEmpty(); }
};
