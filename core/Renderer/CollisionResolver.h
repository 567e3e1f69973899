#pragma once
// Pushes colliding scene nodes apart, once per frame. Each collidable node with capsule or rectangle
// bounds is tested against the collidable nodes filed in the 3 x 3 occupancy-grid cells around it:
// capsules against capsules and spheres (the lighter node yields the whole depth, equal weights share it),
// capsules against triangles and rectangles against spheres (the tested node yields, the other is static
// geometry). Positions change at once, so later tests in the pass see them; both nodes hear of the contact.
#include <vector>

namespace math {
class Vector3;
}

namespace tessel {

class Node;
class OccupancyGrid;

class CollisionResolver {
public:
    // The grid must have been refiled this frame. A node outside the grid has no candidates and is
    // passed over; the nodes after it are still resolved.
    static void Resolve(const std::vector<Node*>& collidable, const OccupancyGrid* grid);

private:
    // farthest: how far from its position any filed capsule may reach on the ground, at the most.
    static void ResolveNode(Node& a, const std::vector<Node*>& cells, float farthest);
    static void Collide(Node& a, Node& b);
    static void Move(Node& node, const math::Vector3& offset);
};

}  // namespace tessel
