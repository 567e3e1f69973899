/*
 * Turns a volume into a linear factor, settling both ends before the power is computed; -2000
 * gives 10^-1 = 0.1.
 */
#include "platform/sound/Gain.h"

#include <cmath>

namespace platform {
namespace sound {

float GainFromVolume(int hundredthsOfDecibel)
{
    if (hundredthsOfDecibel <= kSilentVolume)
        return 0.0f;
    if (hundredthsOfDecibel >= kFullVolume)
        return 1.0f;
    return static_cast<float>(std::pow(10.0, hundredthsOfDecibel / 2000.0));
}

}  // namespace sound
}  // namespace platform
