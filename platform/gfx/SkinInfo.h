#pragma once
// The skin of one mesh: its bones (each named after the frame that moves it, with the offset matrix from mesh
// space into the bone's space) and the vertices each bone moves with their weights. It converts the mesh into an
// indexed blended mesh: every vertex carries up to four bone indices into a matrix palette and three weights (the
// fourth is one minus their sum), so a skinning shader draws the whole mesh with one palette.
#include "platform/gfx/Mesh.h"

#include "core/Math/Matrix4.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace gfx {

// One range of faces drawn with one palette; with every bone in the palette, index i of the palette is bone i.
struct BoneCombination {
    AttributeRange range;
    std::vector<uint32_t> boneIds;
};

class SkinInfo {
public:
    static constexpr uint32_t kMaxInfluences = 4;

    struct Bone {
        std::string name;
        math::Matrix4 offset;
        std::vector<uint32_t> vertices;
        std::vector<float> weights;
    };

    explicit SkinInfo(std::vector<Bone> bones) : m_bones(std::move(bones)) {}

    uint32_t NumBones() const { return static_cast<uint32_t>(m_bones.size()); }
    // Empty / identity for an index past the bones.
    const std::string& BoneName(uint32_t bone) const;
    const math::Matrix4& BoneOffsetMatrix(uint32_t bone) const;
    const Bone* GetBone(uint32_t bone) const { return bone < m_bones.size() ? &m_bones[bone] : nullptr; }

    // The blended copy of `in`: POSITION, BLENDWEIGHT (3 floats), BLENDINDICES (4 bytes), then the normal and the
    // first texture coordinates when `in` has them. Per vertex the four heaviest influences are kept and scaled
    // to sum to 1. maxInfluences gets the most influences any vertex keeps (at least 1). Refused (InvalidCall,
    // reason in `error`) when the skin has more bones than the palette holds or a bone names a vertex past `in`.
    Result ConvertToIndexedBlendedMesh(const Mesh& in, Device* device, uint32_t paletteSize, uint32_t* maxInfluences,
                                       std::vector<BoneCombination>* combinations, std::unique_ptr<Mesh>* out,
                                       std::string* error = nullptr) const;

private:
    std::vector<Bone> m_bones;
};

}  // namespace gfx
}  // namespace platform
