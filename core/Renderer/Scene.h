#pragma once
// The flat set of nodes in the world. Owners add and remove their nodes; the scene keeps bare
// pointers, so a node must be removed before it is destroyed.
// The scene sets clamped nodes onto its terrain, keeps colliding nodes apart and answers picks.
#include "core/Math/Ray.h"
#include "core/Math/Vector3.h"
#include "core/Math/Viewport.h"

#include <vector>

namespace math {
class Camera;
}

namespace tessel {

class Atmosphere;
class DecalRenderer;
class Node;
class OccupancyGrid;
class RenderNode;
class Terrain;
class TerrainNode;

class Scene {
public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void AddNode(Node* node);
    // False when the node is not listed.
    bool RemoveNode(Node* node);
    bool Contains(const Node* node) const;

    // Sets a node onto the terrain; false without a terrain, or where the node finds no ground.
    bool ClampNode(Node* node);
    void ClampAllNodes();
    // Keeps colliding nodes apart, taking candidates from the occupancy grid.
    void ResolveCollisions();

    // The ids of the pickable nodes the ray meets, nearest to `from` first.
    std::vector<int> PickNodes(const math::Ray& ray, const math::Vector3& from) const;
    // The ground point under the ray nearest to `from`; false without a terrain or a hit.
    bool PickGround(const math::Ray& ray, const math::Vector3& from, math::Vector3& out) const;
    // The ids, in list order, of the pickable nodes inside a screen rectangle (pixels, z 1.0).
    std::vector<int> SelectInRect(const math::Vector3& rectMin, const math::Vector3& rectMax, math::Camera* camera,
                                  const math::Viewport& viewport) const;

    // The level's ground node (not owned); null takes it away. A node brings the decal renderer that lays the
    // blob shadows on its terrain (acquired from the program's resource manager, given back with null).
    void SetTerrain(TerrainNode* node);
    TerrainNode* GetTerrainNode() const { return m_terrainNode; }
    // The decal renderer of the current terrain, or null.
    DecalRenderer* GetDecalRenderer() const { return m_decals; }
    // The terrain of the ground node, or null.
    Terrain* GetTerrain() const;

    void SetOccupancyGrid(OccupancyGrid* grid) { m_grid = grid; }
    OccupancyGrid* GetOccupancyGrid() const { return m_grid; }
    void SetAtmosphere(Atmosphere* atmosphere) { m_atmosphere = atmosphere; }
    Atmosphere* GetAtmosphere() const { return m_atmosphere; }

    // Sorts the renderable, visible nodes into the draw lists, in list order: screen sprites (kind 5) and
    // billboards (kind 6) always, every other node into the 3-D list unless its capsule or sphere lies wholly
    // outside the near, left, right or far plane of the camera (such a node's in-view flag is cleared, an
    // admitted one's set; nodes with other bounds keep theirs). Hands the scene's atmosphere to the effects of the
    // nodes that use it and have none yet. Without a camera nothing is culled away.
    void Cull(math::Camera* camera);
    // The draw lists of the last cull, valid until the end of that frame.
    const std::vector<RenderNode*>& GetRenderList() const { return m_renderList; }
    const std::vector<RenderNode*>& GetSpriteList() const { return m_spriteList; }
    const std::vector<RenderNode*>& GetBillboardList() const { return m_billboardList; }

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
    TerrainNode* m_terrainNode = nullptr;
    DecalRenderer* m_decals = nullptr;
    Atmosphere* m_atmosphere = nullptr;
    int m_clampPasses = 0;
    int m_collisionPasses = 0;
    std::vector<RenderNode*> m_renderList;
    std::vector<RenderNode*> m_spriteList;
    std::vector<RenderNode*> m_billboardList;
};

}  // namespace tessel
