#include "core/Renderer/Scene.h"

#include "core/Renderer/Node.h"

#include <algorithm>

namespace tessel {

void Scene::AddNode(Node* node)
{
    m_nodes.push_back(node);
    m_dirty = true;
    if (node->clamped)
        m_clamped.push_back(node);
}

bool Scene::RemoveNode(Node* node)
{
    m_dirty = true;
    auto it = std::find(m_nodes.begin(), m_nodes.end(), node);
    if (it == m_nodes.end())
        return false;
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

bool Scene::ClampNode(Node*)
{
    return false;
}

void Scene::ClampAllNodes()
{
    ++m_clampPasses;
}

void Scene::ResolveCollisions()
{
    ++m_collisionPasses;
    if (!m_dirty)
        return;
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

}  // namespace tessel
