/*
 * Draws a texture through the renderer's sprite batch, which is looked up again on each call
 * rather than stored.
 */
#include "core/Renderer/SpriteTexture.h"

#include "core/Renderer/DirectX/D3DColor.h"
#include "core/Renderer/Renderer.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "platform/gfx/SpriteBatch.h"

namespace tessel {

SpriteTexture::SpriteTexture() = default;
SpriteTexture::~SpriteTexture() = default;

platform::gfx::SpriteBatch* SpriteTexture::GetSpriteBatch() const
{
    ResourceManager* manager = GetManager();
    // A texture with no manager of its own falls back on the shared one, if that exists.
    if (manager == nullptr && Singleton<ResourceManager>::Exists())
        manager = &Singleton<ResourceManager>::Instance();
    Renderer* renderer = manager != nullptr ? manager->GetRenderer() : nullptr;
    return renderer != nullptr ? renderer->GetSpriteBatch() : nullptr;
}

void SpriteTexture::Draw(const math::Matrix4& world, const ColorRGBA& colour, const float scale[2],
                         const platform::gfx::Rect* sourceRect, const math::Vector3* centre) const
{
    platform::gfx::SpriteBatch* batch = GetSpriteBatch();
    if (batch == nullptr || GetTexture() == nullptr || !batch->InBegin())
        return;
    // Scaling comes first: with scale (2, 3), a point 10 right of and 10 below the centre lies 20
    // and 30 away before world places it. The other way round, world's translation would be scaled
    // too.
    batch->SetTransform(math::Matrix4Multiply(math::Matrix4Scaling(scale[0], scale[1], 1.0f), world));
    batch->Draw(GetTexture(), sourceRect, centre, nullptr, ColorToD3D(colour));
}

}  // namespace tessel
