#pragma once
// What a text .x file holds, as the parser reads it and before anything is made of it: a tree of frames with
// their meshes (faces already cut into triangles), skin weights and materials, and the animation sets with their
// keys. Every index in it has been checked against the arrays it points into, and every frame an animation or a
// skin weight names exists, so code that builds meshes and controllers from a document needs no further checks.
#include "core/Math/Matrix4.h"
#include "core/Math/Quaternion.h"
#include "core/Math/Vector3.h"
#include "core/Math/Vector4.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
namespace gfx {

// Colours are (r, g, b, a) in x, y, z, w.
struct XMaterial {
    std::string name;
    math::Vector4 diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    math::Vector4 ambient{0.0f, 0.0f, 0.0f, 1.0f};
    math::Vector4 specular{0.0f, 0.0f, 0.0f, 1.0f};
    math::Vector4 emissive{0.0f, 0.0f, 0.0f, 1.0f};
    float power = 0.0f;
    std::string textureFilename;
};

// The vertices one bone moves, with their weights, and the matrix from mesh space into the bone's space.
struct XSkinWeights {
    std::string boneName;
    std::vector<uint32_t> vertices;
    std::vector<float> weights;
    math::Matrix4 offset;
    int line = 0;
};

struct XMesh {
    std::string name;
    std::vector<math::Vector3> positions;
    // Three position indices per triangle; n-gons of the file are cut into fans.
    std::vector<uint32_t> triangles;
    // Per triangle, the material index (0 when the mesh has no material list).
    std::vector<uint32_t> triangleMaterials;
    // Normals with their own three indices per triangle (both empty when the file has none).
    std::vector<math::Vector3> normals;
    std::vector<uint32_t> normalTriangles;
    // One (u, v) per position, or empty.
    std::vector<float> texCoords;
    std::vector<XMaterial> materials;
    std::vector<XSkinWeights> skinWeights;
    int line = 0;
};

struct XFrame {
    std::string name;  // empty when the file gives none
    math::Matrix4 transform;
    std::vector<XMesh> meshes;
    std::vector<XFrame> children;
    int line = 0;
};

template <class Value>
struct XKey {
    uint32_t tick;
    Value value;
};

// The keys of one frame within an animation set; each list is sorted by tick.
struct XAnimationChannel {
    std::string frameName;
    std::vector<XKey<math::Quaternion>> rotations;
    std::vector<XKey<math::Vector3>> scales;
    std::vector<XKey<math::Vector3>> positions;
    std::vector<XKey<math::Matrix4>> matrices;
    bool open = false;  // AnimationOptions: 1 = open (plays once), 0 = closed (loops)
    int line = 0;
};

struct XAnimationSet {
    std::string name;
    std::vector<XAnimationChannel> channels;
    int line = 0;
};

struct XFileDocument {
    // The frames at the top of the file. Meshes that stand outside every frame are gathered in one unnamed frame.
    std::vector<XFrame> frames;
    std::vector<XAnimationSet> animationSets;
    uint32_t ticksPerSecond = 4800;
};

}  // namespace gfx
}  // namespace platform
