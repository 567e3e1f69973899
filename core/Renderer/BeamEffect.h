#pragma once
// A band of quads between two points that lives for a while: its quads, colour and age.
#include "core/Math/ColorRGBA.h"
#include "core/Math/Vector3.h"
#include "core/Renderer/BeamQuad.h"
#include "core/Renderer/QuadEffect.h"

#include <vector>

namespace tessel {

class BeamEffect : public QuadEffect {
public:
    // Makes the band's quads from `from` to `to` as seen from the camera; the base makes none.
    virtual void Build(const math::Vector3& /*from*/, const math::Vector3& /*to*/,
                       const math::Vector3& /*cameraPosition*/, float /*jitter*/, float /*width*/, int /*segments*/)
    {
    }

    float age = 0.0f;  // seconds
    float life = 1.0f;
    ColorRGBA colour{1.0f, 1.0f, 1.0f, 1.0f};
    bool alive = false;
    std::vector<BeamQuad> quads;
};

}  // namespace tessel
