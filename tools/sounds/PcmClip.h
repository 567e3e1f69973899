#pragma once
// A clip of synthesised audio: interleaved float samples in -1..1, converted to 16-bit PCM for files.
#include <cstdint>
#include <vector>

namespace soundgen {

struct PcmClip {
    int channels = 1;
    int samplesPerSecond = 22050;
    std::vector<float> samples;  // interleaved

    int Frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    // Signed 16-bit little-endian bytes, clipped.
    std::vector<unsigned char> ToPcm16() const;
};

}  // namespace soundgen
