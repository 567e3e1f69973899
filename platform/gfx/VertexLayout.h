#pragma once
// The shape of a vertex: which attributes a stream holds, at which byte offsets and in which types.
// Layouts are immutable and shared; every attribute usage has one fixed attribute location in the shaders.
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
namespace gfx {

enum class DeclType : uint8_t {
    Float1,
    Float2,
    Float3,
    Float4,
    Color,   // four bytes B, G, R, A read as normalised 0..1 (r, g, b, a)
    UByte4,  // four unsigned bytes read as integers (bone indices)
    UByte4N, // four unsigned bytes read as normalised 0..1
    Short2,
    Short4,
};
uint32_t DeclTypeSize(DeclType type);

enum class DeclUsage : uint8_t {
    Position,
    PositionT,  // pre-transformed screen position: x, y in pixels, z 0..1, rhw
    Normal,
    Color,
    TexCoord,
    BlendWeight,
    BlendIndices,
    Tangent,
};

struct VertexElement {
    uint16_t stream = 0;
    uint16_t offset = 0;
    DeclType type = DeclType::Float3;
    DeclUsage usage = DeclUsage::Position;
    uint8_t usageIndex = 0;
};

// Flexible-vertex-format bits, for the few places that describe a vertex that way.
namespace Fvf {
constexpr uint32_t XYZ = 0x002;
constexpr uint32_t XYZRHW = 0x004;
constexpr uint32_t Normal = 0x010;
constexpr uint32_t Diffuse = 0x040;
constexpr uint32_t Specular = 0x080;
constexpr uint32_t TexCountShift = 8;
constexpr uint32_t TexCountMask = 0xF00;
constexpr uint32_t Tex1 = 0x100;
constexpr uint32_t Tex2 = 0x200;
}  // namespace Fvf

// Attribute locations, one per usage, shared by the built-in programs and every effect's shaders.
namespace AttributeLocation {
constexpr uint32_t Position = 0;  // Position and PositionT
constexpr uint32_t Normal = 1;
constexpr uint32_t Color0 = 2;
constexpr uint32_t TexCoord0 = 3;  // TexCoord n at 3 + n, n = 0..3
constexpr uint32_t BlendWeight = 7;
constexpr uint32_t BlendIndices = 8;
constexpr uint32_t Color1 = 9;
constexpr uint32_t Tangent = 10;
constexpr uint32_t Count = 11;
}  // namespace AttributeLocation

class VertexLayout {
public:
    // Null when an element is malformed (a stream beyond the limit, a usage index out of range, or a usage given twice).
    static std::shared_ptr<const VertexLayout> FromElements(const std::vector<VertexElement>& elements);
    // Null for an FVF without a position, or with both XYZ and XYZRHW.
    static std::shared_ptr<const VertexLayout> FromFvf(uint32_t fvf);

    const std::vector<VertexElement>& Elements() const { return m_elements; }
    // Bytes per vertex of one stream: the end of its last element.
    uint32_t StreamStride(uint32_t stream) const;
    bool HasUsage(DeclUsage usage, uint8_t index = 0) const;
    const VertexElement* Find(DeclUsage usage, uint8_t index = 0) const;
    bool IsPretransformed() const { return HasUsage(DeclUsage::PositionT); }
    // The FVF this layout was built from, or 0.
    uint32_t Fvf() const { return m_fvf; }
    // The location a shader reads the element from; Count when the usage has none.
    static uint32_t LocationOf(const VertexElement& element);

private:
    static std::shared_ptr<VertexLayout> Make(const std::vector<VertexElement>& elements);

    std::vector<VertexElement> m_elements;
    uint32_t m_fvf = 0;
};

}  // namespace gfx
}  // namespace platform
