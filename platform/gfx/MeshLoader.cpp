/*
 * Turns a parsed .x document into either one flattened mesh or a tree of frames made by the
 * caller's allocator. The flat route walks the frames recursively, bakes the combined matrices
 * into the geometry and gathers the materials alongside. The tree route keeps each frame's own
 * matrix, links frames and containers as they are made, and builds the animation controller last
 * because it needs the finished frames. Both take the document from the file cache and append
 * their complaints to the optional message string.
 */
#include "platform/gfx/MeshLoader.h"

#include "platform/fs.h"
#include "platform/gfx/XFileCache.h"
#include "platform/gfx/XMeshGeometry.h"

#include <set>

namespace platform {
namespace gfx {

namespace {

// A template controller is cloned by whoever plays it; two tracks and a few events are enough for the template.
constexpr uint32_t kTemplateTracks = 2;
constexpr uint32_t kTemplateEvents = 32;

void Say(std::string* messages, const std::string& text)
{
    if (messages != nullptr)
        *messages += text + "\n";
}

// The parser's text is passed on even when loading succeeds, so warnings reach the caller. A null
// document is told apart by whether the file exists: InvalidData if it does, NotFound if not.
std::shared_ptr<const XFileDocument> ReadDocument(const std::string& path, std::string* messages, Result& result)
{
    std::string text;
    auto document = XFileCache::Load(path, text);
    if (messages != nullptr)
        *messages += text;
    result = document ? Result::Ok : (FileExists(path) ? Result::InvalidData : Result::NotFound);
    return document;
}

void GatherStatic(const XFrame& frame, const math::Matrix4& parent, XMeshGeometry& all,
                  std::vector<XMaterial>& materials)
{
    // The frame's own matrix comes first and the parent's second, so a vertex is moved by its
    // frame and then by the ancestors outwards; swapping the operands would change the result.
    const math::Matrix4 combined = math::Matrix4Multiply(frame.transform, parent);
    for (const XMesh& mesh : frame.meshes) {
        XMeshGeometry geometry = XMeshGeometry::FromXMesh(mesh);
        geometry.Transform(combined);
        // The material count has to be taken before this mesh's materials are added, as it is the
        // position where its first one lands. With 2 materials gathered so far, this mesh's
        // materials start at 2.
        all.Append(geometry, static_cast<uint32_t>(materials.size()));
        materials.insert(materials.end(), mesh.materials.begin(), mesh.materials.end());
    }
    for (const XFrame& child : frame.children)
        GatherStatic(child, combined, all, materials);
}

// Builds frames (and their containers) through the allocator; on failure `made` holds what must be destroyed.
class HierarchyBuilder {
public:
    HierarchyBuilder(const std::string& path, Device* device, AllocateHierarchy& allocator, std::string* messages)
        : m_path(path), m_device(device), m_allocator(allocator), m_messages(messages)
    {
    }

    // Makes one frame with its containers and, recursively, its children. Each new object is
    // stored straight into the parent's link, so when a later step fails the partial tree still
    // hangs from the root and the caller can destroy it with FrameDestroy.
    Result Build(const XFrame& source, Frame** out)
    {
        *out = nullptr;
        Frame* frame = nullptr;
        // Unnamed frames reach the allocator as a null name, not as an empty string.
        Result result = m_allocator.CreateFrame(source.name.empty() ? nullptr : source.name.c_str(), &frame);
        if (!Succeeded(result) || frame == nullptr) {
            Say(m_messages, m_path + ": error: the allocator refused the frame \"" + source.name + "\"");
            // An allocator that reports success but delivers no frame is treated as a failure,
            // since the code below writes into the frame.
            return Succeeded(result) ? Result::InvalidCall : result;
        }
        *out = frame;
        frame->transformationMatrix = source.transform;
        MeshContainer** nextContainer = &frame->meshContainer;
        for (const XMesh& mesh : source.meshes) {
            result = BuildContainer(mesh, nextContainer);
            if (!Succeeded(result))
                return result;
            // An allocator may succeed without delivering a container; the link then stays where
            // it is and the next mesh uses it, so the list has no gap.
            if (*nextContainer != nullptr)
                nextContainer = &(*nextContainer)->next;
        }
        Frame** nextChild = &frame->firstChild;
        for (const XFrame& child : source.children) {
            result = Build(child, nextChild);
            if (!Succeeded(result))
                return result;
            // No null test is needed here, unlike for containers: Build succeeds only with a frame
            // in place.
            nextChild = &(*nextChild)->sibling;
        }
        return Result::Ok;
    }

private:
    // Converts one mesh of the file and offers it to the allocator together with its materials and
    // skin. Unlike the flat route it applies no matrix, because the frame carries it.
    Result BuildContainer(const XMesh& source, MeshContainer** out)
    {
        const XMeshGeometry geometry = XMeshGeometry::FromXMesh(source);
        std::string error;
        std::shared_ptr<Mesh> mesh = geometry.MakeMesh(m_device, !source.texCoords.empty(), &error);
        if (!mesh) {
            Say(m_messages, m_path + ":" + std::to_string(source.line) + ": error: " + error);
            return Result::InvalidData;
        }
        MeshData data{MeshDataType::Mesh, std::move(mesh)};
        const Result result =
            m_allocator.CreateMeshContainer(source.name.empty() ? nullptr : source.name.c_str(), data,
                                            source.materials.data(), static_cast<uint32_t>(source.materials.size()),
                                            geometry.MakeSkin(source), out);
        if (!Succeeded(result))
            Say(m_messages, m_path + ":" + std::to_string(source.line) + ": error: the allocator refused the mesh");
        return result;
    }

