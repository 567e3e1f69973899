/*
 * Builds and checks vertex layouts, from a list of elements or from FVF bits. Both ways end in
 * Make, which refuses the list when LocationOf knows no shader location for an element or when two
 * elements share one. A finished layout therefore has at most one element per location. The
 * queries search that element list, which stays as it is once the layout is handed out.
 */
#include "platform/gfx/VertexLayout.h"

#include "platform/gfx/Types.h"

#include <algorithm>

namespace platform {
namespace gfx {

uint32_t DeclTypeSize(DeclType type)
{
    switch (type) {
    case DeclType::Float1: return 4;
    case DeclType::Float2: return 8;
    case DeclType::Float3: return 12;
    case DeclType::Float4: return 16;
    case DeclType::Color:
    case DeclType::UByte4:
    case DeclType::UByte4N:
    case DeclType::Short2: return 4;
    case DeclType::Short4: return 8;
    }
    return 0;
}

// Count doubles as the answer for "no location". TexCoord 3 gives 3 + 3 = 6, while TexCoord 4
// would run into BlendWeight at 7 and so gives Count.
uint32_t VertexLayout::LocationOf(const VertexElement& e)
{
    switch (e.usage) {
    case DeclUsage::Position:
    case DeclUsage::PositionT: return e.usageIndex == 0 ? AttributeLocation::Position : AttributeLocation::Count;
    case DeclUsage::Normal: return e.usageIndex == 0 ? AttributeLocation::Normal : AttributeLocation::Count;
    case DeclUsage::Color:
        if (e.usageIndex == 0)
            return AttributeLocation::Color0;
        return e.usageIndex == 1 ? AttributeLocation::Color1 : AttributeLocation::Count;
    case DeclUsage::TexCoord:
        return e.usageIndex < 4 ? AttributeLocation::TexCoord0 + e.usageIndex : AttributeLocation::Count;
    case DeclUsage::BlendWeight: return e.usageIndex == 0 ? AttributeLocation::BlendWeight : AttributeLocation::Count;
    case DeclUsage::BlendIndices: return e.usageIndex == 0 ? AttributeLocation::BlendIndices : AttributeLocation::Count;
    case DeclUsage::Tangent: return e.usageIndex == 0 ? AttributeLocation::Tangent : AttributeLocation::Count;
    }
    return AttributeLocation::Count;
}

std::shared_ptr<const VertexLayout> VertexLayout::FromElements(const std::vector<VertexElement>& elements)
{
    return Make(elements);
}

// Returns a non-const layout so that FromFvf can still set m_fvf; callers outside receive it as
// const.
std::shared_ptr<VertexLayout> VertexLayout::Make(const std::vector<VertexElement>& elements)
{
    std::vector<uint32_t> seen;
    for (const VertexElement& e : elements) {
        uint32_t location = LocationOf(e);
        if (e.stream >= kMaxStreams || location == AttributeLocation::Count)
            return nullptr;
        // Locations are compared, not usages, so Position together with PositionT is refused too,
        // as is one usage repeated in a second stream.
        if (std::find(seen.begin(), seen.end(), location) != seen.end())
            return nullptr;
        seen.push_back(location);
    }
    auto layout = std::make_shared<VertexLayout>();
    layout->m_elements = elements;
    return layout;
}

std::shared_ptr<const VertexLayout> VertexLayout::FromFvf(uint32_t fvf)
{
    bool xyz = (fvf & Fvf::XYZ) != 0;
    bool rhw = (fvf & Fvf::XYZRHW) != 0;
    // Equal means neither or both position kinds; exactly one must be present.
    if (xyz == rhw)
        return nullptr;
    std::vector<VertexElement> elements;
    uint16_t offset = 0;
    // Packs elements without gaps into stream 0, in the order of the calls below: XYZ, Normal and
    // Tex1 land at offsets 0, 12 and 24, which makes a stride of 32 bytes.
    auto add = [&](DeclType type, DeclUsage usage, uint8_t index) {
        elements.push_back(VertexElement{0, offset, type, usage, index});
        offset = static_cast<uint16_t>(offset + DeclTypeSize(type));
    };
    if (xyz)
        add(DeclType::Float3, DeclUsage::Position, 0);
    else
        add(DeclType::Float4, DeclUsage::PositionT, 0);
    if (fvf & Fvf::Normal)
        add(DeclType::Float3, DeclUsage::Normal, 0);
    if (fvf & Fvf::Diffuse)
        add(DeclType::Color, DeclUsage::Color, 0);
    if (fvf & Fvf::Specular)
        add(DeclType::Color, DeclUsage::Color, 1);
    uint32_t texCount = (fvf & Fvf::TexCountMask) >> Fvf::TexCountShift;
    // Only four texture coordinate locations exist.
    if (texCount > 4)
        return nullptr;
    for (uint32_t i = 0; i < texCount; ++i)
        add(DeclType::Float2, DeclUsage::TexCoord, static_cast<uint8_t>(i));
    auto layout = Make(elements);
    if (layout)
        layout->m_fvf = fvf;
    return layout;
}

uint32_t VertexLayout::StreamStride(uint32_t stream) const
{
    uint32_t stride = 0;
    // Takes the furthest end, so the elements may be listed in any order; a stream that no element
    // uses gives 0.
    for (const VertexElement& e : m_elements)
        if (e.stream == stream)
            stride = std::max<uint32_t>(stride, e.offset + DeclTypeSize(e.type));
    return stride;
}

// The pointer goes into the layout's own list and is valid only while the layout lives.
const VertexElement* VertexLayout::Find(DeclUsage usage, uint8_t index) const
{
    for (const VertexElement& e : m_elements)
        if (e.usage == usage && e.usageIndex == index)
            return &e;
    return nullptr;
}

bool VertexLayout::HasUsage(DeclUsage usage, uint8_t index) const
{
    return Find(usage, index) != nullptr;
}

}  // namespace gfx
}  // namespace platform
