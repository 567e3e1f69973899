#pragma once
// The ground as the collision tests see it: a tree of triangles that moving effects are tested against and
// that blob shadows are cut from. A level's terrain is one; tests make a flat one.
#include "core/Math/TriangleTreeNode.h"

namespace tessel {

class CollisionGround {
public:
    virtual ~CollisionGround() = default;
    // The root of the ground's triangle tree; null while there are no triangles.
    virtual const math::TriangleTreeNode* GetTriangleTree() const = 0;
};

}  // namespace tessel
