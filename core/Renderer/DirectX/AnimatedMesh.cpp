/*
 * Loads a skinned mesh in a fixed order: the frame tree and controller, the first frame with a
 * mesh, its skin, and last the blended mesh that Draw uses. Each step reads what the one before it
 * stored. A failure at any step goes through Fail, which reports it and unloads, so a failed load
 * leaves no half-built hierarchy behind.
 */
#include "core/Renderer/DirectX/AnimatedMesh.h"

#include "platform/gfx/Device.h"
#include "platform/gfx/MeshLoader.h"

#include <iostream>

namespace tessel {

namespace gfx = platform::gfx;

uint32_t AnimatedMesh::s_counter = 0;

AnimatedMesh::AnimatedMesh() = default;

AnimatedMesh::~AnimatedMesh()
{
    Unload();
}

bool AnimatedMesh::Fail(const std::string& name, const std::string& why)
{
    std::cerr << "AnimatedMesh: \"" << name << "\" cannot be loaded: " << why << std::flush;
    Unload();
    return false;
}

bool AnimatedMesh::Load(std::string name)
{
    // Taken before anything can fail, so a failed load uses up a number too. If the counter stands
    // at 0, "a.x" is renamed "a.x0".
    const uint32_t copy = s_counter++;
    SetName(name + std::to_string(copy));
    gfx::Device* device = GetDevice();
    m_shader20 = device != nullptr && device->Caps().vertexShaderMajor == 2 && device->Caps().vertexShaderMinor == 0;
    std::string messages;
    const gfx::Result loaded =
        gfx::LoadMeshHierarchyFromX(name, device, m_allocator, &m_frameRoot, &m_controller, &messages);
    if (!gfx::Succeeded(loaded))
        return Fail(name, std::string(gfx::ResultName(loaded)) + "\n" + messages);
    m_meshFrame = FindFirstMeshFrame(m_frameRoot);
    if (m_meshFrame == nullptr)
        return Fail(name, "the file holds no mesh weighted to bones\n");
    m_skinInfo = m_meshFrame->meshContainer->skinInfo;
    m_boneCount = m_skinInfo->NumBones();
    std::string error;
    if (!ConvertToIndexedBlended(*m_meshFrame->meshContainer->meshData.mesh, error))
        return Fail(name, error + "\n");
    return true;
}

bool AnimatedMesh::ConvertToIndexedBlended(const gfx::Mesh& mesh, std::string& error)
{
    const gfx::Result converted = m_skinInfo->ConvertToIndexedBlendedMesh(
        mesh, mesh.GetDevice(), kPaletteSize, &m_maxVertexInfluences, nullptr, &m_blendedMesh, &error);
    if (!gfx::Succeeded(converted))
        return false;
    if (!m_shader20) {
        // Devices below shader model 2 read bone indices as a colour.
        std::vector<gfx::VertexElement> elements = m_blendedMesh->GetDeclaration();
        // Only the first UByte4 element is retyped; the loop stops there.
        for (gfx::VertexElement& element : elements)
            if (element.type == gfx::DeclType::UByte4) {
                element.type = gfx::DeclType::Color;
                break;
            }
        m_blendedMesh->UpdateSemantics(elements);
    }
    return true;
}

gfx::Frame* AnimatedMesh::FindFirstMeshFrame(gfx::Frame* frame)
{
    if (frame == nullptr)
        return nullptr;
    if (frame->meshContainer != nullptr && frame->meshContainer->meshData.mesh)
        return frame;
    // A sibling's whole branch is searched before this frame's own children, so a mesh there wins
    // over one deeper down here.
    if (gfx::Frame* found = FindFirstMeshFrame(frame->sibling))
        return found;
    return FindFirstMeshFrame(frame->firstChild);
}

gfx::Result AnimatedMesh::Draw()
{
    return m_blendedMesh ? m_blendedMesh->DrawSubset(0) : gfx::Result::InvalidCall;
}

void AnimatedMesh::Unload()
{
    m_controller.reset();
    // The frames go back through the allocator that was given to the loader. m_meshFrame points
    // into the same tree, so it is cleared with the root.
    gfx::FrameDestroy(m_frameRoot, m_allocator);
    m_frameRoot = nullptr;
    m_meshFrame = nullptr;
    m_blendedMesh.reset();
    m_skinInfo.reset();
    m_boneCount = 0;
}

}  // namespace tessel
