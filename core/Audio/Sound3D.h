#pragma once
// A sound effect placed in the world: a mono buffer on a positional source, attenuated by the inverse
// distance from its file's minimum distance, clamped at its maximum distance.
#include "core/Audio/Sound.h"
#include "core/Math/Vector3.h"

namespace tessel {

class Sound3D final : public Sound {
public:
    explicit Sound3D(platform::sound::SoundDevice& device) : Sound(device) {}

    void Load(SoundFile* file) override;
    // Where the sound is (world coordinates) and how it moves; it stays there until placed again.
    void PlaceAt(const math::Vector3& worldPosition, const math::Vector3& worldVelocity);
    // Takes the file's minimum and maximum distance again.
    void ApplyDistances();

    // The number the mixer gave this play of the sound (0 for none).
    void SetInstance(int number) { instance = number; }
    int GetInstance() const { return instance; }

    const math::Vector3& GetPosition() const { return position; }
    const math::Vector3& GetVelocity() const { return velocity; }

protected:
    platform::sound::SourceKind Kind() const override { return platform::sound::SourceKind::Positional; }

private:
    math::Vector3 position;
    math::Vector3 velocity;
    int instance = 0;
};

}  // namespace tessel
