#pragma once
// A triangle of the ground cut out for a decal, with the decal's texture coordinates at its corners, and one
// decal request: the triangles around its centre and the key the requests are drawn in the order of.
#include "core/Math/Vector3.h"

#include <cstdint>
#include <vector>

namespace tessel {

struct DecalTriangle {
    math::Vector3 corners[3];
    float u[3] = {0.0f, 0.0f, 0.0f};
    float v[3] = {0.0f, 0.0f, 0.0f};
};

struct DecalBatch {
    int32_t sortKey = 0;  // blob shadows leave it 0, so they are drawn in request order
    std::vector<DecalTriangle> triangles;
    math::Vector3 centre;
    float radius = 0.0f;
};

}  // namespace tessel
