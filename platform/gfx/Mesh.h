#pragma once
// An indexed triangle mesh: vertices in one stream of a vertex layout, three indices per face and an attribute
// (material) id per face, grouped into subsets that each draw with one call. The vertex and index data stay on
// the CPU, so meshes load, convert and answer questions on any device (or with none, for tools and the server);
// with a device they are mirrored into managed buffers and can be drawn.
#include "platform/gfx/Device.h"
#include "platform/gfx/IndexBuffer.h"
#include "platform/gfx/VertexBuffer.h"
#include "platform/gfx/VertexLayout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace gfx {

// The faces [faceStart, faceStart + faceCount) share attribute id attribId and use the vertices
// [vertexStart, vertexStart + vertexCount).
struct AttributeRange {
    uint32_t attribId = 0;
    uint32_t faceStart = 0;
    uint32_t faceCount = 0;
    uint32_t vertexStart = 0;
    uint32_t vertexCount = 0;
};

namespace MeshOptimize {
constexpr uint32_t Compact = 0x1;      // drop vertices no face uses
constexpr uint32_t AttrSort = 0x2;     // faces sorted by attribute id (stable), so every subset is one range
constexpr uint32_t VertexCache = 0x4;  // vertices renumbered in the order the faces first use them
}  // namespace MeshOptimize

class Mesh {
public:
    // vertices: whole vertices of layout stream 0; indices: three per face; attributes: one per face (empty: all 0).
    // device may be null (a mesh that is never drawn). Null, with the reason in `error`, when the data do not fit
    // together (an index past the vertices, a partial vertex or face, attributes of the wrong length).
    static std::unique_ptr<Mesh> Create(Device* device, std::shared_ptr<const VertexLayout> layout,
                                        std::vector<uint8_t> vertices, std::vector<uint32_t> indices,
                                        std::vector<uint32_t> attributes, std::string* error = nullptr);
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const VertexLayout& Layout() const { return *m_layout; }
    const std::shared_ptr<const VertexLayout>& SharedLayout() const { return m_layout; }
    uint32_t Stride() const { return m_stride; }
    uint32_t NumVertices() const { return static_cast<uint32_t>(m_vertices.size() / m_stride); }
    uint32_t NumFaces() const { return static_cast<uint32_t>(m_indices.size() / 3); }
    const std::vector<uint8_t>& Vertices() const { return m_vertices; }
    const std::vector<uint32_t>& Indices() const { return m_indices; }
    const std::vector<uint32_t>& Attributes() const { return m_attributes; }
    // One range per run of faces with the same attribute id, in face order.
    const std::vector<AttributeRange>& Subsets() const { return m_subsets; }

    // The device buffers (null for a mesh made without a device, or whose device has gone).
    VertexBuffer* VB() const { return m_vertexBuffer.get(); }
    IndexBuffer* IB() const { return m_indexBuffer.get(); }
    Device* GetDevice() const { return m_vertexBuffer ? m_vertexBuffer->GetDevice() : nullptr; }

    // Binds layout, stream 0 and indices and draws every range of that attribute id. NotAvailable without a
    // device; InvalidCall when no face has the id.
    Result DrawSubset(uint32_t attribId);
    // Flags from MeshOptimize, applied in the order Compact, AttrSort, VertexCache.
    Result OptimizeInplace(uint32_t flags);

    std::vector<VertexElement> GetDeclaration() const { return m_layout->Elements(); }
    // Reinterprets the vertices with another declaration of the same stride (types of equal size, other usages).
    Result UpdateSemantics(const std::vector<VertexElement>& elements);

    // Reading a vertex attribute by usage, for code that builds one mesh from another (false when it is absent).
    bool ReadFloats(uint32_t vertex, DeclUsage usage, uint8_t usageIndex, float* out, uint32_t count) const;

private:
    Mesh() = default;
    void BuildSubsets();
    Result Upload(Device& device);
    void Renumber(const std::vector<uint32_t>& newIndexOf, uint32_t newCount);

    std::shared_ptr<const VertexLayout> m_layout;
    uint32_t m_stride = 0;
    std::vector<uint8_t> m_vertices;
    std::vector<uint32_t> m_indices;
    std::vector<uint32_t> m_attributes;
    std::vector<AttributeRange> m_subsets;
    std::unique_ptr<VertexBuffer> m_vertexBuffer;
    std::unique_ptr<IndexBuffer> m_indexBuffer;
};

}  // namespace gfx
}  // namespace platform
