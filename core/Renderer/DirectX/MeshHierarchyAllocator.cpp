/*
 * Creates the frames and mesh containers of a hierarchy with new and deletes them again; the
 * caller holds each object from its Create call until it passes it to the matching Destroy call.
 */
#include "core/Renderer/DirectX/MeshHierarchyAllocator.h"

namespace tessel {

namespace gfx = platform::gfx;

namespace {

std::string NameOrPlaceholder(const char* name)
{
    // Null and the empty string are treated alike.
    return name != nullptr && *name != '\0' ? std::string(name) : std::string(MeshHierarchyAllocator::kNoName);
}

}  // namespace

gfx::Result MeshHierarchyAllocator::CreateFrame(const char* name, gfx::Frame** out)
{
    auto* frame = new MeshFrame();
    frame->name = NameOrPlaceholder(name);
    *out = frame;
    return gfx::Result::Ok;
}

gfx::Result MeshHierarchyAllocator::CreateMeshContainer(const char* name, const gfx::MeshData& data,
                                                        const gfx::XMaterial* materials, uint32_t materialCount,
                                                        std::shared_ptr<gfx::SkinInfo> skin,
                                                        gfx::MeshContainer** out)
{
    auto* container = new gfx::MeshContainer();
    container->name = NameOrPlaceholder(name);
    // Without a skin, or with another type of mesh data, the container is still handed out, but
    // with just its name filled in here.
    if (skin && data.type == gfx::MeshDataType::Mesh) {
        container->meshData = data;
        container->skinInfo = std::move(skin);
        for (uint32_t i = 0; i < materialCount; ++i) {
            container->materials.push_back(materials[i]);
            // The material is pushed first, so the change lands on the copy and not in the
            // caller's array.
            container->materials.back().ambient = materials[i].diffuse;
        }
    }
    *out = container;
    return gfx::Result::Ok;
}

gfx::Result MeshHierarchyAllocator::DestroyFrame(gfx::Frame* frame)
{
    delete frame;
    return gfx::Result::Ok;
}

gfx::Result MeshHierarchyAllocator::DestroyMeshContainer(gfx::MeshContainer* container)
{
    delete container;
    return gfx::Result::Ok;
}

}  // namespace tessel
