/*
 * Draws one node at a time for the renderer, through a function chosen by the node's kind. The
 * mesh callbacks follow one order: check that the node has what it needs, set the world matrix,
 * refresh the effect's object parameters, then draw once in each pass. The sprite callbacks use no
 * effect of the node and hand the work to the sprite's texture.
 */
#include "core/Renderer/DrawCallbacks.h"

#include "core/Renderer/AnimatedMeshInstance.h"
#include "core/Renderer/DirectX/AnimatedMesh.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/DirectX/StaticMesh.h"
#include "core/Renderer/ModelNode.h"
#include "core/Renderer/Renderer.h"
#include "core/Renderer/SpriteNode.h"
#include "core/Renderer/SpriteTexture.h"
#include "core/Renderer/TerrainNode.h"
#include "platform/gfx/Types.h"

#include <algorithm>
#include <cstdio>

namespace tessel {

namespace {

// Every pass of the effect around one drawing; a pass whose drawing fails is closed before the rest are left out.
template <class DrawOnce>
void InEachPass(ShaderEffect& effect, DrawOnce draw)
{
    // The callable returns whether to go on: false ends the loop, but after EndPass, so BeginPass
    // and EndPass stay paired.
    const uint32_t passes = effect.GetPassCount();
    for (uint32_t pass = 0; pass < passes; ++pass) {
        effect.BeginPass(pass);
        const bool drawn = draw();
        effect.EndPass();
        if (!drawn)
            return;
    }
}

void DrawSprite(Renderer* renderer, RenderNode* node)
{
    // Both sprite callbacks end here; a null node, a node of another class or a sprite without a
    // texture draws nothing.
    SpriteNode* sprite = node != nullptr ? node->AsSpriteNode() : nullptr;
    if (sprite == nullptr || sprite->texture == nullptr)
        return;
    // The renderer's world matrix is set to identity because the node's own matrix is handed to
    // the texture's Draw below; leaving the last node's matrix there could move the sprite twice.
    renderer->SetWorld(math::Matrix4());
    const platform::gfx::Rect source{sprite->sourceRect[0], sprite->sourceRect[1], sprite->sourceRect[2],
                                     sprite->sourceRect[3]};
    sprite->texture->Draw(sprite->GetTransform().GetWorldMatrix(), sprite->color, sprite->scale, &source,
                          &sprite->center);
}

}  // namespace

void DrawStaticMeshNode(Renderer* renderer, RenderNode* node)
{
    ModelNode* model = node->AsModelNode();
    if (node->effect == nullptr || model == nullptr || model->staticMesh == nullptr)
        return;
    // The world matrix goes in before UpdateObjectParameters, so parameters read from the renderer
    // are those of this node and not of the one drawn before.
    renderer->SetWorld(node->GetTransform().GetWorldMatrix());
    node->effect->UpdateObjectParameters();
    InEachPass(*node->effect, [&] {
        if (model->staticMesh->Draw())
            return true;
        std::printf("Failed to render, why?!!?!?!\n");
        return false;
    });
}

void DrawSkinnedMeshNode(Renderer* renderer, RenderNode* node)
{
    ModelNode* model = node->AsModelNode();
    if (node->effect == nullptr || model == nullptr || model->animatedMesh == nullptr ||
        model->animationInstance == nullptr)
        return;
    renderer->SetWorld(node->GetTransform().GetWorldMatrix());
    node->effect->UpdateObjectParameters();
    // An instance posed for another mesh may hold fewer matrices than this mesh has bones: never read past them.
    node->effect->SetMatrixPalette(model->animationInstance->GetBoneMatrices(),
                                   std::min(model->animatedMesh->GetNumBones(), model->animationInstance->NumBones()));
    node->effect->SetVertexInfluences(model->animatedMesh->GetMaxVertexInfluences());
    InEachPass(*node->effect, [&] {
        model->animatedMesh->Draw();
        // The result is true whatever the mesh did, so all passes run here, unlike the static
        // mesh, which stops at the first failure.
        return true;
    });
}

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
    case RenderNode::kStaticMesh: return &DrawStaticMeshNode;
    case RenderNode::kSkinnedMesh: return &DrawSkinnedMeshNode;
    case RenderNode::kTerrain: return &DrawTerrainNode;
    case RenderNode::kSky: return &DrawSkyNode;
    default: return nullptr;
    }
}

}  // namespace tessel
