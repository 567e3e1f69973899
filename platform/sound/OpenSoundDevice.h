#pragma once
// Chooses the mixer at start-up: the system's sound output when there is one, else silence.
#include <memory>
#include <string>

#include "platform/sound/SoundDevice.h"

namespace platform {
namespace sound {

// The default output device mixing at `samplesPerSecond`; when none can be opened, the null device, and
// `whyNull` (when given) says why. Never null.
std::unique_ptr<SoundDevice> OpenSoundDevice(int samplesPerSecond, std::string* whyNull);

}  // namespace sound
}  // namespace platform
