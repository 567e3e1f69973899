#pragma once
// The texture a sprite node draws: an image file in the managed pool (so loss and reset change nothing), drawn
// through the renderer's sprite batch with a source rectangle, a centre, a colour and a scaling before the
// world matrix. Shared by name through the resource manager.
#include "core/Math/ColorRGBA.h"
#include "core/Math/Matrix4.h"
#include "core/Math/Vector3.h"
#include "core/TextureFromFile.h"

namespace platform {
namespace gfx {
class SpriteBatch;
struct Rect;
}  // namespace gfx
}  // namespace platform

namespace tessel {

class SpriteTexture : public TextureFromFile {
public:
    SpriteTexture();
    ~SpriteTexture() override;


    // The batch's transform becomes a scaling by (scale[0], scale[1], 1) followed by `world`; the texture is drawn
    // with the source rectangle (null: all of it) and the centre (null: the top-left corner) in the colour.
    // The batch is the one of the renderer the resource manager holds at the time of the call, so a sprite never
    // draws through the batch of a renderer that is gone. Nothing is drawn without a texture or a batch, or
    // outside the batch's Begin and End.
    void Draw(const math::Matrix4& world, const ColorRGBA& colour, const float scale[2],
              const platform::gfx::Rect* sourceRect, const math::Vector3* centre) const;

    // The renderer's sprite batch, not owned (null without a renderer that has one).
    platform::gfx::SpriteBatch* GetSpriteBatch() const;
};

}  // namespace tessel
