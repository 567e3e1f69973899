#pragma once
// The scene's answers to the mouse: which nodes a pick ray meets (nearest first), where it meets the
// ground, and which nodes a drag rectangle on the screen holds. Only pickable nodes take part; nodes
// without bounds or with rectangle bounds are never picked or selected.
#include "core/Math/Matrix4.h"
#include "core/Math/Plane.h"
#include "core/Math/Ray.h"
#include "core/Math/Vector3.h"
#include "core/Math/Viewport.h"

#include <vector>

namespace math {
class Camera;
}

namespace tessel {

class Node;
class Terrain;

class ScenePicker {
public:
    // The ids of the nodes the ray meets, ordered by the squared distance of each hit from `from`.
    static std::vector<int> PickNodes(const std::vector<Node*>& nodes, const math::Ray& ray, const math::Vector3& from);
    // The ground point nearest to `from` of those the ray meets; false (out not meaningful) without one.
    static bool PickGround(Terrain* terrain, const math::Ray& ray, const math::Vector3& from, math::Vector3& out);
    // The ids, in list order, of the nodes inside the screen rectangle rectMin..rectMax (pixels, z 1):
    // a capsule whose projected box touches the rectangle, a sphere wholly inside the volume it spans.
    static std::vector<int> SelectInRect(const std::vector<Node*>& nodes, const math::Vector3& rectMin,
                                         const math::Vector3& rectMax, math::Camera& camera,
                                         const math::Viewport& viewport);

private:
    // The point where the ray meets the node's bounds.
    static bool HitNode(Node& node, const math::Ray& ray, math::Vector3& point);
    static bool CapsuleTouchesRect(const Node& node, const math::Vector3& rectMin, const math::Vector3& rectMax,
                                   const math::Viewport& viewport, const math::Matrix4& projection,
                                   const math::Matrix4& view);
    // The left, right, bottom and top planes of the rectangle's volume, their normals facing out.
    static void RectPlanes(const math::Vector3& rectMin, const math::Vector3& rectMax, math::Camera& camera,
                           const math::Viewport& viewport, math::Plane planes[4]);
    static bool SphereInsidePlanes(Node& node, const math::Plane planes[4]);
};

}  // namespace tessel
