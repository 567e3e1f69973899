/*
 * Builds the two vertex layouts, whose offsets have to match the structs in the header byte for
 * byte.
 */
#include "core/Renderer/DirectX/EffectVertices.h"

namespace tessel {

namespace gfx = platform::gfx;

std::shared_ptr<const gfx::VertexLayout> ParticleVertexLayout()
{
    // Each offset is the sum of the sizes before it: the rotation sits at 12 + 8 + 4 + 8 + 8 = 40,
    // and its 4 bytes end the vertex at 44.
    return gfx::VertexLayout::FromElements({{0, 0, gfx::DeclType::Float3, gfx::DeclUsage::Position, 0},
                                            {0, 12, gfx::DeclType::Float2, gfx::DeclUsage::TexCoord, 0},
                                            {0, 20, gfx::DeclType::Color, gfx::DeclUsage::Color, 0},
                                            {0, 24, gfx::DeclType::Float2, gfx::DeclUsage::TexCoord, 1},
                                            {0, 32, gfx::DeclType::Float2, gfx::DeclUsage::TexCoord, 2},
                                            {0, 40, gfx::DeclType::Float1, gfx::DeclUsage::TexCoord, 3}});
}

std::shared_ptr<const gfx::VertexLayout> QuadVertexLayout()
{
    // The same first 24 bytes as a particle vertex, without the rest.
    return gfx::VertexLayout::FromElements({{0, 0, gfx::DeclType::Float3, gfx::DeclUsage::Position, 0},
                                            {0, 12, gfx::DeclType::Float2, gfx::DeclUsage::TexCoord, 0},
                                            {0, 20, gfx::DeclType::Color, gfx::DeclUsage::Color, 0}});
}

}  // namespace tessel
