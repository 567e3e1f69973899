#pragma once
// The render node of kind 7 that carries a level's ground. The level environment makes it and hands it
// to the scene, which clamps nodes onto its terrain and picks the ground through its triangle tree, and
// draws it through its effect with DrawTerrainNode.
#include "core/Renderer/RenderNode.h"

namespace tessel {

class Terrain;

class TerrainNode : public RenderNode {
public:
    explicit TerrainNode(Terrain* ground = nullptr) : terrain(ground) { kind = kTerrain; }

    TerrainNode* AsTerrainNode() override { return this; }

    // Not owned: the terrain is a resource shared by name.
    Terrain* terrain;
};

// Kind 7: the terrain once per pass of the node's effect, with the identity as world matrix, in wireframe while
// the node's flag is set. Nothing without a terrain or an effect.
void DrawTerrainNode(Renderer* renderer, RenderNode* node);

}  // namespace tessel