    // Held by reference, so the path has to outlive the builder; LoadMeshHierarchyFromX keeps both
    // within one call.
    const std::string& m_path;
    Device* m_device;
    AllocateHierarchy& m_allocator;
    std::string* m_messages;
};

// Visits a frame, its children, then its siblings, the same order as FrameFind, so a repeated name
// leads both to the same frame. The set is shared through the recursion to make the first one win
// across the whole tree.
void RegisterOutputs(Frame* frame, AnimationController& controller, std::set<std::string>& seen)
{
    for (; frame != nullptr; frame = frame->sibling) {
        if (!frame->name.empty() && seen.insert(frame->name).second)
            controller.RegisterAnimationOutput(frame->name, &frame->transformationMatrix);
        RegisterOutputs(frame->firstChild, controller, seen);
    }
}

// Counts a frame, its siblings and everything below them: a root with two children and one sibling
// gives 4. Unnamed and repeated names count too, so the result is never below the number of
// outputs RegisterOutputs registers.
uint32_t CountFrames(const Frame* frame)
{
    uint32_t count = 0;
    for (; frame != nullptr; frame = frame->sibling)
        count += 1 + CountFrames(frame->firstChild);
    return count;
}

std::unique_ptr<AnimationController> MakeController(const XFileDocument& document, Frame* root)
{
    if (document.animationSets.empty())
        return nullptr;
    auto controller = std::make_unique<AnimationController>(CountFrames(root),
                                                            static_cast<uint32_t>(document.animationSets.size()),
                                                            kTemplateTracks, kTemplateEvents);
    std::set<std::string> seen;
    RegisterOutputs(root, *controller, seen);
    for (const XAnimationSet& set : document.animationSets)
        controller->RegisterAnimationSet(std::make_shared<AnimationSet>(set, document.ticksPerSecond));
    // Track 0 starts with the first set, so the controller has something assigned before the
    // caller chooses; the check covers the case where no set was registered.
    if (controller->NumAnimationSets() > 0)
        controller->SetTrackAnimationSet(0, controller->GetAnimationSet(0));
    return controller;
}

}  // namespace

Result LoadMeshFromX(const std::string& path, Device* device, std::vector<XMaterial>* materials,
                     std::unique_ptr<Mesh>* out, std::string* messages)
{
    if (out == nullptr)
        return Result::InvalidCall;
    Result result = Result::Ok;
    auto document = ReadDocument(path, messages, result);
    if (!document)
        return result;
    XMeshGeometry all;
    std::vector<XMaterial> fileMaterials;
    for (const XFrame& frame : document->frames)
        GatherStatic(frame, math::Matrix4(), all, fileMaterials);
    // Tested after gathering, so a file whose frames hold only faceless meshes is refused as well.
    if (all.indices.empty()) {
        Say(messages, path + ": error: the file holds no mesh with faces");
        return Result::InvalidData;
    }
    std::string error;
    std::unique_ptr<Mesh> mesh = all.MakeMesh(device, !all.texCoords.empty(), &error);
    if (!mesh) {
        Say(messages, path + ": error: " + error);
        return Result::InvalidData;
    }
    // Both outputs are written only once the mesh exists, so the caller's materials and mesh are
    // unchanged after a failure.
    if (materials != nullptr)
        *materials = std::move(fileMaterials);
    *out = std::move(mesh);
    return Result::Ok;
}

Result LoadMeshHierarchyFromX(const std::string& path, Device* device, AllocateHierarchy& allocator, Frame** root,
                              std::unique_ptr<AnimationController>* controller, std::string* messages)
{
    if (root == nullptr)
        return Result::InvalidCall;
    *root = nullptr;
    Result result = Result::Ok;
    auto document = ReadDocument(path, messages, result);
    if (!document)
        return result;
    if (document->frames.empty()) {
        Say(messages, path + ": error: the file holds no frame");
        return Result::InvalidData;
    }
    // The top frames are chained through sibling, so one root pointer reaches them all.
    HierarchyBuilder builder(path, device, allocator, messages);
    Frame** next = root;
    for (const XFrame& frame : document->frames) {
        result = builder.Build(frame, next);
        if (!Succeeded(result)) {
            // Releases the top frames finished earlier as well as the partial one, then clears
            // root so the caller keeps no dangling pointer.
            FrameDestroy(*root, allocator);
            *root = nullptr;
            return result;
        }
        next = &(*next)->sibling;
    }
    if (controller != nullptr)
        *controller = MakeController(*document, *root);
    return Result::Ok;
}

// An empty name is compared like any other and finds the first frame whose name is empty.
Frame* FrameFind(Frame* root, const std::string& name)
{
    for (Frame* frame = root; frame != nullptr; frame = frame->sibling) {
        if (frame->name == name)
            return frame;
        if (Frame* found = FrameFind(frame->firstChild, name))
            return found;
    }
    return nullptr;
}

// Recursion goes down through children while a loop handles siblings, so a long row of siblings
// adds no stack depth. A null root does nothing.
void FrameDestroy(Frame* root, AllocateHierarchy& allocator)
{
    while (root != nullptr) {
        // The sibling link, like the container's next below, is read before its owner is
        // destroyed, because the allocator may free that memory.
        Frame* sibling = root->sibling;
        FrameDestroy(root->firstChild, allocator);
        for (MeshContainer* container = root->meshContainer; container != nullptr;) {
            MeshContainer* next = container->next;
            allocator.DestroyMeshContainer(container);
            container = next;
        }
        allocator.DestroyFrame(root);
        root = sibling;
    }
}

}  // namespace gfx
}  // namespace platform
