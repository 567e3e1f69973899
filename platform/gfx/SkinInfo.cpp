/*
 * Turns per-bone lists of weighted vertices into a mesh whose vertices name their own bones. The
 * conversion first inverts the lists into one influence list per vertex, then trims and normalises
 * each list while writing the vertex into a raw byte buffer, and finally creates the mesh from
 * that buffer with the source's indices and attributes. The element order chosen by
 * BlendedElements is shared knowledge: the conversion addresses the first three elements by
 * position.
 */
#include "platform/gfx/SkinInfo.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace gfx {

namespace {

struct Influence {
    uint32_t bone;
    float weight;
};

using VertexInfluences = std::vector<Influence>;

// The heaviest influences of one vertex, at most four, scaled to sum to 1 (none when it has no positive weight).
void KeepHeaviest(VertexInfluences& influences)
{
    // Written as a negated comparison so that a NaN weight is dropped too. Only positive weights
    // remain, so the sum below cannot be zero unless the list is empty, and then nothing is
    // divided.
    influences.erase(std::remove_if(influences.begin(), influences.end(),
                                    [](const Influence& i) { return !(i.weight > 0.0f); }),
                     influences.end());
    // Bones are added in ascending order, so the stable sort lets the lower bone index win a slot
    // when weights tie.
    std::stable_sort(influences.begin(), influences.end(),
                     [](const Influence& a, const Influence& b) { return a.weight > b.weight; });
    if (influences.size() > SkinInfo::kMaxInfluences)
        influences.resize(SkinInfo::kMaxInfluences);
    float sum = 0.0f;
    for (const Influence& i : influences)
        sum += i.weight;
    // Weights 0.4, 0.2, 0.1, 0.1, 0.1 lose the last one; the rest sum to 0.8 and become 0.5, 0.25,
    // 0.125, 0.125.
    for (Influence& i : influences)
        i.weight /= sum;
}

// Position, weights and indices must stay elements 0, 1 and 2, because the conversion writes them
// by index and copies everything from element 3 on as floats. The offsets are 0, 12 and 24, then
// 28 for the normal and 40 for the texture coordinates when both are present.
std::vector<VertexElement> BlendedElements(const Mesh& in)
{
    std::vector<VertexElement> elements;
    uint16_t offset = 0;
    auto add = [&](DeclType type, DeclUsage usage) {
        elements.push_back(VertexElement{0, offset, type, usage, 0});
        offset = static_cast<uint16_t>(offset + DeclTypeSize(type));
    };
    add(DeclType::Float3, DeclUsage::Position);
    add(DeclType::Float3, DeclUsage::BlendWeight);
    add(DeclType::UByte4, DeclUsage::BlendIndices);
    if (in.Layout().HasUsage(DeclUsage::Normal))
        add(DeclType::Float3, DeclUsage::Normal);
    if (in.Layout().HasUsage(DeclUsage::TexCoord))
        add(DeclType::Float2, DeclUsage::TexCoord);
    return elements;
}

void WriteFloats(uint8_t* vertex, const VertexElement& element, const float* values, uint32_t count)
{
    std::memcpy(vertex + element.offset, values, count * sizeof(float));
}

void SetError(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
}

}  // namespace

const std::string& SkinInfo::BoneName(uint32_t bone) const
{
    // A static fallback gives the returned reference something that outlives the call.
    static const std::string kNone;
    return bone < m_bones.size() ? m_bones[bone].name : kNone;
}

const math::Matrix4& SkinInfo::BoneOffsetMatrix(uint32_t bone) const
{
    static const math::Matrix4 kIdentity;
    return bone < m_bones.size() ? m_bones[bone].offset : kIdentity;
}

