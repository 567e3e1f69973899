/*
 * Converts a parsed XMesh, which indexes positions and normals separately, into vertices with a
 * single index, then into a Mesh and its SkinInfo. FromXMesh builds the arrays, Transform and
 * Append rework them in place, and MakeMesh and MakeSkin read them. The arrays run in parallel:
 * positions, normals and positionOf have one entry per vertex, and texCoords has two floats per
 * vertex or is empty. Triangle and normal indices are used unchecked, so they must already be in
 * range.
 */
#include "platform/gfx/XMeshGeometry.h"

#include <cstring>
#include <map>
#include <utility>

namespace platform {
namespace gfx {

namespace {

// Area-weighted face normals (of clockwise fronts) summed at each position, then normalised.
std::vector<math::Vector3> SmoothNormals(const XMesh& mesh)
{
    std::vector<math::Vector3> normals(mesh.positions.size());
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const math::Vector3& a = mesh.positions[mesh.triangles[t]];
        const math::Vector3& b = mesh.positions[mesh.triangles[t + 1]];
        const math::Vector3& c = mesh.positions[mesh.triangles[t + 2]];
        // The cross product is twice as long as the triangle's area, so leaving it unnormalised
        // gives the weighting. With a at the origin, b = (0,1,0) and c = (1,0,0), it is (0,0,1).
        const math::Vector3 face = math::Vector3Cross(c - a, b - a);
        for (int corner = 0; corner < 3; ++corner)
            normals[mesh.triangles[t + corner]] += face;
    }
    for (math::Vector3& n : normals)
        n = math::Vector3Normalize(n);
    return normals;
}

}  // namespace

XMeshGeometry XMeshGeometry::FromXMesh(const XMesh& mesh)
{
    XMeshGeometry geometry;
    const bool fileNormals = !mesh.normalTriangles.empty();
    const std::vector<math::Vector3> normals = fileNormals ? mesh.normals : SmoothNormals(mesh);
    // Maps a pair of position and normal to its vertex. A cube with 8 positions and 6 flat normals
    // becomes 24 vertices, as each position meets three normals. Texture coordinates go by
    // position, so they need no place in the key.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> vertexOf;
    for (size_t corner = 0; corner < mesh.triangles.size(); ++corner) {
        const uint32_t position = mesh.triangles[corner];
        // normalTriangles must match triangles corner for corner. With smoothed normals both
        // halves of the key are equal, so no position is split.
        const uint32_t normal = fileNormals ? mesh.normalTriangles[corner] : position;
        auto [slot, added] = vertexOf.emplace(std::make_pair(position, normal), 0);
        if (added) {
            // The size before the push is the new vertex's index; the 0 given to emplace was a
            // placeholder.
            slot->second = static_cast<uint32_t>(geometry.positionOf.size());
            geometry.positionOf.push_back(position);
            geometry.positions.push_back(mesh.positions[position]);
            geometry.normals.push_back(math::Vector3Normalize(normals[normal]));
            if (!mesh.texCoords.empty()) {
                geometry.texCoords.push_back(mesh.texCoords[2 * size_t(position)]);
                geometry.texCoords.push_back(mesh.texCoords[2 * size_t(position) + 1]);
            }
        }
        geometry.indices.push_back(slot->second);
    }
    geometry.attributes = mesh.triangleMaterials;
    return geometry;
}

void XMeshGeometry::Transform(const math::Matrix4& matrix)
{
    // Normals need the inverse transpose to stay perpendicular under uneven scale. Doubling x
    // turns the edge (1,-1,0) into (2,-1,0) and the normal (1,1,0) into (0.5,1,0) before
    // normalising, and their dot product is still 0.
    math::Matrix4 inverse, normalMatrix;
    math::Matrix4Inverse(matrix, inverse);
    math::Matrix4Transpose(inverse, normalMatrix);
    for (math::Vector3& p : positions)
        p = math::Vector3TransformCoord(p, matrix);
    for (math::Vector3& n : normals)
        n = math::Vector3Normalize(math::Vector3TransformNormal(n, normalMatrix));
}

void XMeshGeometry::Append(const XMeshGeometry& other, uint32_t materialOffset)
{
    // Taken before the arrays grow, so it is the index that the first appended vertex will get.
    const uint32_t base = static_cast<uint32_t>(positions.size());
    // Texture coordinates are all or nothing: a mesh without them gets zeros beside one with them.
    if (texCoords.empty() && !other.texCoords.empty())
        texCoords.assign(2 * positions.size(), 0.0f);
    // Copied without an offset: these entries still count positions within the mesh they came
    // from.
    positionOf.insert(positionOf.end(), other.positionOf.begin(), other.positionOf.end());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    // Positions have already grown here, so the resize covers the new vertices. Appending 4
    // vertices with coordinates to 3 without gives 6 zeros, then 8 values, which is 14 for 7
    // vertices.
    if (!other.texCoords.empty())
        texCoords.insert(texCoords.end(), other.texCoords.begin(), other.texCoords.end());
    else if (!texCoords.empty())
        texCoords.resize(2 * positions.size(), 0.0f);
    for (uint32_t index : other.indices)
        indices.push_back(base + index);
    // With an offset of 3, the other mesh's material 1 becomes 4, so its materials must be placed
    // from slot 3 on.
    for (uint32_t attribute : other.attributes)
        attributes.push_back(materialOffset + attribute);
}

std::unique_ptr<Mesh> XMeshGeometry::MakeMesh(Device* device, bool withTexCoords, std::string* error) const
{
    std::vector<VertexElement> elements = {{0, 0, DeclType::Float3, DeclUsage::Position, 0},
                                           {0, 12, DeclType::Float3, DeclUsage::Normal, 0}};
    if (withTexCoords)
        elements.push_back({0, 24, DeclType::Float2, DeclUsage::TexCoord, 0});
    auto layout = VertexLayout::FromElements(elements);
    const uint32_t stride = layout->StreamStride(0);
    // Zero filling supplies (0,0) coordinates when the layout asks for them and the geometry has
    // none.
    std::vector<uint8_t> vertices(positions.size() * stride, 0);
    for (size_t v = 0; v < positions.size(); ++v) {
        uint8_t* vertex = &vertices[v * stride];
        // The sizes and offsets here must agree with the elements above: 12 bytes per Float3 and 8
        // for the Float2.
        std::memcpy(vertex, &positions[v], 12);
        std::memcpy(vertex + 12, &normals[v], 12);
        if (withTexCoords && !texCoords.empty())
            std::memcpy(vertex + 24, &texCoords[2 * v], 8);
    }
    return Mesh::Create(device, layout, std::move(vertices), indices, attributes, error);
}

// The mesh must be the one this geometry was built from, because positionOf is used to index its
// positions. Returns null for a mesh without skin weights.
std::shared_ptr<SkinInfo> XMeshGeometry::MakeSkin(const XMesh& mesh) const
{
    if (mesh.skinWeights.empty())
        return nullptr;
    // The vertices made from each file position, so a weight on a position reaches all of them.
    std::vector<std::vector<uint32_t>> verticesOf(mesh.positions.size());
    for (uint32_t v = 0; v < positionOf.size(); ++v)
        verticesOf[positionOf[v]].push_back(v);
    std::vector<SkinInfo::Bone> bones;
    for (const XSkinWeights& weights : mesh.skinWeights) {
        SkinInfo::Bone bone{weights.boneName, weights.offset, {}, {}};
        // If position 5 was split into vertices 7 and 9, a weight of 0.5 on it is given to both in
        // full, so the seam moves as one. A position that no triangle uses has no vertices, and
        // its weight drops out.
        for (size_t i = 0; i < weights.vertices.size(); ++i)
            for (uint32_t v : verticesOf[weights.vertices[i]]) {
                bone.vertices.push_back(v);
                bone.weights.push_back(weights.weights[i]);
            }
        bones.push_back(std::move(bone));
    }
    return std::make_shared<SkinInfo>(std::move(bones));
}

}  // namespace gfx
}  // namespace platform
