#pragma once
// Loads .x files: as one mesh (every mesh of the file moved by its frame's combined matrix, the materials of all
// of them in file order), or as a frame hierarchy built through an allocator with the animation controller of
// the file's animation sets. Messages name the file (and the line, for what the parser refuses).
#include "platform/gfx/AllocateHierarchy.h"
#include "platform/gfx/AnimationController.h"
#include "platform/gfx/Mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace gfx {

// device may be null (the mesh is then never drawn). InvalidData for a file without a mesh or one the parser
// refuses; NotFound for a file that cannot be read.
Result LoadMeshFromX(const std::string& path, Device* device, std::vector<XMaterial>* materials,
                     std::unique_ptr<Mesh>* out, std::string* messages);

// The top frames of the file become root and its siblings. controller is left null when the file holds no
// animation set; otherwise its outputs are the named frames' transformation matrices (the first frame of each
// name). On failure nothing is left allocated.
Result LoadMeshHierarchyFromX(const std::string& path, Device* device, AllocateHierarchy& allocator, Frame** root,
                              std::unique_ptr<AnimationController>* controller, std::string* messages);

// The first frame of that exact name, depth first (a frame, then its children, then its siblings); null if none.
Frame* FrameFind(Frame* root, const std::string& name);
// Destroys the frames and their containers through the allocator.
void FrameDestroy(Frame* root, AllocateHierarchy& allocator);

}  // namespace gfx
}  // namespace platform
