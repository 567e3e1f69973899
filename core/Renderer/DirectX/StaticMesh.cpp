/*
 * Load builds and optimises the mesh in a local pointer and hands it to the member once both steps
 * succeed, so a failed load leaves an earlier mesh and name in place; Draw and Unload then work on
 * that member.
 */
#include "core/Renderer/DirectX/StaticMesh.h"

#include "platform/gfx/MeshLoader.h"

#include <iostream>

namespace tessel {

namespace gfx = platform::gfx;

StaticMesh::StaticMesh() = default;
StaticMesh::~StaticMesh() = default;

bool StaticMesh::Load(std::string name)
{
    std::string messages;
    std::unique_ptr<gfx::Mesh> mesh;
    gfx::Result result = gfx::LoadMeshFromX(name, GetDevice(), nullptr, &mesh, &messages);
    if (gfx::Succeeded(result))
        result = mesh->OptimizeInplace(gfx::MeshOptimize::Compact | gfx::MeshOptimize::AttrSort |
                                       gfx::MeshOptimize::VertexCache);
    if (!gfx::Succeeded(result)) {
        std::cerr << "StaticMesh: \"" << name << "\" cannot be loaded (" << gfx::ResultName(result) << ")\n"
                  << messages << std::flush;
        return false;
    }
    m_mesh = std::move(mesh);
    SetName(name);
    return true;
}

void StaticMesh::Unload()
{
    m_mesh.reset();
}

bool StaticMesh::Draw()
{
    // The null test comes first, so drawing before Load or after Unload gives false.
    return m_mesh && gfx::Succeeded(m_mesh->DrawSubset(0));
}

}  // namespace tessel
