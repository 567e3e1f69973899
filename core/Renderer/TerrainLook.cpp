#include "core/Renderer/TerrainLook.h"

#include "core/Math/Vector4.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/Terrain.h"
#include "platform/gfx/Effect.h"

#include <algorithm>
#include <cmath>

namespace tessel {

namespace {

namespace gfx = platform::gfx;

void SetBySemantic(gfx::Effect& effect, const char* semantic, const math::Vector4& value)
{
    if (gfx::ParameterHandle parameter = effect.GetParameterBySemantic(semantic))
        effect.SetVector(parameter, value);
}

void SetBySemantic(gfx::Effect& effect, const char* semantic, float value)
{
    if (gfx::ParameterHandle parameter = effect.GetParameterBySemantic(semantic))
        effect.SetFloat(parameter, value);
}

}  // namespace

void TerrainLook::Apply(ShaderEffect& effect, const Terrain& terrain)
{
    gfx::Effect* values = effect.GetEffect();
    if (values == nullptr)
        return;
    SetBySemantic(*values, "DIFFUSE", math::Vector4(0.36f, 0.52f, 0.24f, 1.0f));
    SetBySemantic(*values, "AMBIENT", math::Vector4(0.42f, 0.42f, 0.46f, 1.0f));
    SetBySemantic(*values, "SUNDIRECTION", math::Vector4(0.45f, -0.8f, 0.35f, 0.0f));
    SetBySemantic(*values, "FOGCOLOR", math::Vector4(0.62f, 0.68f, 0.74f, 1.0f));
    SetBySemantic(*values, "FOGSTART", 1500.0f);
    SetBySemantic(*values, "FOGEND", 5000.0f);
    if (gfx::ParameterHandle top = values->GetParameterByName("heightTop"))
        values->SetFloat(top, std::max(std::abs(terrain.GetHeightScale()), 1.0f));
}

}  // namespace tessel
