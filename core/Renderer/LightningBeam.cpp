/*
 * Builds a beam as a strip of quads turned to the camera along a jittered line, then fades and
 * ages it. Build resets age, alive and colour, so a rebuilt beam starts afresh and Update works on
 * from there. The flicker seed is static, so a draw by one beam moves the sequence on for all of
 * them.
 */
#include "core/Renderer/LightningBeam.h"

#include "core/Renderer/ParticleRandom.h"

#include <cstddef>

namespace tessel {

uint32_t LightningBeam::s_flickerSeed = LightningBeam::kFirstFlickerSeed;

void LightningBeam::Update(float dt)
{
    static const float kFadeSpeeds[4] = {2.0f, 4.0f, 6.0f, 10.0f};
    age += dt;
    if (colour.a <= 0.01f) {
        s_flickerSeed = s_flickerSeed * 69069u + 1u;
        colour.a = 1.0f;
        // As 69069 leaves 1 when divided by 4, the index moves on by one per draw: a seed of 997
        // gives 2, 3, 0, 1, so speeds 6, 10, 2, 4.
        fadeSpeed = kFadeSpeeds[s_flickerSeed & 3u];
    } else {
        colour.a -= dt * fadeSpeed;
    }
    if (age > life)
        alive = false;
}

void LightningBeam::Build(const math::Vector3& from, const math::Vector3& to, const math::Vector3& cameraPosition,
                          float jitter, float width, int segments)
{
    quads.clear();
    std::vector<math::Vector3>& points = m_points;
    points.clear();
    points.push_back(from);
    // A count of zero or less divides by one; the loop then adds nothing and the beam is one
    // straight piece.
    const float step = math::DistBetweenVecs(from, to) / static_cast<float>(segments > 0 ? segments : 1);
    const math::Vector3 reach(jitter, jitter, jitter);
    for (int k = 1; k < segments; ++k) {
        const math::Vector3& last = points.back();
        points.push_back(last + math::Vector3Normalize(to - last) * step + RandomVector(-reach, reach));
    }
    points.push_back(to);

    const std::size_t n = points.size();
    math::Vector3 previousLeft, previousRight;
    for (std::size_t i = 0; i < n; ++i) {
        // An end point stands in for the neighbour it lacks.
        const math::Vector3& ahead = points[i + 1 < n ? i + 1 : i];
        const math::Vector3& behind = points[i > 0 ? i - 1 : i];
        const math::Vector3 tangent = math::Vector3Normalize(ahead - behind);
        const math::Vector3 view = math::Vector3Normalize(cameraPosition - points[i]);
        // Not normalised: the band narrows where it runs towards the viewer.
        const math::Vector3 side = math::Vector3Cross(tangent, view) * width;
        const math::Vector3 left = points[i] + side;
        const math::Vector3 right = points[i] - side;
        if (i > 0)
            quads.push_back(BeamQuad{previousRight, previousLeft, left, right});
        previousLeft = left;
        previousRight = right;
    }
    age = 0.0f;
    alive = true;
    colour = ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace tessel
