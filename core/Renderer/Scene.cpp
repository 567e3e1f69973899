/*
 * Keeps the flat node list and two lists derived from it, the collidable and the clamped nodes,
 * and hands the work on them to the terrain, the collision resolver and the picker. Adding or
 * removing a node marks the derived lists stale, and ResolveCollisions rebuilds them from the
 * nodes' flags. ClampAllNodes takes the clamped list as it stands, so a flag changed on a listed
 * node counts only after such a rebuild.
 */
#include "core/Renderer/Scene.h"

#include "core/Renderer/CollisionResolver.h"
#include "core/Renderer/DirectX/DecalRenderer.h"
#include "core/Renderer/Node.h"
#include "core/Renderer/ScenePicker.h"
#include "core/Renderer/Terrain.h"
#include "core/Renderer/TerrainNode.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"

#include <algorithm>

namespace tessel {

void Scene::AddNode(Node* node)
{
    m_nodes.push_back(node);
    m_dirty = true;
    // Entered at once so that a clamp pass before the next collision pass reaches the node; the
    // collidable list can wait, as it is rebuilt just before its use.
    if (node->clamped)
        m_clamped.push_back(node);
}

bool Scene::RemoveNode(Node* node)
{
    m_dirty = true;
    auto it = std::find(m_nodes.begin(), m_nodes.end(), node);
    if (it == m_nodes.end())
        return false;
    // Erasing keeps the order of the other nodes, which decides the order of SelectInRect's ids.
    m_nodes.erase(it);
    auto clampedIt = std::find(m_clamped.begin(), m_clamped.end(), node);
    if (clampedIt != m_clamped.end())
        m_clamped.erase(clampedIt);
    // The collidable list is rebuilt on the next pass; drop the pointer now so it never dangles.
    m_collidable.erase(std::remove(m_collidable.begin(), m_collidable.end(), node), m_collidable.end());
    return true;
}

bool Scene::Contains(const Node* node) const
{
    return std::find(m_nodes.begin(), m_nodes.end(), node) != m_nodes.end();
}

void Scene::SetTerrain(TerrainNode* node)
{
    m_terrainNode = node;
    ResourceManager& resources = Singleton<ResourceManager>::Instance();
    if (node == nullptr) {
        resources.Release(m_decals);
        m_decals = nullptr;
        return;
    }
    m_decals = resources.Get<DecalRenderer>(DecalRenderer::kResourceName, true);
    // Without a decal renderer the terrain still serves clamping and ground picks.
    if (m_decals != nullptr)
        m_decals->Init(node->terrain);
}

Terrain* Scene::GetTerrain() const
{
    return m_terrainNode != nullptr ? m_terrainNode->terrain : nullptr;
}

bool Scene::ClampNode(Node* node)
{
    Terrain* terrain = GetTerrain();
    return terrain != nullptr && node != nullptr && terrain->ClampNode(*node);
}

void Scene::ClampAllNodes()
{
    ++m_clampPasses;
    if (Terrain* terrain = GetTerrain()) {
        for (Node* node : m_clamped)
            terrain->ClampNode(*node);
    }
}

void Scene::ResolveCollisions()
{
    ++m_collisionPasses;
    if (m_dirty) {
        // Both lists are emptied first, because AddNode may already have entered a clamped node,
        // which would then be listed twice.
        m_collidable.clear();
        m_clamped.clear();
        for (Node* node : m_nodes) {
            if (node->collidable)
                m_collidable.push_back(node);
            if (node->clamped)
                m_clamped.push_back(node);
        }
        m_dirty = false;
    }
    CollisionResolver::Resolve(m_collidable, m_grid);
}

std::vector<int> Scene::PickNodes(const math::Ray& ray, const math::Vector3& from) const
{
    return ScenePicker::PickNodes(m_nodes, ray, from);
}

bool Scene::PickGround(const math::Ray& ray, const math::Vector3& from, math::Vector3& out) const
{
    return ScenePicker::PickGround(GetTerrain(), ray, from, out);
}

std::vector<int> Scene::SelectInRect(const math::Vector3& rectMin, const math::Vector3& rectMax,
                                     math::Camera* camera, const math::Viewport& viewport) const
{
    // The picker takes the camera by reference, so no camera means an empty selection.
    if (camera == nullptr)
        return {};
    return ScenePicker::SelectInRect(m_nodes, rectMin, rectMax, *camera, viewport);
}

}  // namespace tessel
