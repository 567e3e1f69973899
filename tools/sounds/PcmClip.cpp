/*
 * Converts samples one by one, keeping their interleaved order.
 */
#include "tools/sounds/PcmClip.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

std::vector<unsigned char> PcmClip::ToPcm16() const
{
    std::vector<unsigned char> bytes(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Mixed voices can add up beyond 1, which would overflow 16 bits. Example: 0.5 becomes
        // 16384, stored as 0x00, 0x40.
        const float clipped = std::clamp(samples[i], -1.0f, 1.0f);
        const auto value = static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
        bytes[i * 2] = static_cast<unsigned char>(value & 0xFF);
        bytes[i * 2 + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
    }
    return bytes;
}

}  // namespace soundgen
