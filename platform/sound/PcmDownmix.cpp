/*
 * Averages each left and right pair into one sample, with a separate loop for each sample width,
 * and copies input that is not stereo unchanged.
 */
#include "platform/sound/PcmDownmix.h"

#include <cstdint>
#include <cstring>

namespace platform {
namespace sound {

namespace {

std::vector<unsigned char> Downmix16(const unsigned char* in, std::size_t frames)
{
    std::vector<unsigned char> out(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        std::int16_t left, right;
        // memcpy because the byte block need not be aligned for 16-bit access.
        std::memcpy(&left, in + i * 4, 2);
        std::memcpy(&right, in + i * 4 + 2, 2);
        // Adding as int avoids overflow: 30000 and 20000 sum to 50000, beyond 16 bits, and average
        // to 25000.
        const std::int16_t mixed = static_cast<std::int16_t>((static_cast<int>(left) + right) / 2);
        std::memcpy(out.data() + i * 2, &mixed, 2);
    }
    return out;
}

// Unsigned samples rest at 128, and two resting samples average to 128 again.
std::vector<unsigned char> Downmix8(const unsigned char* in, std::size_t frames)
{
    std::vector<unsigned char> out(frames);
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = static_cast<unsigned char>((in[i * 2] + in[i * 2 + 1]) / 2);
    return out;
}

}  // namespace

std::vector<unsigned char> DownmixToMono(const PcmFormat& format, const void* pcm, std::size_t bytes)
{
    const auto* in = static_cast<const unsigned char*>(pcm);
    if (format.channels != 2) {
        return std::vector<unsigned char>(in, in + bytes);
    }
    // The format must have a nonzero frame size. At 4 bytes a frame, 10 bytes give 2 frames.
    const std::size_t frames = bytes / static_cast<std::size_t>(format.BytesPerFrame());
    return format.bitsPerSample == 16 ? Downmix16(in, frames) : Downmix8(in, frames);
}

}  // namespace sound
}  // namespace platform
