#pragma once
// A mesh as a frame of a hierarchy carries it: the mesh, the file's materials, its skin (when the file weights it
// to bones) and the next container of the same frame. Mesh and skin are shared, so an allocator keeps them
// without copying.
#include "platform/gfx/Mesh.h"
#include "platform/gfx/SkinInfo.h"
#include "platform/gfx/XFileDocument.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace gfx {

// Only plain meshes are read from files; the other kinds are named so allocators can refuse them.
enum class MeshDataType { Mesh, PatchMesh, ProgressiveMesh };

struct MeshData {
    MeshDataType type = MeshDataType::Mesh;
    std::shared_ptr<Mesh> mesh;
};

struct MeshContainer {
    virtual ~MeshContainer() = default;

    std::string name;
    MeshData meshData;
    std::vector<XMaterial> materials;
    std::shared_ptr<SkinInfo> skinInfo;
    MeshContainer* next = nullptr;
};

}  // namespace gfx
}  // namespace platform
