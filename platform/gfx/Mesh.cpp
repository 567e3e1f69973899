/*
 * Builds and maintains an indexed triangle mesh whose CPU arrays are the master copy and whose
 * device buffers are a mirror of them. Creation validates the arrays, groups the faces into ranges
 * and uploads if there is a device; optimizing reorders the arrays, then regroups and uploads
 * again in that order. Drawing reads only the ranges and the buffers, so a change to faces,
 * attributes or vertices has to be followed by both steps. Later code indexes without checks
 * because creation has established that the indices are in range and that there is one attribute
 * per face.
 */
#include "platform/gfx/Mesh.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace platform {
namespace gfx {

namespace {

// Marks a vertex without a new number in the tables OptimizeInplace builds and Renumber reads.
constexpr uint32_t kUnused = UINT32_MAX;

void SetError(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
}

}  // namespace

std::unique_ptr<Mesh> Mesh::Create(Device* device, std::shared_ptr<const VertexLayout> layout,
                                   std::vector<uint8_t> vertices, std::vector<uint32_t> indices,
                                   std::vector<uint32_t> attributes, std::string* error)
{
    // A missing layout gives stride 0, so the test below stops before it dereferences the layout,
    // and the divisions by stride further down cannot divide by zero.
    const uint32_t stride = layout ? layout->StreamStride(0) : 0;
    if (stride == 0 || !layout->HasUsage(DeclUsage::Position)) {
        SetError(error, "a mesh needs a vertex layout with a position");
        return nullptr;
    }
    if (vertices.empty() || vertices.size() % stride != 0 || indices.empty() || indices.size() % 3 != 0) {
        SetError(error, "a mesh needs whole vertices and at least one whole face");
        return nullptr;
    }
    const size_t vertexCount = vertices.size() / stride;
    // BuildSubsets, Renumber and the draw calls rely on this bound. With 4 vertices, index 3
    // passes and index 4 is refused.
    if (std::any_of(indices.begin(), indices.end(), [&](uint32_t i) { return i >= vertexCount; })) {
        SetError(error, "a face index lies past the mesh's " + std::to_string(vertexCount) + " vertices");
        return nullptr;
    }
    if (attributes.empty())
        attributes.assign(indices.size() / 3, 0);
    if (attributes.size() != indices.size() / 3) {
        SetError(error, "a mesh needs one attribute id per face");
        return nullptr;
    }
    std::unique_ptr<Mesh> mesh(new Mesh());
    mesh->m_layout = std::move(layout);
    mesh->m_stride = stride;
    mesh->m_vertices = std::move(vertices);
    mesh->m_indices = std::move(indices);
    mesh->m_attributes = std::move(attributes);
    // Needs the indices and attributes already moved into the mesh, and runs without a device too,
    // so tools can read the subsets.
    mesh->BuildSubsets();
    if (device != nullptr) {
        const Result uploaded = mesh->Upload(*device);
        if (!Succeeded(uploaded)) {
            SetError(error, std::string("the mesh's buffers cannot be made: ") + ResultName(uploaded));
            return nullptr;
        }
    }
    return mesh;
}

// A new range starts whenever the attribute differs from the previous face's, so ids 0, 0, 1, 0
// give three ranges and id 0 appears twice. Sorting with AttrSort beforehand is what makes it one
// range per id.
void Mesh::BuildSubsets()
{
    m_subsets.clear();
    for (uint32_t face = 0; face < NumFaces(); ++face) {
        if (m_subsets.empty() || m_subsets.back().attribId != m_attributes[face])
            m_subsets.push_back(AttributeRange{m_attributes[face], face, 0, 0, 0});
        ++m_subsets.back().faceCount;
    }
    // The vertex range is the span from lowest to highest index, not a count of distinct vertices:
    // a face 4, 7, 5 gives start 4 and count 4, although vertex 6 is not used. Each range has at
    // least one face, so the minimum and maximum exist.
    for (AttributeRange& range : m_subsets) {
        auto first = m_indices.begin() + 3 * range.faceStart;
        auto last = first + 3 * range.faceCount;
        auto [low, high] = std::minmax_element(first, last);
        range.vertexStart = *low;
        range.vertexCount = *high - *low + 1;
    }
}

// Fills new buffers from the CPU arrays and replaces the members only at the end, so a failed
// creation or lock leaves the previous pair in place.
Result Mesh::Upload(Device& device)
{
    Result result = Result::Ok;
    auto vertexBuffer = device.CreateVertexBuffer(static_cast<uint32_t>(m_vertices.size()), Usage::WriteOnly, 0,
                                                  Pool::Managed, &result);
    if (!vertexBuffer)
        return result;
    // With 65535 vertices the highest index is 65534 and 16 bits are used; one more vertex
    // switches to 32 bits. The value 0xFFFF is therefore never written as a 16-bit index.
    const bool wide = NumVertices() > 0xFFFF;
    const uint32_t indexSize = wide ? 4 : 2;
    auto indexBuffer = device.CreateIndexBuffer(static_cast<uint32_t>(m_indices.size() * indexSize), Usage::WriteOnly,
                                                wide ? Format::Index32 : Format::Index16, Pool::Managed, &result);
    if (!indexBuffer)
        return result;
    void* vertexBytes = vertexBuffer->Lock(0, 0, LockFlag::None);
    void* indexBytes = indexBuffer->Lock(0, 0, LockFlag::None);
    if (vertexBytes == nullptr || indexBytes == nullptr)
        return Result::InvalidCall;
    std::memcpy(vertexBytes, m_vertices.data(), m_vertices.size());
    if (wide) {
        std::memcpy(indexBytes, m_indices.data(), m_indices.size() * 4);
    } else {
        auto* narrow = static_cast<uint16_t*>(indexBytes);
        for (size_t i = 0; i < m_indices.size(); ++i)
            narrow[i] = static_cast<uint16_t>(m_indices[i]);
    }
    vertexBuffer->Unlock();
    indexBuffer->Unlock();
    m_vertexBuffer = std::move(vertexBuffer);
    m_indexBuffer = std::move(indexBuffer);
    return Result::Ok;
}

// Walks the whole range list, because an unsorted mesh can hold several ranges with the same id,
// and stops at the first failed draw. Binding happens after the id test, so an id with no faces
// leaves the device state untouched.
Result Mesh::DrawSubset(uint32_t attribId)
{
    Device* device = GetDevice();
    if (device == nullptr)
        return Result::NotAvailable;
    bool drew = false;
    for (const AttributeRange& range : m_subsets) {
        if (range.attribId != attribId)
            continue;
        device->SetVertexLayout(m_layout);
        device->SetStreamSource(0, m_vertexBuffer.get(), 0, m_stride);
        device->SetIndices(m_indexBuffer.get());
        // Indices are stored as absolute vertex numbers, hence the base vertex 0; the start index
        // is in indices, so a range starting at face 10 begins at index 30.
        const Result result = device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, range.vertexStart,
                                                           range.vertexCount, 3 * range.faceStart, range.faceCount);
        if (!Succeeded(result))
            return result;
        drew = true;
    }
    return drew ? Result::Ok : Result::InvalidCall;
}

