#pragma once
// One node of a frame hierarchy read from a .x file: a name, the local transformation matrix relative to the
// parent (what animation controllers write), the meshes the frame carries, and the links to the first child and
// the next sibling. Allocators derive their own frames to keep more per frame; the loader builds and destroys
// frames only through an AllocateHierarchy.
#include "core/Math/Matrix4.h"

#include <string>

namespace platform {
namespace gfx {

struct MeshContainer;

struct Frame {
    virtual ~Frame() = default;

    std::string name;
    math::Matrix4 transformationMatrix;
    MeshContainer* meshContainer = nullptr;
    Frame* sibling = nullptr;
    Frame* firstChild = nullptr;
};

}  // namespace gfx
}  // namespace platform
