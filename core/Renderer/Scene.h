#pragma once
// The flat set of nodes in the world. Owners add and remove their nodes; the scene keeps bare
// pointers, so a node must be removed before it is destroyed.
// This form keeps the lists and counts the per-frame passes; terrain clamping and the collision
// response come with the terrain and the collision tests.
#include <vector>

namespace tessel {

class Atmosphere;
class Node;
class OccupancyGrid;

class Scene {
public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void AddNode(Node* node);
    // False when the node is not listed.
    bool RemoveNode(Node* node);
    bool Contains(const Node* node) const;

    // Keeps a clamped node on the terrain; false without a terrain.
    bool ClampNode(Node* node);
    void ClampAllNodes();
    // Keeps colliding nodes apart, taking candidates from the occupancy grid.
    void ResolveCollisions();

    void SetOccupancyGrid(OccupancyGrid* grid) { m_grid = grid; }
    OccupancyGrid* GetOccupancyGrid() const { return m_grid; }
    void SetAtmosphere(Atmosphere* atmosphere) { m_atmosphere = atmosphere; }
    Atmosphere* GetAtmosphere() const { return m_atmosphere; }

    const std::vector<Node*>& GetNodes() const { return m_nodes; }
    const std::vector<Node*>& GetClampedNodes() const { return m_clamped; }
    int ClampPassCount() const { return m_clampPasses; }
    int CollisionPassCount() const { return m_collisionPasses; }

private:
    std::vector<Node*> m_nodes;
    std::vector<Node*> m_collidable;
    std::vector<Node*> m_clamped;
    bool m_dirty = true;
    OccupancyGrid* m_grid = nullptr;
    Atmosphere* m_atmosphere = nullptr;
    int m_clampPasses = 0;
    int m_collisionPasses = 0;
};

}  // namespace tessel
