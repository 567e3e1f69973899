/*
 * Draws the sky dome around the camera, so that moving about hardly brings the viewer nearer to
 * it, once per effect pass until a draw fails.
 */
#include "core/Renderer/SkyNode.h"

#include "core/Math/Camera.h"
#include "core/Math/Matrix4.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/Renderer.h"
#include "core/Renderer/SkyDome.h"
#include "platform/gfx/Types.h"

namespace tessel {

void DrawSkyNode(Renderer* renderer, RenderNode* node)
{
    SkyNode* sky = node != nullptr ? node->AsSkyNode() : nullptr;
    if (renderer == nullptr || sky == nullptr || sky->dome == nullptr || node->effect == nullptr ||
        renderer->GetCamera() == nullptr)
        return;
    const math::Vector3& eye = renderer->GetCamera()->GetPosition();
    // With the camera at height 1000 the dome sits at 999.5.
    renderer->SetWorld(math::Matrix4Translation(eye.x, eye.y - eye.y * 0.0005f, eye.z));
    ShaderEffect& effect = *node->effect;
    effect.UpdateObjectParameters();
    for (uint32_t pass = 0; pass < effect.GetPassCount(); ++pass) {
        effect.BeginPass(pass);
        const bool drawn = platform::gfx::Succeeded(sky->dome->Draw());
        // The pass is ended before the result is looked at, so a failed draw leaves none open.
        effect.EndPass();
        if (!drawn)
            return;
    }
}

}  // namespace tessel
