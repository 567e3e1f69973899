// What the snapshot tests share: a snapshot part read back from its payload the way a client
// reads it, and the flags and kinds as the content defines them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Network/PacketBuffer.h"
#include "gravelmarch/Protocol/GameSink.h"
#include "gravelmarch/Protocol/GameStatePart.h"
#include "gravelmarch/Protocol/HeroState.h"
#include "gravelmarch/Protocol/ObjectState.h"

namespace snapshottest {

struct ReadPart {
    GameStatePart frame;
    std::int32_t heroCount = 0;  // as written (part 1 only)
    std::vector<HeroState> heroes;
    std::int32_t objectCount = 0;  // as written; 0 or less means none
    std::vector<ObjectState> objects;
    std::uint32_t payloadSize = 0;
};

ReadPart ReadBack(const tessel::PacketBuffer& payload);
std::vector<ReadPart> ReadBack(const std::vector<tessel::PacketBuffer>& payloads);

// The client's in-game session as the game-state update sees it: only the hero it was assigned.
struct HeroSession : GameSink {
    void InitializeGame(std::int8_t, const std::string&) override {}
    void AssignHero(std::int8_t id) override { heroId = id; }
    std::int32_t GetHeroId() const override { return heroId; }
    void SetGameOver(bool) override {}
    std::int32_t heroId = -1;
};

// The values of the content's snapshot globals.
int Flag(const char* name);
std::int8_t Kind(const char* name);

}  // namespace snapshottest
