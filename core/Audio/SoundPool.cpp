/*
 * Hands out idle sound objects and drops them when the device changes.
 */
#include "core/Audio/SoundPool.h"

namespace tessel {

std::unique_ptr<Sound> SoundPool::AcquireSound() { return Take(idleSounds); }

std::unique_ptr<Sound3D> SoundPool::AcquireSound3D() { return Take(idleSounds3D); }

std::unique_ptr<SoundStream> SoundPool::AcquireStream() { return Take(idleStreams); }

void SoundPool::Reset(platform::sound::SoundDevice& newDevice)
{
    // Their destructors call the old device, which must still exist here.
    idleSounds.clear();
    idleSounds3D.clear();
    idleStreams.clear();
    device = &newDevice;
}

}  // namespace tessel
