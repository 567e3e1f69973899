/*
 * Splits a list of triangles top-down into a binary tree with a bounding sphere at every node.
 * Build owns its copy of the list, and BuildRange reorders that copy in place, so each recursion
 * works on a contiguous part of one array and triangles are copied out at the leaves alone.
 */
#include "TriangleTreeBuilder.h"

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <limits>

namespace math {

namespace {
Vector3 Centroid(const Triangle& t) { return (t.a + t.b + t.c) * (1.0f / 3.0f); }

float Component(const Vector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

void Grow(Vector3& min, Vector3& max, const Vector3& p)
{
    min = Vector3(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
    max = Vector3(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
}

int LongestCentroidAxis(const Triangle* first, std::size_t count)
{
    // The box starts inside out, so the first centroid sets both of its ends. Ties go to x before
    // y and to y before z.
    const float big = std::numeric_limits<float>::max();
    Vector3 min(big, big, big), max(-big, -big, -big);
    for (std::size_t i = 0; i < count; ++i)
        Grow(min, max, Centroid(first[i]));
    const Vector3 extent = max - min;
    if (extent.x >= extent.y && extent.x >= extent.z)
        return 0;
    return extent.y >= extent.z ? 1 : 2;
}
} // namespace

Sphere TriangleTreeBuilder::BoundingSphere(const Triangle* first, std::size_t count)
{
    if (count == 0)
        return Sphere();
    Vector3 min = first[0].a, max = first[0].a;
    for (std::size_t i = 0; i < count; ++i)
        for (const Vector3* corner : {&first[i].a, &first[i].b, &first[i].c})
            Grow(min, max, *corner);
    // The box centre need not give the smallest possible sphere. Corners (0,0,0), (2,0,0) and
    // (0,2,0) give centre (1,1,0) and a radius of about 1.414.
    const Vector3 center = (min + max) * 0.5f;
    float radiusSquared = 0.0f;
    for (std::size_t i = 0; i < count; ++i)
        for (const Vector3* corner : {&first[i].a, &first[i].b, &first[i].c})
            radiusSquared = std::max(radiusSquared, Vector3DistanceSquared(center, *corner));
    // One float step of slack so rounding never leaves a corner just outside its own node.
    return Sphere(center, std::nextafter(std::sqrt(radiusSquared), std::numeric_limits<float>::max()));
}

std::unique_ptr<TriangleTreeNode> TriangleTreeBuilder::Build(std::vector<Triangle> triangles) const
{
    if (triangles.empty())
        return nullptr;
    return BuildRange(triangles.data(), triangles.size());
}

std::unique_ptr<TriangleTreeNode> TriangleTreeBuilder::BuildRange(Triangle* first, std::size_t count) const
{
    auto node = std::make_unique<TriangleTreeNode>();
    // Measured from the corners themselves and not from the child spheres, so a child's sphere may
    // stick out of its parent's although its triangles do not.
    node->bounds = BoundingSphere(first, count);
    if (count <= maxPerLeaf_) {
        node->triangles.assign(first, first + count);
        return node;
    }
    const int axis = LongestCentroidAxis(first, count);
    // Splitting by count guarantees progress even when all centroids coincide: maxPerLeaf_ is at
    // least 1, so count is at least 2 here and neither half is empty. With a limit of 16, 17
    // triangles become leaves of 8 and 9.
    const std::size_t half = count / 2;
    // A full sort is not needed, since it is enough that no centroid in the first half lies beyond
    // one in the second. NaN coordinates would break the ordering this relies on.
    std::nth_element(first, first + half, first + count, [axis](const Triangle& l, const Triangle& r) {
        return Component(Centroid(l), axis) < Component(Centroid(r), axis);
    });
    node->left = BuildRange(first, half);
    node->right = BuildRange(first + half, count - half);
    return node;
}

} // namespace math