// Moves vertices to their new places and rewrites the indices to match. newIndexOf has one slot
// per old vertex, its used values must be distinct and below newCount, and a vertex marked kUnused
// is dropped, so no face may still refer to it.
void Mesh::Renumber(const std::vector<uint32_t>& newIndexOf, uint32_t newCount)
{
    // A separate array is filled because old and new positions overlap; copying in place could
    // overwrite a vertex before it is read.
    std::vector<uint8_t> vertices(size_t(newCount) * m_stride);
    for (uint32_t old = 0; old < newIndexOf.size(); ++old)
        if (newIndexOf[old] != kUnused)
            std::memcpy(&vertices[size_t(newIndexOf[old]) * m_stride], &m_vertices[size_t(old) * m_stride], m_stride);
    for (uint32_t& index : m_indices)
        index = newIndexOf[index];
    m_vertices = std::move(vertices);
}

Result Mesh::OptimizeInplace(uint32_t flags)
{
    // Sorting comes before the vertex numbering, so that first-use order follows the final face
    // order.
    if (flags & MeshOptimize::AttrSort) {
        std::vector<uint32_t> order(NumFaces());
        std::iota(order.begin(), order.end(), 0u);
        // Sorts face numbers rather than faces, then copies indices and attributes through the
        // same order to keep them paired. Attributes 1, 0, 1, 0 give the order 1, 3, 0, 2;
        // stability keeps faces of equal id in their earlier sequence.
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t a, uint32_t b) { return m_attributes[a] < m_attributes[b]; });
        std::vector<uint32_t> indices(m_indices.size()), attributes(m_attributes.size());
        for (size_t f = 0; f < order.size(); ++f) {
            std::copy_n(&m_indices[3 * size_t(order[f])], 3, &indices[3 * f]);
            attributes[f] = m_attributes[order[f]];
        }
        m_indices = std::move(indices);
        m_attributes = std::move(attributes);
    }
    if (flags & (MeshOptimize::Compact | MeshOptimize::VertexCache)) {
        // First use by the faces gives both the compaction and the cache-friendly order; without VertexCache the
        // vertices that stay keep their relative order.
        std::vector<uint32_t> newIndexOf(NumVertices(), kUnused);
        uint32_t next = 0;
        // Take five vertices and one face 3, 1, 4. Here 3, 1, 4 become 0, 1, 2; in the other
        // branch 1, 3, 4 become 0, 1, 2.
        if (flags & MeshOptimize::VertexCache) {
            for (uint32_t index : m_indices)
                if (newIndexOf[index] == kUnused)
                    newIndexOf[index] = next++;
        } else {
            // The 0 is only a mark for "used"; the second pass replaces it with the real number in
            // ascending vertex order.
            for (uint32_t index : m_indices)
                newIndexOf[index] = 0;
            for (uint32_t& slot : newIndexOf)
                if (slot != kUnused)
                    slot = next++;
        }
        // Vertices no face uses go to the end when they are to be kept: in the example above, 0
        // and 2 become 3 and 4 and next ends at 5, the old vertex count.
        if (!(flags & MeshOptimize::Compact))
            for (uint32_t& slot : newIndexOf)
                if (slot == kUnused)
                    slot = next++;
        Renumber(newIndexOf, next);
    }
    BuildSubsets();
    if (Device* device = GetDevice())
        return Upload(*device);
    return Result::Ok;
}

