// Messages written byte by byte as the protocol lays them out, for tests that play a client the
// project's kinds would never be: the frame header (the kind's id, the slot byte, timestamp 0, not
// reliable, the little-endian length) and payloads written with the payload writers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Network/PacketBuffer.h"
#include "gravelmarch/Protocol/MessageIds.h"

namespace testsupport {

using WireBytes = std::vector<std::uint8_t>;

inline WireBytes Fields(const std::function<void(tessel::PacketBuffer&)>& write)
{
    tessel::PacketBuffer payload;
    write(payload);
    return WireBytes(payload.GetData(), payload.GetData() + payload.GetSize());
}

inline WireBytes Frame(const std::string& kindGlobal, const WireBytes& payload, std::uint8_t slot = 0xFF)
{
    const auto length = static_cast<std::uint32_t>(payload.size());
    WireBytes frame = {static_cast<std::uint8_t>(MessageIdOf(kindGlobal)), slot, 0, 0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        frame.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

}  // namespace testsupport
