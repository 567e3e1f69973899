#pragma once
// Folds interleaved stereo PCM to mono (the mean of the two channels), for sources placed in the world.
#include <cstddef>
#include <vector>

#include "platform/sound/SoundTypes.h"

namespace platform {
namespace sound {

// The mono bytes of `pcm` in `format` (8- or 16-bit); a trailing partial frame is dropped.
std::vector<unsigned char> DownmixToMono(const PcmFormat& format, const void* pcm, std::size_t bytes);

}  // namespace sound
}  // namespace platform
