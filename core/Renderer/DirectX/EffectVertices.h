#pragma once
// The vertices particles and beams are drawn from, and the layouts that describe them to the device.
#include "platform/gfx/VertexLayout.h"

#include <cstdint>
#include <memory>

namespace tessel {

// One corner of a particle's quad: the particle's centre, the corner's atlas coordinate, the particle's colour
// (A8R8G8B8), the corner offset (+-1, +-1), the particle's width and height, and its rotation.
struct ParticleVertex {
    float x, y, z;
    float u, v;
    uint32_t colour;
    float cornerX, cornerY;
    float width, height;
    float rotation;
};
static_assert(sizeof(ParticleVertex) == 44, "particle vertices are 44 bytes");

// One corner of a beam quad in world coordinates, its texture coordinate and colour.
struct QuadVertex {
    float x, y, z;
    float u, v;
    uint32_t colour;
};
static_assert(sizeof(QuadVertex) == 24, "beam vertices are 24 bytes");

std::shared_ptr<const platform::gfx::VertexLayout> ParticleVertexLayout();
std::shared_ptr<const platform::gfx::VertexLayout> QuadVertexLayout();

}  // namespace tessel
