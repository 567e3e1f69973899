#pragma once
// A generated model as it is written to a .x file: its surface, and for skinned models the skeleton and the
// animation clips in the order the game plays them by index.
#include "AnimationClip.h"
#include "ModelBuilder.h"
#include "Skeleton.h"

#include <string>
#include <vector>

namespace meshgen {

struct Model {
    std::string fileName;
    ModelBuilder surface;
    Skeleton skeleton;  // empty for a static mesh
    std::vector<AnimationClip> clips;

    bool Skinned() const { return !skeleton.Empty(); }
};

}  // namespace meshgen
