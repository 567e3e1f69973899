#include "core/Renderer/DrawCallbacks.h"

#include "core/Renderer/Renderer.h"
#include "core/Renderer/SpriteNode.h"
#include "core/Renderer/SpriteTexture.h"
#include "core/Renderer/TerrainNode.h"
#include "platform/gfx/Types.h"

namespace tessel {

namespace {

// Only sprite nodes draw as sprites; any other node given a sprite kind draws nothing.
void DrawSprite(Renderer* renderer, RenderNode* node)
{
    SpriteNode* sprite = node != nullptr ? node->AsSpriteNode() : nullptr;
    if (sprite == nullptr || sprite->texture == nullptr)
        return;
    renderer->SetWorld(math::Matrix4());
    const platform::gfx::Rect source{sprite->sourceRect[0], sprite->sourceRect[1], sprite->sourceRect[2],
                                     sprite->sourceRect[3]};
    sprite->texture->Draw(sprite->GetTransform().GetWorldMatrix(), sprite->color, sprite->scale, &source,
                          &sprite->center);
}

}  // namespace

void DrawScreenSprite(Renderer* renderer, RenderNode* node)
{
    DrawSprite(renderer, node);
}

void DrawBillboardSprite(Renderer* renderer, RenderNode* node)
{
    DrawSprite(renderer, node);
}

DrawCallback DefaultDrawCallback(int kind)
{
    switch (kind) {
    case RenderNode::kTerrain:
        return DrawTerrainNode;
    default:
        return nullptr;
    }
}

}  // namespace tessel
