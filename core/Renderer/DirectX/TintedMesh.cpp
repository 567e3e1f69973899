/*
 * Passes matrices and a colour to a borrowed effect by parameter name, then draws the meshes
 * inside one pass of it. The colour reaches the effect in SetTint and not in Draw, so where
 * several objects share an effect, the last tint set is the one drawn with.
 */
#include "core/Renderer/DirectX/TintedMesh.h"

namespace tessel {

namespace gfx = platform::gfx;

TintedMesh::TintedMesh(gfx::Device& device, std::array<gfx::Mesh*, 3> meshes, uint32_t count, gfx::Effect& effect)
    : m_device(device), m_meshes(meshes), m_count(count), m_effect(effect)
{
}

gfx::ParameterHandle TintedMesh::Parameter(const std::string& name)
{
    return m_effect.GetParameterByName(name);
}

void TintedMesh::SetTint(const ColorRGBA& colour)
{
    m_tint = colour;
    m_effect.SetVector(Parameter("materialDiffuse"), math::Vector4(colour.r, colour.g, colour.b, colour.a));
}

bool TintedMesh::Draw(const math::Matrix4& world, const math::Matrix4& worldViewProjection)
{
    m_device.SetTexture(0, nullptr);
    m_effect.SetMatrix(Parameter("worldViewProj"), worldViewProjection);
    math::Matrix4 inverse, inverseTranspose;
    // Normals need the inverse transpose to stay perpendicular to a stretched surface: a world
    // scale of (2, 1, 1) gives them (0.5, 1, 1).
    math::Matrix4Inverse(world, inverse);
    math::Matrix4Transpose(inverse, inverseTranspose);
    m_effect.SetMatrix(Parameter("worldInverseTranspose"), inverseTranspose);
    m_effect.SetTechnique(m_effect.GetTechniqueByName("ColorDiffuse"));
    uint32_t passes = 0;
    // A failed Begin returns before any pass is opened, so there is nothing to end.
    if (!gfx::Succeeded(m_effect.Begin(&passes)))
        return false;
    m_effect.BeginPass(0);
    const uint32_t drawn = m_count == 3 ? 3 : 1;
    for (uint32_t i = 0; i < drawn; ++i)
        if (m_meshes[i] != nullptr)
            m_meshes[i]->DrawSubset(0);
    m_effect.EndPass();
    m_effect.End();
    return true;
}

}  // namespace tessel
