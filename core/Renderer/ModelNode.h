#pragma once
// A node that draws a mesh: kind 0 for a static mesh, kind 1 for a skinned one with the
// animation instance that poses it. The creator sets the mesh and the effect.
#include "core/Renderer/RenderNode.h"

namespace tessel {

class StaticMesh;
class AnimatedMesh;
class AnimatedMeshInstance;

class ModelNode : public RenderNode {
public:
    explicit ModelNode(bool skinned = false);
    ~ModelNode() override = default;

    ModelNode* AsModelNode() override { return this; }
    // Gives the mesh back to the resource manager and keeps the pointer.
    void ReleaseResources() override;

    StaticMesh* staticMesh = nullptr;
    AnimatedMesh* animatedMesh = nullptr;
    AnimatedMeshInstance* animationInstance = nullptr;
};

}  // namespace tessel
