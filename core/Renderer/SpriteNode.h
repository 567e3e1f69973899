#pragma once
// A 2-D sprite: on the screen (kind 5, in back-buffer pixels; the transform's z is the depth screen sprites are
// sorted by, back to front) or as a billboard in the world that faces the camera (kind 6). It draws its
// texture's source rectangle about its centre, scaled, then placed by its transform, in its colour.
#include "core/Math/ColorRGBA.h"
#include "core/Math/Vector3.h"
#include "core/Renderer/RenderNode.h"

namespace tessel {

class SpriteTexture;

class SpriteNode : public RenderNode {
public:
    SpriteNode();
    ~SpriteNode() override = default;

    SpriteNode* AsSpriteNode() override { return this; }

    // Gives the texture back to the resource manager and keeps the pointer.
    void ReleaseTexture();
    void ReleaseResources() override { ReleaseTexture(); }
    // Stores alpha clamped to 0..1.
    void SetAlpha(float alpha);

    SpriteTexture* texture = nullptr;  // from the resource manager
    ColorRGBA color{1.0f, 1.0f, 1.0f, 1.0f};
    float scale[3] = {1.0f, 1.0f, 1.0f};       // the sprite uses x and y
    int sourceRect[4] = {0, 0, 2048, 2048};     // left, top, right, bottom in texture pixels
    math::Vector3 center;                       // the point of the source rectangle the transform places
};

}  // namespace tessel
