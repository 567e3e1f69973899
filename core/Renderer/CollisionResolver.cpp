#include "core/Renderer/CollisionResolver.h"

#include "core/Math/Intersection.h"
#include "core/Math/Matrix4.h"
#include "core/Renderer/Node.h"
#include "core/Renderer/OccupancyGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessel {

namespace {

// Capsules and sphere centres of colliding nodes follow the node's position only (no rotation or scale but
// the radius's).
math::Capsule PlacedCapsule(const Node& node, const math::Capsule& capsule)
{
    const math::Vector3& position = node.GetPosition();
    return math::Capsule(capsule.p0 + position, capsule.p1 + position,
                         capsule.radius * node.GetTransform().GetScale().x);
}

math::Sphere PlacedSphere(const Node& node, const math::Sphere& sphere)
{
    return math::Sphere(sphere.center + node.GetPosition(), sphere.radius * node.GetTransform().GetScale().x);
}

// Triangles, rectangles and the sphere a rectangle meets go through the node's whole world matrix.
math::Triangle WorldTriangle(Node& node, const math::Triangle& triangle)
{
    const math::Matrix4& world = node.GetTransform().GetWorldMatrix();
    return math::Triangle(math::Vector3TransformCoord(triangle.a, world), math::Vector3TransformCoord(triangle.b, world),
                          math::Vector3TransformCoord(triangle.c, world));
}

math::Sphere WorldSphere(Node& node, const math::Sphere& sphere)
{
    return math::Sphere(math::Vector3TransformCoord(sphere.center, node.GetTransform().GetWorldMatrix()),
                        sphere.radius * node.GetTransform().GetScale().x);
}

math::OrientedRect WorldRect(Node& node, const math::OrientedRect& rect)
{
    math::OrientedRect placed = rect;
    placed.center = math::Vector3TransformCoord(rect.center, node.GetTransform().GetWorldMatrix());
    placed.radius = rect.radius * node.GetTransform().GetScale().z;
    return placed;
}

// Capsules whose bounding spheres stay apart cannot touch. Most candidates in the cells around a node are that
// far, and this spares them the search for the closest points of the two axes.
bool MayTouch(const math::Capsule& a, const math::Capsule& b)
{
    const float reachA = 0.5f * math::DistBetweenVecs(a.p0, a.p1) + a.radius;
    const float reachB = 0.5f * math::DistBetweenVecs(b.p0, b.p1) + b.radius;
    const float reach = reachA + reachB;
    return math::Vector3DistanceSquared((a.p0 + a.p1) * 0.5f, (b.p0 + b.p1) * 0.5f) <= reach * reach;
}

// Where a capsule stands on the ground and how far it reaches at the most: its centre's x and z and a
// bound on the reach MayTouch gives it, found without a square root (half the axis's length measured
// along x, y and z, no shorter than the axis itself, and the radius's size).
struct GroundReach {
    float x, z, reach;
};

GroundReach ReachOf(const Node& node, const math::Capsule& capsule)
{
    const math::Vector3& position = node.GetPosition();
    const math::Vector3 axis = capsule.p1 - capsule.p0;
    return {0.5f * (capsule.p0.x + capsule.p1.x) + position.x, 0.5f * (capsule.p0.z + capsule.p1.z) + position.z,
            0.5f * (std::fabs(axis.x) + std::fabs(axis.y) + std::fabs(axis.z)) +
                std::fabs(capsule.radius * node.GetTransform().GetScale().x)};
}

// Capsules whose centres stand farther apart along x or z than both reaches together fail MayTouch;
// this tells most of them from the rest at a fraction of its cost. The bound is widened well past any
// rounding, so whatever it lets through MayTouch decides as before.
bool FarApartOnTheGround(const GroundReach& a, const GroundReach& b)
{
    const float reach = (a.reach + b.reach) * 1.001f + 0.01f;
    return std::fabs(a.x - b.x) > reach || std::fabs(a.z - b.z) > reach;
}

// How far from its position any filed capsule reaches on the ground at the most: its centre's
// offset and its reach bound. Infinite when some capsule's size is not a number, so that nothing is
// passed over by it. Shapes and scales stay as they are through the pass; only positions move.
float FarthestReach(const OccupancyGrid& grid)
{
    float farthest = 0.0f;
    grid.ForEachNode([&farthest](const Node* node) {
        if (const math::Capsule* capsule = node->bounds.Get<math::Capsule>()) {
            const GroundReach reach = ReachOf(*node, *capsule);
            const float offset = std::max(std::fabs(0.5f * (capsule->p0.x + capsule->p1.x)),
                                          std::fabs(0.5f * (capsule->p0.z + capsule->p1.z)));
            const float total = reach.reach + offset;
            if (!(total <= farthest))
                farthest = std::isnan(total) ? std::numeric_limits<float>::infinity() : total;
        }
    });
    return farthest;
}

}  // namespace

