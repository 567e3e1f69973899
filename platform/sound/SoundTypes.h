#pragma once
// Plain values the sound layer is spoken to in: PCM layouts, vectors in the game's left-handed frame,
// and the handles a device hands out for its buffers and sources.
#include <cstdint>

namespace platform {
namespace sound {

// A position, velocity or direction as the game gives it: left-handed, y up.
struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// Interleaved, little-endian integer PCM (8-bit unsigned or 16-bit signed).
struct PcmFormat {
    int channels = 0;
    int samplesPerSecond = 0;
    int bitsPerSample = 0;

    int BytesPerFrame() const { return channels * (bitsPerSample / 8); }
    int BytesPerSecond() const { return BytesPerFrame() * samplesPerSecond; }
    // Only these layouts can become device buffers.
    bool IsPlayable() const
    {
        return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) &&
               samplesPerSecond > 0;
    }
};

using BufferId = std::uint32_t;
using SourceId = std::uint32_t;
constexpr std::uint32_t kNoHandle = 0;

// A flat source plays at the listener, unpanned and unattenuated; a positional one sits in the world.
enum class SourceKind { Flat, Positional };

}  // namespace sound
}  // namespace platform
