#pragma once
// The client's answer to a complete snapshot, the payload of "GAMESTATE_UPDATE" from the client:
// int sequence of the last part received, int hero id, and, only when the id is not -1, the hero's
// float x, float z, float facing x, float facing z and int animation.
#include <cstdint>

namespace tessel {
class PacketBuffer;
}

struct GameStateReport {
    static constexpr std::int32_t kNoHero = -1;

    std::int32_t lastSequence = -1;
    std::int32_t heroId = kNoHero;
    float x = 0.0f;
    float z = 0.0f;
    float facingX = 0.0f;
    float facingZ = 0.0f;
    std::int32_t animation = 0;

    bool HasHero() const { return heroId != kNoHero; }

    void Write(tessel::PacketBuffer& payload) const;
    static GameStateReport Read(tessel::PacketBuffer& payload);
};
