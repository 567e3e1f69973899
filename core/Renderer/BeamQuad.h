#pragma once
// One quad of a beam band: corners c0 to c3 around its edge.
#include "core/Math/Vector3.h"

namespace tessel {

struct BeamQuad {
    math::Vector3 c0, c1, c2, c3;
};

}  // namespace tessel
