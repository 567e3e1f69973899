#pragma once
// The render node of kind 10 that carries a level's sky. The level environment makes it and hands it to the
// scene; DrawSkyNode draws the dome around the camera through the node's effect.
#include "core/Renderer/RenderNode.h"

namespace tessel {

class SkyDome;

class SkyNode : public RenderNode {
public:
    explicit SkyNode(SkyDome* skyDome = nullptr) : dome(skyDome) { kind = kSky; }

    SkyNode* AsSkyNode() override { return this; }

    // Not owned: the dome is a resource shared by name.
    SkyDome* dome;
};

// Kind 10: the dome once per pass of the node's effect, its world a translation to the renderer's camera
// position lowered by 0.05 % of its height. Nothing without a dome, an effect or a camera.
void DrawSkyNode(Renderer* renderer, RenderNode* node);

}  // namespace tessel
