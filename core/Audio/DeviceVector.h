#pragma once
// Game vectors handed to the sound device unchanged (the device layer owns the change of handedness).
#include "core/Math/Vector3.h"
#include "platform/sound/SoundTypes.h"

namespace tessel {

inline platform::sound::Vec3 ToDeviceVector(const math::Vector3& v) { return platform::sound::Vec3{v.x, v.y, v.z}; }

}  // namespace tessel
