#pragma once
// Volumes are attenuations in hundredths of a decibel (0 full, -10000 silent); mixers want linear gain.

namespace platform {
namespace sound {

constexpr int kSilentVolume = -10000;
constexpr int kFullVolume = 0;

// 10^(v / 2000); -10000 and below give exactly 0, above 0 is taken as 0.
float GainFromVolume(int hundredthsOfDecibel);

}  // namespace sound
}  // namespace platform
