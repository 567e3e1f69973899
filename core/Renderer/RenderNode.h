#pragma once
// A scene node that draws itself through a draw callback with a shader effect.
// Game objects own theirs; the scene only lists them. Drawing itself belongs to the renderer.
#include "core/Renderer/Node.h"

namespace tessel {

class Renderer;
class ShaderEffect;

class RenderNode;
using DrawCallback = void (*)(Renderer*, RenderNode*);

class RenderNode : public Node {
public:
    // Kinds that pick the default draw callback; a plain node draws nothing unless given one.
    enum Kind { kStaticMesh = 0, kSkinnedMesh = 1, kPlain = 3, kScreenSprite = 5, kBillboard = 6, kTerrain = 7 };

    RenderNode() = default;
    ~RenderNode() override = default;

    // Calls the draw callback; a node without one draws nothing.
    virtual void Render(Renderer* renderer);
    // Gives back what the node holds of the resource manager; the owner calls it before deleting.
    virtual void ReleaseResources() {}

    void SetShadowRadius(float radius) { shadowRadius = radius; }

    DrawCallback drawCallback = nullptr;
    ShaderEffect* effect = nullptr;
    float shadowRadius = 0.75f;
    bool wireframe = false;
    bool usesSceneAtmosphere = false;
    bool castsShadow = false;
    bool glowSource = false;
    bool visible = true;
    int kind = kPlain;
};

}  // namespace tessel
