#include "core/Renderer/RenderNodeFactory.h"

#include "core/Renderer/ModelNode.h"

namespace tessel {

void RenderNodeFactory::Init(const char* objectScriptFolder)
{
    m_folder = objectScriptFolder != nullptr ? objectScriptFolder : "";
    m_initialised = true;
}

tessel::RenderNode* RenderNodeFactory::CreateGameObjectNode(int faction, int objectClass, bool withModel)
{
    m_requests.push_back(Request{faction, objectClass, withModel});
    auto* node = new ModelNode(false);
    node->SetCapsule(math::Capsule(math::Vector3(0.0f, 0.0f, 0.0f), math::Vector3(0.0f, 2.6f, 0.0f), 1.0f));
    node->collidable = true;
    node->movable = true;
    node->clamped = true;
    node->renderable = withModel;
    return node;
}

}  // namespace tessel
