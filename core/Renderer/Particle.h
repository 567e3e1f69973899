#pragma once
// One particle of the manager's pool, live or free: where it is, how it moves and looks, and how old it is.
#include "core/Math/ColorRGBA.h"
#include "core/Math/Vector3.h"

namespace tessel {

class ParticleSystem;

// A texture coordinate of one corner of the particle's quad.
struct AtlasCorner {
    float u, v;
};

struct Particle {
    // The corner offsets of a quad in corner order; each corner's texture coordinate has the same index.
    static constexpr float kCornerOffsets[4][2] = {{1.0f, 1.0f}, {-1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}};

    const ParticleSystem* definition = nullptr;
    ColorRGBA colour;
    math::Vector3 position;
    math::Vector3 previousPosition;
    math::Vector3 velocity;
    math::Vector3 acceleration;
    AtlasCorner corners[4] = {{1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    float rotation = 0.0f;  // radians
    float rotationSpeed = 0.0f;
    float speed = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float age = 0.0f;  // seconds
    float lifeTime = 0.0f;
    bool alive = false;
};

}  // namespace tessel
