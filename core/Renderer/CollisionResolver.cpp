#include "core/Renderer/CollisionResolver.h"

#include "core/Math/Intersection.h"
#include "core/Math/Matrix4.h"
#include "core/Renderer/Node.h"
#include "core/Renderer/OccupancyGrid.h"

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

}  // namespace

void CollisionResolver::Resolve(const std::vector<Node*>& collidable, const OccupancyGrid* grid)
{
    if (grid == nullptr)
        return;
    for (Node* a : collidable) {
        const int kind = a->GetBoundsKind();
        if (kind != NodeBounds::kCapsule && kind != NodeBounds::kRect)
            continue;
        const std::vector<Node*> cells = grid->GetNeighbourCells(a);
        if (!cells.empty())
            ResolveNode(*a, cells);
    }
}

void CollisionResolver::ResolveNode(Node& a, const std::vector<Node*>& cells)
{
    for (Node* head : cells) {
        for (Node* b = head; b != nullptr; b = b->nextInCell) {
            // Nodes sharing an id belong to one object, which never pushes itself.
            if (b->collidable && b != &a && b->id != a.id)
                Collide(a, *b);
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
