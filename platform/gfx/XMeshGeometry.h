#pragma once
// The drawable form of one mesh of a .x document: one vertex per distinct (position, normal) corner of the file's
// faces, with the file's position index kept per vertex so skin weights and texture coordinates follow it.
// Meshes without normals get smooth ones (face normals averaged over each position), taking faces as fronts where
// they appear clockwise, the winding of the content (its effects cull counter-clockwise faces).
#include "platform/gfx/Mesh.h"
#include "platform/gfx/SkinInfo.h"
#include "platform/gfx/XFileDocument.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace gfx {

struct XMeshGeometry {
    std::vector<uint32_t> positionOf;  // per vertex, the file's position index
    std::vector<math::Vector3> positions;
    std::vector<math::Vector3> normals;
    std::vector<float> texCoords;  // two per vertex, or empty
    std::vector<uint32_t> indices;  // three per triangle
    std::vector<uint32_t> attributes;  // one per triangle

    static XMeshGeometry FromXMesh(const XMesh& mesh);

    // Moves the vertices by a frame's matrix (normals by its inverse transpose).
    void Transform(const math::Matrix4& matrix);
    // Adds another mesh's triangles after these; its material ids are moved up by materialOffset.
    void Append(const XMeshGeometry& other, uint32_t materialOffset);
    // POSITION, NORMAL and, with texture coordinates, TEXCOORD0 (zeros for a mesh the file gave none).
    std::unique_ptr<Mesh> MakeMesh(Device* device, bool withTexCoords, std::string* error) const;
    // The skin of the mesh this geometry was made from, over these vertices (null when no bone weights it).
    std::shared_ptr<SkinInfo> MakeSkin(const XMesh& mesh) const;
};

}  // namespace gfx
}  // namespace platform
