#pragma once
// "SV_GAME_OVER": byte won (1 won, 0 lost): the in-game session's match is over.
#include "gravelmarch/Protocol/GameMessage.h"

class SvGameOver : public GameMessage {
public:
    explicit SvGameOver(GameSink* game = nullptr) : GameMessage("SV_GAME_OVER", game) {}
    bool Execute(tessel::Packet& received) override;
};
