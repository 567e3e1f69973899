#pragma once

#include "Sphere.h"
#include "Triangle.h"

#include <memory>
#include <vector>

// One node of a bounding-volume tree of triangles: its own triangles (inner nodes may hold some too), a
// sphere that bounds them and everything below, and up to two children. Children are owned, so a tree
// can hold no cycles.
namespace math {

class TriangleTreeNode {
public:
    std::vector<Triangle> triangles;
    Sphere bounds;
    std::unique_ptr<TriangleTreeNode> left;
    std::unique_ptr<TriangleTreeNode> right;
};

} // namespace math
