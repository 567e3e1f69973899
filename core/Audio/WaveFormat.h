#pragma once
// The PCM format record a sound file describes its samples with (field order as in a RIFF "fmt " chunk).
#include <cstdint>

#include "platform/sound/SoundTypes.h"

namespace tessel {

struct WaveFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint32_t averageBytesPerSecond = 0;
    std::uint16_t blockAlignment = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;

    platform::sound::PcmFormat ToPcm() const
    {
        platform::sound::PcmFormat pcm;
        pcm.channels = channels;
        pcm.samplesPerSecond = static_cast<int>(samplesPerSecond);
        pcm.bitsPerSample = bitsPerSample;
        return pcm;
    }
};

constexpr std::uint16_t kWaveFormatPcm = 1;
constexpr std::uint16_t kWaveFormatExtensible = 0xFFFE;

}  // namespace tessel