void CollisionResolver::Resolve(const std::vector<Node*>& collidable, const OccupancyGrid* grid)
{
    if (grid == nullptr)
        return;
    std::vector<Node*> cells;
    const float farthest = FarthestReach(*grid);
    for (Node* a : collidable) {
        const int kind = a->GetBoundsKind();
        if (kind != NodeBounds::kCapsule && kind != NodeBounds::kRect)
            continue;
        grid->GetNeighbourCells(a, cells);
        if (!cells.empty())
            ResolveNode(*a, cells, farthest);
    }
}

void CollisionResolver::ResolveNode(Node& a, const std::vector<Node*>& cells, float farthest)
{
    // Capsule pairs far apart on the ground are passed over before the exact tests: first by the
    // other's position against the farthest any capsule reaches, then by its own reach.
    const math::Capsule* capsule = a.bounds.Get<math::Capsule>();
    GroundReach reachA = capsule != nullptr ? ReachOf(a, *capsule) : GroundReach();
    float beyond = (reachA.reach + farthest) * 1.001f + 0.02f;
    for (Node* head : cells) {
        for (Node* b = head; b != nullptr; b = b->nextInCell) {
            // Nodes sharing an id belong to one object, which never pushes itself.
            if (!b->collidable || b == &a || b->id == a.id)
                continue;
            const math::Capsule* other = capsule != nullptr ? b->bounds.Get<math::Capsule>() : nullptr;
            if (other != nullptr) {
                const math::Vector3& position = b->GetPosition();
                if (std::fabs(reachA.x - position.x) > beyond || std::fabs(reachA.z - position.z) > beyond)
                    continue;
                if (FarApartOnTheGround(reachA, ReachOf(*b, *other)))
                    continue;
            }
            Collide(a, *b);
            if (capsule != nullptr) {
                reachA = ReachOf(a, *capsule);  // a may have been pushed
                beyond = (reachA.reach + farthest) * 1.001f + 0.02f;
            }
        }
    }
}

void CollisionResolver::Collide(Node& a, Node& b)
{
    math::Vector3 normal, contact;
    float depth = 0.0f;
    bool touching = false;
    bool shared = false;  // both nodes move by weight, or only a
    if (const math::Capsule* capsule = a.bounds.Get<math::Capsule>()) {
        const math::Capsule placed = PlacedCapsule(a, *capsule);
        if (const math::Capsule* other = b.bounds.Get<math::Capsule>()) {
            const math::Capsule placedB = PlacedCapsule(b, *other);
            touching = MayTouch(placed, placedB) && math::IntersectCapsuleCapsule(placed, placedB, normal, depth);
            shared = true;
        } else if (const math::Sphere* sphere = b.bounds.Get<math::Sphere>()) {
            touching = math::IntersectSphereCapsule(placed, PlacedSphere(b, *sphere), normal, depth);
            shared = true;
        } else if (const math::Triangle* triangle = b.bounds.Get<math::Triangle>()) {
            touching = math::IntersectCapsuleTriangle(placed, WorldTriangle(b, *triangle), normal, depth, contact);
        }
    } else if (const math::OrientedRect* rect = a.bounds.Get<math::OrientedRect>()) {
        if (const math::Sphere* sphere = b.bounds.Get<math::Sphere>())
            touching = math::IntersectSphereRect(WorldRect(a, *rect), WorldSphere(b, *sphere), normal, depth, contact);
    }
    if (!touching)
        return;
    // The normal points from b towards a.
    const math::Vector3 push = normal * depth;
    if (!shared || a.weight < b.weight) {
        Move(a, push);
    } else if (a.weight > b.weight) {
        Move(b, -push);
    } else {
        Move(a, push * 0.5f);
        Move(b, push * -0.5f);
    }
    a.OnCollision(b.id);
    b.OnCollision(a.id);
}

void CollisionResolver::Move(Node& node, const math::Vector3& offset)
{
    node.SetPosition(node.GetPosition() + offset);
}

}  // namespace tessel
