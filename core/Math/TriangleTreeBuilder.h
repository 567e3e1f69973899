#pragma once

#include "Triangle.h"
#include "TriangleTreeNode.h"

#include <cstddef>
#include <memory>
#include <vector>

// Builds a triangle tree from a triangle soup: each inner node splits its triangles at the median of
// their centroids along the longest axis of the centroids' extent; leaves keep at most maxPerLeaf
// triangles; inner nodes keep none. Every node's sphere bounds all the corners below it.
namespace math {

class TriangleTreeBuilder {
public:
    explicit TriangleTreeBuilder(std::size_t maxPerLeaf = 16) : maxPerLeaf_(maxPerLeaf ? maxPerLeaf : 1) {}

    // Null for an empty list.
    std::unique_ptr<TriangleTreeNode> Build(std::vector<Triangle> triangles) const;

    // The sphere around the centre of the corners' box that reaches every corner.
    static Sphere BoundingSphere(const Triangle* first, std::size_t count);

private:
    std::unique_ptr<TriangleTreeNode> BuildRange(Triangle* first, std::size_t count) const;

    std::size_t maxPerLeaf_;
};

} // namespace math
