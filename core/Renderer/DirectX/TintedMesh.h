#pragma once
// The drawable of a tinted-mesh node: one or three meshes drawn in a flat colour through an effect's
// "ColorDiffuse" technique (parameters "materialDiffuse", "worldViewProj", "worldInverseTranspose"). The meshes
// and the effect are borrowed; whoever makes a tinted mesh keeps them alive as long as it.
#include "core/Math/ColorRGBA.h"
#include "core/Math/Matrix4.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/Mesh.h"

#include <array>
#include <string>

namespace tessel {

class TintedMesh {
public:
    // count: how many of the meshes draw (3 draws all three, anything else the first only).
    TintedMesh(platform::gfx::Device& device, std::array<platform::gfx::Mesh*, 3> meshes, uint32_t count,
               platform::gfx::Effect& effect);

    void SetTint(const ColorRGBA& colour);
    const ColorRGBA& GetTint() const { return m_tint; }
    // Draws subset 0 of the meshes; true once the pass has run (meshes that cannot draw are passed over).
    bool Draw(const math::Matrix4& world, const math::Matrix4& worldViewProjection);

private:
    platform::gfx::ParameterHandle Parameter(const std::string& name);

    platform::gfx::Device& m_device;
    std::array<platform::gfx::Mesh*, 3> m_meshes;
    uint32_t m_count;
    platform::gfx::Effect& m_effect;
    ColorRGBA m_tint{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace tessel