Result SkinInfo::ConvertToIndexedBlendedMesh(const Mesh& in, Device* device, uint32_t paletteSize,
                                             uint32_t* maxInfluences, std::vector<BoneCombination>* combinations,
                                             std::unique_ptr<Mesh>* out, std::string* error) const
{
    if (out == nullptr)
        return Result::InvalidCall;
    // Bone indices are stored in single bytes, hence the fixed limit besides the palette's own.
    if (NumBones() > paletteSize || NumBones() > 255) {
        SetError(error, "the skin has " + std::to_string(NumBones()) + " bones; a palette holds " +
                            std::to_string(paletteSize));
        return Result::InvalidCall;
    }
    const uint32_t vertexCount = in.NumVertices();
    std::vector<VertexInfluences> influences(vertexCount);
    for (uint32_t b = 0; b < m_bones.size(); ++b) {
        const Bone& bone = m_bones[b];
        // If the two lists differ in length, the surplus of the longer one is ignored.
        for (size_t i = 0; i < bone.vertices.size() && i < bone.weights.size(); ++i) {
            if (bone.vertices[i] >= vertexCount) {
                SetError(error, "the bone \"" + bone.name + "\" weights vertex " + std::to_string(bone.vertices[i]) +
                                    " of a mesh with " + std::to_string(vertexCount));
                return Result::InvalidCall;
            }
            // Entries are not merged: a bone that lists a vertex twice gives it two influences,
            // each competing for a slot.
            influences[bone.vertices[i]].push_back(Influence{b, bone.weights[i]});
        }
    }
    const std::vector<VertexElement> elements = BlendedElements(in);
    auto layout = VertexLayout::FromElements(elements);
    const uint32_t stride = layout->StreamStride(0);
    // The zero fill matters: index slots that no influence uses stay 0.
    std::vector<uint8_t> vertices(size_t(vertexCount) * stride, 0);
    uint32_t most = 1;
    for (uint32_t v = 0; v < vertexCount; ++v) {
        uint8_t* vertex = &vertices[size_t(v) * stride];
        float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        in.ReadFloats(v, DeclUsage::Position, 0, values, 3);
        WriteFloats(vertex, elements[0], values, 3);
        KeepHeaviest(influences[v]);
        most = std::max(most, static_cast<uint32_t>(influences[v].size()));
        float weights[3] = {0.0f, 0.0f, 0.0f};
        uint8_t* indices = vertex + elements[2].offset;
        for (size_t i = 0; i < influences[v].size(); ++i) {
            // Only three weights are stored. For 0.4, 0.3, 0.2, 0.1 the last is left for the
            // shader to derive, but its bone index is still written. A vertex without influences
            // stores three zeros, so the derived fourth weight is 1 on bone 0.
            if (i < 3)
                weights[i] = influences[v][i].weight;
            indices[i] = static_cast<uint8_t>(influences[v][i].bone);
        }
        WriteFloats(vertex, elements[1], weights, 3);
        for (size_t e = 3; e < elements.size(); ++e) {
            // Gives 3 floats for the normal and 2 for the texture coordinates.
            const uint32_t count = DeclTypeSize(elements[e].type) / 4;
            in.ReadFloats(v, elements[e].usage, 0, values, count);
            WriteFloats(vertex, elements[e], values, count);
        }
    }
    // Vertices keep their order and number, which is why the source's face indices can be reused
    // as they are.
    std::unique_ptr<Mesh> blended =
        Mesh::Create(device, layout, std::move(vertices), in.Indices(), in.Attributes(), error);
    if (!blended)
        return Result::InvalidCall;
    // Results are written only from here on, so a refused call leaves the caller's mesh, influence
    // count and combinations untouched.
    if (maxInfluences != nullptr)
        *maxInfluences = most;
    if (combinations != nullptr) {
        combinations->clear();
        for (const AttributeRange& range : blended->Subsets()) {
            BoneCombination combination{range, {}};
            // Every subset lists all bones, used or not, so one palette serves them all.
            for (uint32_t b = 0; b < NumBones(); ++b)
                combination.boneIds.push_back(b);
            combinations->push_back(std::move(combination));
        }
    }
    *out = std::move(blended);
    return Result::Ok;
}

}  // namespace gfx
}  // namespace platform
