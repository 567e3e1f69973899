#pragma once
// "SV_ASSIGN_HERO_ID": byte hero object id (read signed), handed to the in-game session.
#include "gravelmarch/Protocol/GameMessage.h"

class SvAssignHeroId : public GameMessage {
public:
    explicit SvAssignHeroId(GameSink* game = nullptr) : GameMessage("SV_ASSIGN_HERO_ID", game) {}
    bool Execute(tessel::Packet& received) override;
};
