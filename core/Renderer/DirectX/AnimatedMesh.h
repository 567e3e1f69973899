#pragma once
// A skinned mesh with its skeleton and animations, read from one .x file: the frame hierarchy, the skin of the
// first frame that carries a mesh, that mesh converted for matrix-palette skinning (up to kPaletteSize bones, up
// to four per vertex), and the file's animation controller, kept as a template that each instance clones.
//
// Every load takes the next value of a process-wide counter and renames the resource to the file name followed by
// it, so each request through the resource manager loads its own copy: the frames belong to one object.
#include "core/Renderer/DirectX/MeshHierarchyAllocator.h"
#include "core/Resource.h"
#include "platform/gfx/AnimationController.h"
#include "platform/gfx/Mesh.h"
#include "platform/gfx/SkinInfo.h"

#include <memory>
#include <string>

namespace tessel {

class AnimatedMesh : public Resource {
public:
    static constexpr uint32_t kPaletteSize = 22;

    AnimatedMesh();
    ~AnimatedMesh() override;

    // Fails, with the file's name and the reason on standard error, for a missing or broken file, a file without
    // a skinned mesh, more bones than the palette holds, or a mesh that cannot be converted.
    bool Load(std::string name) override;
    void OnLostDevice() override {}
    void OnResetDevice() override {}
    void Unload() override;

    // Draws subset 0 of the blended mesh.
    platform::gfx::Result Draw();

    bool IsLoaded() const { return m_frameRoot != nullptr; }
    platform::gfx::Mesh* GetBlendedMesh() const { return m_blendedMesh.get(); }
    platform::gfx::Frame* GetFrameRoot() const { return m_frameRoot; }
    platform::gfx::Frame* GetMeshFrame() const { return m_meshFrame; }
    const platform::gfx::SkinInfo* GetSkinInfo() const { return m_skinInfo.get(); }
    const platform::gfx::AnimationController* GetAnimationController() const { return m_controller.get(); }
    uint32_t GetMaxVertexInfluences() const { return m_maxVertexInfluences; }
    uint32_t GetNumBones() const { return m_boneCount; }
    bool IsShader20() const { return m_shader20; }

    // The first frame, searching the frame, then its siblings, then its first child, whose container holds a mesh.
    static platform::gfx::Frame* FindFirstMeshFrame(platform::gfx::Frame* frame);
    // The next value the counter will give.
    static uint32_t PeekCounter() { return s_counter; }

private:
    bool Fail(const std::string& name, const std::string& why);
    bool ConvertToIndexedBlended(const platform::gfx::Mesh& mesh, std::string& error);

    static uint32_t s_counter;

    std::unique_ptr<platform::gfx::Mesh> m_blendedMesh;
    platform::gfx::Frame* m_frameRoot = nullptr;
    platform::gfx::Frame* m_meshFrame = nullptr;
    std::shared_ptr<const platform::gfx::SkinInfo> m_skinInfo;
    uint32_t m_maxVertexInfluences = 4;
    uint32_t m_boneCount = 0;
    bool m_shader20 = false;
    std::unique_ptr<platform::gfx::AnimationController> m_controller;
    MeshHierarchyAllocator m_allocator;
};

}  // namespace tessel
