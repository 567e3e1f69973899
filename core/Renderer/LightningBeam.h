#pragma once
// A jagged, flickering band of light between two points that lives one second: each step aims at the end point
// from where the last one landed, plus a random jitter, so it wanders but always arrives. Its brightness falls
// at a speed that changes whenever it has faded out.
#include "core/Renderer/BeamEffect.h"

#include <cstdint>
#include <vector>

namespace tessel {

class LightningBeam : public BeamEffect {
public:
    static constexpr uint32_t kFirstFlickerSeed = 997;

    void Update(float dt) override;
    void Build(const math::Vector3& from, const math::Vector3& to, const math::Vector3& cameraPosition, float jitter,
               float width, int segments) override;

    // The generator all beams draw their fade speeds from (997 when the program starts); tests restart it.
    static void SetFlickerSeed(uint32_t seed) { s_flickerSeed = seed; }

    float fadeSpeed = 2.0f;  // alpha per second

private:
    static uint32_t s_flickerSeed;
    // The points of the band's middle line (kept, so a rebuilt beam reuses the room).
    std::vector<math::Vector3> m_points;
};

}  // namespace tessel
