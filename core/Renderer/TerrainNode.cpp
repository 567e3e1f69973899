/*
 * Draws a ground node through its effect: object state and parameters are set once, then the
 * terrain is drawn inside each pass.
 */
#include "core/Renderer/TerrainNode.h"

#include "core/Math/Matrix4.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/Renderer.h"
#include "core/Renderer/Terrain.h"
#include "core/Renderer/TerrainLook.h"

namespace tessel {

void DrawTerrainNode(Renderer* renderer, RenderNode* node)
{
    TerrainNode* ground = node != nullptr ? node->AsTerrainNode() : nullptr;
    if (renderer == nullptr || ground == nullptr || ground->terrain == nullptr || node->effect == nullptr)
        return;
    ShaderEffect& effect = *node->effect;
    const bool wireframe = node->wireframe;
    // The mode is set on the renderer, so it is switched off again after the passes and does not
    // outlast this node.
    if (wireframe)
        renderer->SetWireframe(true);
    renderer->SetWorld(math::Matrix4());
    effect.UpdateObjectParameters();
    TerrainLook::Apply(effect, *ground->terrain);
    for (uint32_t pass = 0; pass < effect.GetPassCount(); ++pass) {
        effect.BeginPass(pass);
        ground->terrain->Render();
        effect.EndPass();
    }
    if (wireframe)
        renderer->SetWireframe(false);
}

}  // namespace tessel
