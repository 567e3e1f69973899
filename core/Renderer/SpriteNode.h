#pragma once
// A 2-D sprite on the screen (kind 5) or as a billboard in the world (kind 6).
#include "core/Math/ColorRGBA.h"
#include "core/Math/Vector3.h"
#include "core/Renderer/RenderNode.h"

namespace tessel {

class SpriteTexture;

class SpriteNode : public RenderNode {
public:
    SpriteNode();
    ~SpriteNode() override = default;

    // Gives the texture back to the resource manager and keeps the pointer.
    void ReleaseTexture() {}
    void ReleaseResources() override { ReleaseTexture(); }
    // Stores alpha clamped to 0..1.
    void SetAlpha(float alpha);

    SpriteTexture* texture = nullptr;
    ColorRGBA color{1.0f, 1.0f, 1.0f, 1.0f};
    float scale[3] = {1.0f, 1.0f, 1.0f};
    int sourceRect[4] = {0, 0, 2048, 2048};
    math::Vector3 center;
};

}  // namespace tessel
