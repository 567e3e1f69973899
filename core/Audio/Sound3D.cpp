/*
 * Adds a place, a velocity and distance limits to a sound. PlaceAt reaches the device only once a
 * Load has made the source; before that the values are just stored.
 */
#include "core/Audio/Sound3D.h"

#include "core/Audio/DeviceVector.h"
#include "core/Audio/SoundFile.h"

namespace tessel {

void Sound3D::Load(SoundFile* soundFile)
{
    // The base Load comes first because it sets the file and makes the source that ApplyDistances
    // needs.
    Sound::Load(soundFile);
    ApplyDistances();
}

void Sound3D::PlaceAt(const math::Vector3& worldPosition, const math::Vector3& worldVelocity)
{
    position = worldPosition;
    velocity = worldVelocity;
    if (source == platform::sound::kNoHandle)
        return;
    device.SetPosition(source, ToDeviceVector(position));
    device.SetVelocity(source, ToDeviceVector(velocity));
}

void Sound3D::ApplyDistances()
{
    if (source != platform::sound::kNoHandle && file != nullptr)
        device.SetDistances(source, file->GetMinDistance(), file->GetMaxDistance());
}

}  // namespace tessel
