#pragma once
// The framing of one part of a snapshot, the payload of "GAMESTATE_UPDATE" from the server:
// byte part (1-based), byte part count, byte kind (a full or a difference snapshot, the values of
// the scripts' update flags), int sequence, then the records as a blob (a bit stream's image).
// What the records are and how they are packed into the stream is the snapshot code's; this
// frame carries them unread.
#include <cstdint>

#include "core/Network/BitStream.h"

namespace tessel {
class PacketBuffer;
}

struct GameStatePart {
    // The three bytes as the client reads them: signed.
    std::int8_t part = 1;
    std::int8_t partCount = 1;
    std::int8_t kind = 0;
    std::uint32_t sequence = 0;
    tessel::BitStream records;

    bool IsLast() const { return part == partCount; }

    void Write(tessel::PacketBuffer& payload) const;
    // A blob that runs past the payload leaves an empty, exhausted-on-read stream.
    static GameStatePart Read(tessel::PacketBuffer& payload);
};
