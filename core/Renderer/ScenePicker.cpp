/*
 * Finds the pickable nodes a ray meets, the point where a ray meets the ground, and the pickable
 * nodes a screen rectangle selects. Rays are tested against the nodes' bounds, or against the
 * triangles that the terrain's tree query returns. For a rectangle, capsules are projected to
 * pixels and need only overlap it, while spheres must lie wholly between four planes laid through
 * its edges. No results are kept here between calls, but PickGround refills the terrain's own
 * query object.
 */
#include "core/Renderer/ScenePicker.h"

#include "core/Math/Camera.h"
#include "core/Math/FrustumPlanes.h"
#include "core/Math/Intersection.h"
#include "core/Renderer/Node.h"
#include "core/Renderer/Renderer.h"
#include "core/Renderer/Terrain.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"

#include <algorithm>
#include <utility>

namespace tessel {

namespace {

// Squared distances order hits just as true ones do (3 and 4 compare as 9 and 16) and need no
// square root.
struct Hit {
    float distanceSquared;
    int id;
};

// The view and projection the screen shows: the renderer's when the program has one, else the camera's.
void ScreenMatrices(math::Camera& camera, math::Matrix4& projection, math::Matrix4& view)
{
    // Exists is asked before Instance, so picking also works in a program that has no resource
    // manager.
    const Renderer* renderer =
        Singleton<ResourceManager>::Exists() ? Singleton<ResourceManager>::Instance().GetRenderer() : nullptr;
    if (renderer != nullptr) {
        projection = renderer->GetProjection();
        view = renderer->GetView();
    } else {
        projection = camera.GetProjection();
        view = camera.GetViewMatrix();
    }
}

// The second value is the plane's distance from the origin along the unit normal, which is why the
// direction is normalised first: direction (0, 2, 0) through the point (5, 3, 2) gives the normal
// (0, 1, 0) and the distance 3.
math::Plane PlaneThrough(const math::Vector3& direction, const math::Vector3& point)
{
    const math::Vector3 normal = math::Vector3Normalize(direction);
    return math::Plane(normal, math::Vector3DotProduct(normal, point));
}

}  // namespace

bool ScenePicker::HitNode(Node& node, const math::Ray& ray, math::Vector3& point)
{
    const math::Vector3& position = node.GetPosition();
    if (const math::Capsule* capsule = node.bounds.Get<math::Capsule>()) {
        // Capsules are tested in the node's frame, moved by its position only.
        if (!math::IntersectRayCapsule(ray.origin - position, ray.direction, *capsule, point))
            return false;
        // The hit is relative to the node until its position is added; PickNodes compares
        // distances in world coordinates.
        point += position;
        return true;
    }
    math::Transform& transform = node.GetTransform();
    if (const math::Sphere* sphere = node.bounds.Get<math::Sphere>()) {
        // The centre takes the whole world matrix, but the radius only the x scale: radius 2 at x
        // scale 1.5 becomes 3.
        const math::Sphere placed(math::Vector3TransformCoord(sphere->center, transform.GetWorldMatrix()),
                                  sphere->radius * transform.GetScale().x);
        return math::IntersectRaySphere(ray.origin, ray.direction, placed, point);
    }
    // A plane is used as it stands, without the node's transform.
    if (const math::Plane* plane = node.bounds.Get<math::Plane>())
        return math::IntersectRayPlane(ray.origin, ray.direction, *plane, point);
    if (const math::Triangle* triangle = node.bounds.Get<math::Triangle>()) {
        const math::Matrix4& world = transform.GetWorldMatrix();
        const math::Triangle placed(math::Vector3TransformCoord(triangle->a, world),
                                    math::Vector3TransformCoord(triangle->b, world),
                                    math::Vector3TransformCoord(triangle->c, world));
        return math::IntersectRayTriangle(ray.origin, ray.direction, placed, point);
    }
    // A node whose bounds are none of these four shapes is never hit.
    return false;
}

std::vector<int> ScenePicker::PickNodes(const std::vector<Node*>& nodes, const math::Ray& ray,
                                        const math::Vector3& from)
{
    std::vector<Hit> hits;
    for (Node* node : nodes) {
        math::Vector3 point;
        if (node->pickable && HitNode(*node, ray, point))
            hits.push_back({math::Vector3DistanceSquared(from, point), node->id});
    }
    // The stable sort leaves nodes at equal distance in list order, so the same pick gives the
    // same answer.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit& l, const Hit& r) { return l.distanceSquared < r.distanceSquared; });
    std::vector<int> ids;
    ids.reserve(hits.size());
    for (const Hit& hit : hits)
        ids.push_back(hit.id);
    return ids;
}

bool ScenePicker::PickGround(Terrain* terrain, const math::Ray& ray, const math::Vector3& from, math::Vector3& out)
{
    if (terrain == nullptr || terrain->GetTreeRoot() == nullptr)
        return false;
    math::TriangleTree& query = terrain->GetTreeQuery();
    // The query object belongs to the terrain and is used again for each pick, so the old results
    // go before the new ray is set.
    query.ClearResults();
    query.SetRay(ray);
    query.Query(terrain->GetTreeRoot(), math::TriangleTree::QUERY_RAY);
    bool found = false;
    float nearest = 0.0f;
    // The tree's triangles are only candidates: each is intersected again for its exact hit point,
    // and the one nearest to the given position wins, which need not be the one nearest to the
    // ray's origin.
    for (const math::Triangle& triangle : query.GetResults()) {
        math::Vector3 hit;
        if (!math::IntersectRayTriangle(ray.origin, ray.direction, triangle, hit))
            continue;
        const float distanceSquared = math::Vector3DistanceSquared(from, hit);
        // The flag lets the first hit in whatever its distance; without it the starting value 0
        // would reject every hit. With no hit, out keeps its old value.
        if (!found || distanceSquared < nearest) {
            nearest = distanceSquared;
            out = hit;
            found = true;
        }
    }
    return found;
}

bool ScenePicker::CapsuleTouchesRect(const Node& node, const math::Vector3& rectMin, const math::Vector3& rectMax,
                                     const math::Viewport& viewport, const math::Matrix4& projection,
                                     const math::Matrix4& view)
{
    // The bounds must be a capsule, as the pointer is used untested; SelectInRect checks the kind
    // first.
    const math::Capsule& capsule = *node.bounds.Get<math::Capsule>();
    const math::Vector3 p0 = capsule.p0 + node.GetPosition(), p1 = capsule.p1 + node.GetPosition();
    const float radius = capsule.radius * node.GetTransform().GetScale().x;
    // The ends are already in world coordinates, so the projection gets an identity world matrix.
    const math::Matrix4 identity;
    const math::Vector3 s0 = math::Vector3Project(p0, viewport, projection, view, identity);
    const math::Vector3 s1 = math::Vector3Project(p1, viewport, projection, view, identity);
    const float length = math::DistBetweenVecs(p0, p1);
    // The radius is scaled by the pixels per world unit along the axis: ends 2 apart that land 100
    // pixels apart turn a radius of 0.5 into 25 pixels. Ends that coincide give no such ratio, and
    // the radius is then taken unchanged to avoid dividing by zero.
    const float screenRadius = length == 0.0f ? radius : radius * math::DistBetweenVecs(s0, s1) / length;
    const float left = std::min(s0.x, s1.x) - screenRadius, right = std::max(s0.x, s1.x) + screenRadius;
    const float top = std::min(s0.y, s1.y) - screenRadius, bottom = std::max(s0.y, s1.y) + screenRadius;
    // This compares the upright box around the projected capsule, edges included: a box from x 200
    // to 240 still touches a rectangle that ends at 200. The minimum corner must not exceed the
    // maximum one.
    return right >= rectMin.x && left <= rectMax.x && bottom >= rectMin.y && top <= rectMax.y;
}

void ScenePicker::RectPlanes(const math::Vector3& rectMin, const math::Vector3& rectMax, math::Camera& camera,
                             const math::Viewport& viewport, math::Plane planes[4])
{
    // Screen y grows downwards: a is the top-left corner, b the bottom-right, c the bottom-left, d the top-right.
    const math::Ray a = camera.GetPickRay(viewport, math::Vector3(rectMin.x, rectMin.y, 1.0f));
    const math::Ray b = camera.GetPickRay(viewport, math::Vector3(rectMax.x, rectMax.y, 1.0f));
    const math::Ray c = camera.GetPickRay(viewport, math::Vector3(rectMin.x, rectMax.y, 1.0f));
    const math::Ray d = camera.GetPickRay(viewport, math::Vector3(rectMax.x, rectMin.y, 1.0f));
    const math::Vector3 right = camera.GetRight(), up = camera.GetUp();
    // The planes are left, right, bottom and top. Each holds a corner ray's direction and the
    // camera's up or right vector, and the operand order turns its normal outwards: looking along
    // (0, 0, -1) with up (0, 1, 0), the first product is (-1, 0, 0), facing left. Swapping
    // operands would flip the normal and break SphereInsidePlanes. There is no near or far plane.
    planes[0] = PlaneThrough(math::Vector3Cross(a.direction, -up), a.origin);
    planes[1] = PlaneThrough(math::Vector3Cross(-up, d.direction), d.origin);
    planes[2] = PlaneThrough(math::Vector3Cross(-right, b.direction), c.origin);
    planes[3] = PlaneThrough(math::Vector3Cross(right, d.direction), a.origin);
}

bool ScenePicker::SphereInsidePlanes(Node& node, const math::Plane planes[4])
{
    const math::Sphere& sphere = *node.bounds.Get<math::Sphere>();
    math::Transform& transform = node.GetTransform();
    const math::Sphere placed(math::Vector3TransformCoord(sphere.center, transform.GetWorldMatrix()),
                              sphere.radius * transform.GetScale().x);
    // The normals face out of the volume, so "wholly behind" each plane means wholly inside.
    for (int i = 0; i < 4; ++i) {
        // A sphere of radius 2 passes with its centre 5 behind the plane and fails with it 1
        // behind, since it then crosses the edge.
        if (!math::SphereOutsidePlane(placed, planes[i]))
            return false;
    }
    return true;
}

std::vector<int> ScenePicker::SelectInRect(const std::vector<Node*>& nodes, const math::Vector3& rectMin,
                                           const math::Vector3& rectMax, math::Camera& camera,
                                           const math::Viewport& viewport)
{
    math::Matrix4 projection, view;
    ScreenMatrices(camera, projection, view);
    math::Plane planes[4];
    // The planes depend only on the rectangle, camera and viewport, so they are built once for all
    // nodes.
    RectPlanes(rectMin, rectMax, camera, viewport, planes);
    std::vector<int> ids;
    for (Node* node : nodes) {
        if (!node->pickable)
            continue;
        const int kind = node->GetBoundsKind();
        // The kind is tested before each helper runs, which keeps their untested bounds pointers
        // valid. Nodes with other bounds are never selected, and the ids come out in list order.
        if ((kind == NodeBounds::kCapsule && CapsuleTouchesRect(*node, rectMin, rectMax, viewport, projection, view)) ||
            (kind == NodeBounds::kSphere && SphereInsidePlanes(*node, planes)))
            ids.push_back(node->id);
    }
    return ids;
}

}  // namespace tessel