// Only the layout changes; the vertex bytes stay as they are, so nothing is uploaded and the next
// DrawSubset binds the new layout. The equal stride keeps the vertex count and the addressing
// valid.
Result Mesh::UpdateSemantics(const std::vector<VertexElement>& elements)
{
    auto layout = VertexLayout::FromElements(elements);
    if (!layout || layout->StreamStride(0) != m_stride || !layout->HasUsage(DeclUsage::Position))
        return Result::InvalidCall;
    m_layout = std::move(layout);
    return Result::Ok;
}

bool Mesh::ReadFloats(uint32_t vertex, DeclUsage usage, uint8_t usageIndex, float* out, uint32_t count) const
{
    const VertexElement* element = m_layout->Find(usage, usageIndex);
    // Only stream 0 is held on the CPU. The type comparison depends on the float types coming
    // first in DeclType, and the size test refuses a read wider than the element, such as three
    // floats from a two-float one.
    if (element == nullptr || vertex >= NumVertices() || element->stream != 0 ||
        element->type > DeclType::Float4 || count * 4 > DeclTypeSize(element->type))
        return false;
    std::memcpy(out, &m_vertices[size_t(vertex) * m_stride + element->offset], count * 4);
    return true;
}

}  // namespace gfx
}  // namespace platform
