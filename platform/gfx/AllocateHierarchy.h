#pragma once
// How a hierarchy loader makes and frees the frames and mesh containers of a file, so that the program decides
// what each keeps (its own frame type, which meshes it holds on to). Every operation answers a Result; a failure
// stops the load, and the loader destroys what it had made through the same allocator.
#include "platform/gfx/Frame.h"
#include "platform/gfx/MeshContainer.h"
#include "platform/gfx/Types.h"

#include <memory>

namespace platform {
namespace gfx {

class AllocateHierarchy {
public:
    virtual ~AllocateHierarchy() = default;

    // name is null when the file gives the frame none.
    virtual Result CreateFrame(const char* name, Frame** out) = 0;
    // name is null when the file gives the mesh none; skin is null for a mesh no bone moves.
    virtual Result CreateMeshContainer(const char* name, const MeshData& data, const XMaterial* materials,
                                       uint32_t materialCount, std::shared_ptr<SkinInfo> skin,
                                       MeshContainer** out) = 0;
    virtual Result DestroyFrame(Frame* frame) = 0;
    virtual Result DestroyMeshContainer(MeshContainer* container) = 0;
};

}  // namespace gfx
}  // namespace platform
