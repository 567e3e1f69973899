/*
 * Tries the default OpenAL output first and falls back to NullSoundDevice, passing on the reason;
 * when OpenAL opens, `whyNull` is left untouched.
 */
#include "platform/sound/OpenSoundDevice.h"

#include "platform/sound/null/NullSoundDevice.h"
#include "platform/sound/openal/OpenALSoundDevice.h"

namespace platform {
namespace sound {

std::unique_ptr<SoundDevice> OpenSoundDevice(int samplesPerSecond, std::string* whyNull)
{
    std::string error;
    if (auto device = OpenALSoundDevice::OpenDefault(samplesPerSecond, &error))
        return device;
    if (whyNull)
        *whyNull = error;
    return std::make_unique<NullSoundDevice>();
}

}  // namespace sound
}  // namespace platform
