#pragma once
// Where the game world's own messages go: a client's orders and the authority's game-over
// notices. The game session's message handler adapts to this and registers itself with
// EventManager when it is initialised (and unregisters before it is deleted); tests record.
#include <cstdint>

namespace tessel {
class PacketBuffer;
}

class WorldMessageSink {
public:
    virtual ~WorldMessageSink() = default;
    // Sends the payload as the message of that id; false when no message kind has the id.
    virtual bool SendPayload(std::int8_t id, tessel::PacketBuffer& payload) = 0;
};
