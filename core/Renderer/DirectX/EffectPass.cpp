/*
 * Opens and closes pass 0 of an effect around a caller's draws; EndFirstPass belongs only after a
 * BeginFirstPass that returned true.
 */
#include "core/Renderer/DirectX/EffectPass.h"

#include "core/Renderer/DirectX/ShaderEffect.h"

namespace tessel {

bool BeginFirstPass(ShaderEffect& effect)
{
    effect.SelectTechnique();
    if (effect.Begin() == 0) {
        effect.End();
        return false;
    }
    effect.UpdateObjectParameters();
    effect.BindMaterialTextures();
    effect.BeginPass(0);
    return true;
}

void EndFirstPass(ShaderEffect& effect)
{
    effect.EndPass();
    effect.End();
}

}  // namespace tessel
