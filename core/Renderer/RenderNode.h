#pragma once
// A scene node that draws itself: its kind picks the default draw callback, which draws with the node's shader
// effect. Game objects own theirs; the scene only lists them.
#include "core/Renderer/Node.h"

namespace tessel {

class ModelNode;
class Renderer;
class ShaderEffect;
class SkyNode;
class SpriteNode;
class TerrainNode;

class RenderNode;
using DrawCallback = void (*)(Renderer*, RenderNode*);

class RenderNode : public Node {
public:
    // The node kinds. Kinds 3 and 4 have no default callback, so a plain node (made from a script or by the node
    // factory) draws nothing unless it is given one.
    enum Kind {
        kStaticMesh = 0,
        kSkinnedMesh = 1,
        kTintedMesh = 2,
        kPlain = 3,
        kUnused = 4,
        kScreenSprite = 5,
        kBillboard = 6,
        kTerrain = 7,
        kStaticMeshArray = 8,
        kSkinnedMeshArray = 9,
        kSky = 10
    };

    // Renderable from the start (a plain node is not), so whatever is made to draw is drawn once it is in a scene.
    RenderNode() { renderable = true; }
    ~RenderNode() override = default;

    RenderNode* AsRenderNode() override { return this; }
    // The node as a sprite, a mesh node, a ground node or a sky node, or null: a draw callback draws only the node
    // it knows.
    virtual SpriteNode* AsSpriteNode() { return nullptr; }
    virtual ModelNode* AsModelNode() { return nullptr; }
    virtual TerrainNode* AsTerrainNode() { return nullptr; }
    virtual SkyNode* AsSkyNode() { return nullptr; }

    // Calls the draw callback with the renderer and the node; a node without one draws nothing.
    virtual void Render(Renderer* renderer);
    // Gives back what the node holds of the resource manager; the owner calls it before deleting.
    virtual void ReleaseResources() {}

    void SetShadowRadius(float radius) { shadowRadius = radius; }

    DrawCallback drawCallback = nullptr;
    ShaderEffect* effect = nullptr;  // shared through the resource manager, not owned
    float shadowRadius = 0.75f;
    bool wireframe = false;            // tinted meshes and terrain draw in wireframe while set
    bool usesSceneAtmosphere = false;  // the cull hands the scene's atmosphere to the effect
    bool castsShadow = false;          // the renderer adds a blob shadow under the node
    bool glowSource = false;           // the renderer collects the node for the glow pass
    bool visible = true;
    int kind = kPlain;
};

}  // namespace tessel
