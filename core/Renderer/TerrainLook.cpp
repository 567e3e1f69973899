/*
 * Gives the terrain effect the magnitude of the ground's height scale.
 */
#include "core/Renderer/TerrainLook.h"

#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/Terrain.h"
#include "platform/gfx/Effect.h"

#include <algorithm>
#include <cmath>

namespace tessel {

void TerrainLook::Apply(ShaderEffect& effect, const Terrain& terrain)
{
    platform::gfx::Effect* values = effect.GetEffect();
    if (values == nullptr)
        return;
    // At least 1 is sent: a scale of -40 gives 40, and 0.2 gives 1.
    if (platform::gfx::ParameterHandle top = values->GetParameterByName("heightTop"))
        values->SetFloat(top, std::max(std::abs(terrain.GetHeightScale()), 1.0f));
}

}  // namespace tessel
