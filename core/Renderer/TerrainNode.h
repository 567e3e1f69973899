#pragma once
// The render node of kind 7 that carries a level's ground. The level environment makes it and hands it
// to the scene, which clamps nodes onto its terrain and picks the ground through its triangle tree.
#include "core/Renderer/RenderNode.h"

namespace tessel {

class Terrain;

class TerrainNode : public RenderNode {
public:
    explicit TerrainNode(Terrain* ground = nullptr) : terrain(ground) { kind = kTerrain; }

    // Not owned: the terrain is a resource shared by name.
    Terrain* terrain;
};

}  // namespace tessel
