#include "TriangleTree.h"

#include "ClosestPoints.h"
#include "Intersection.h"

namespace math {

namespace {
bool SpheresTouch(const Sphere& a, const Sphere& b)
{
    const float reach = a.radius + b.radius;
    return Vector3DistanceSquared(a.center, b.center) <= reach * reach;
}

// The node sphere reaches the capsule. Unlike IntersectSphereCapsule this also holds when the node's centre
// lies exactly on the capsule axis, where that test finds no normal and says no: the closest node of all
// must not be skipped with its whole subtree.
bool CapsuleTouches(const Capsule& capsule, const Sphere& bounds)
{
    float t;
    Vector3 onAxis;
    const float squared = ClosestPointOnSegment(bounds.center, capsule.p0, capsule.p1, t, onAxis);
    const float reach = bounds.radius + capsule.radius;
    return squared <= reach * reach;
}
} // namespace

bool TriangleTree::Passes(const Sphere& bounds, int mode) const
{
    Vector3 ignored;
    switch (mode) {
    case QUERY_CAPSULE:
        return CapsuleTouches(capsule_, bounds);
    case QUERY_RAY:
        return IntersectRaySphere(ray_.origin, ray_.direction, bounds, ignored);
    case QUERY_SPHERE:
        return SpheresTouch(bounds, sphere_);
    default:
        return true;
    }
}

void TriangleTree::Query(const TriangleTreeNode* node, int mode)
{
    if (!node || mode < QUERY_CAPSULE || mode > QUERY_ALL)
        return;
    pending_.clear();
    pending_.push_back(node);
    while (!pending_.empty()) {
        const TriangleTreeNode* current = pending_.back();
        pending_.pop_back();
        if (!Passes(current->bounds, mode))
            continue;
        results_.insert(results_.end(), current->triangles.begin(), current->triangles.end());
        // Right first, so the left subtree comes off the stack first.
        if (current->right)
            pending_.push_back(current->right.get());
        if (current->left)
            pending_.push_back(current->left.get());
    }
}

} // namespace math
