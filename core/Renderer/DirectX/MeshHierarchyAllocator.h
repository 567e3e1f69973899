#pragma once
// Makes the frames and mesh containers of an animated mesh's hierarchy: frames are MeshFrames (a frame without a
// name is called "<no name>"), and a container keeps its mesh only when it is a plain mesh with a skin. Such a
// container copies the file's materials with the ambient colour taken from the diffuse one. Every operation
// succeeds.
#include "core/Renderer/DirectX/MeshFrame.h"
#include "platform/gfx/AllocateHierarchy.h"

namespace tessel {

class MeshHierarchyAllocator : public platform::gfx::AllocateHierarchy {
public:
    static constexpr const char* kNoName = "<no name>";

    platform::gfx::Result CreateFrame(const char* name, platform::gfx::Frame** out) override;
    platform::gfx::Result CreateMeshContainer(const char* name, const platform::gfx::MeshData& data,
                                              const platform::gfx::XMaterial* materials, uint32_t materialCount,
                                              std::shared_ptr<platform::gfx::SkinInfo> skin,
                                              platform::gfx::MeshContainer** out) override;
    platform::gfx::Result DestroyFrame(platform::gfx::Frame* frame) override;
    platform::gfx::Result DestroyMeshContainer(platform::gfx::MeshContainer* container) override;
};

}  // namespace tessel
