#include "core/Renderer/ModelNode.h"

namespace tessel {

ModelNode::ModelNode(bool skinned)
{
    kind = skinned ? kSkinnedMesh : kStaticMesh;
}

void ModelNode::ReleaseResources()
{
    staticMesh = nullptr;
    animatedMesh = nullptr;
}

}  // namespace tessel
