/*
 * Sets the node's kind at construction and returns its meshes to the resource manager on request.
 */
#include "core/Renderer/ModelNode.h"

#include "core/Renderer/DirectX/AnimatedMesh.h"
#include "core/Renderer/DirectX/StaticMesh.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"

namespace tessel {

ModelNode::ModelNode(bool skinned)
{
    kind = skinned ? kSkinnedMesh : kStaticMesh;
}

void ModelNode::ReleaseResources()
{
    // Keeps a node released after the manager is gone from reaching for it.
    if (!Singleton<ResourceManager>::Exists())
        return;
    ResourceManager& resources = Singleton<ResourceManager>::Instance();
    resources.Release(staticMesh);
    resources.Release(animatedMesh);
}

}  // namespace tessel
