#pragma once
// Textured quads drawn in batches: screen sprites in pixels (0, 0 the top-left corner) or, in billboard mode,
// quads in the world that face the camera. A sprite is its source rectangle of the texture (the whole texture
// when none is given), moved by -centre and +position, then by the sprite transform; its colour modulates the
// texels. A billboard's position goes through the whole transform to give its anchor in the world, and its corners
// through the transform's scaling and rotation, laid out along the camera's right and up directions. Sprites are drawn at Flush or End, sorted when Begin asks for it (stable: equal depths keep their
// order). Begin captures the device state and End restores it, unless Begin is told not to. A batch (and a
// font, which owns one) goes before its device.
#include "core/Math/Matrix4.h"
#include "core/Math/Vector3.h"
#include "platform/gfx/Device.h"

#include <vector>

namespace platform {
namespace gfx {

namespace SpriteFlag {
constexpr uint32_t None = 0;
constexpr uint32_t DontSaveState = 0x1;         // End leaves the device state as drawing left it
constexpr uint32_t DontModifyRenderState = 0x2; // draw with the render states the caller set
constexpr uint32_t Billboard = 0x8;             // world-space quads that face the camera
constexpr uint32_t AlphaBlend = 0x10;           // source alpha over the destination
constexpr uint32_t SortTexture = 0x20;          // fewer texture changes (when no depth order is asked for)
constexpr uint32_t SortDepthFrontToBack = 0x40;
constexpr uint32_t SortDepthBackToFront = 0x80; // the larger depth first
}  // namespace SpriteFlag

class SpriteBatch : public BindingWatcher {
public:
    explicit SpriteBatch(Device& device);
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    Result Begin(uint32_t flags);
    bool InBegin() const { return m_begun; }
    // Applies to the sprites drawn after it.
    void SetTransform(const math::Matrix4& transform) { m_transform = transform; }
    const math::Matrix4& GetTransform() const { return m_transform; }
    // The world and view of billboard mode; null leaves the one already set (identity at first).
    void SetWorldViewRH(const math::Matrix4* world, const math::Matrix4* view);

    // source: pixels of the texture (null: all of it); centre and position: null is the origin; argb: the colour.
    // A null texture draws a quad of the colour, and needs a source rectangle for its size.
    Result Draw(const Texture* texture, const Rect* source, const math::Vector3* centre,
                const math::Vector3* position, uint32_t argb);
    Result Flush();
    Result End();
    size_t QueuedCount() const { return m_sprites.size(); }
    // A dying texture takes its queued sprites with it and leaves the state End puts back.
    void OnObjectGone(const void* object) override;

    // Nothing of the batch lives in the device's default pool; kept for the callers that bracket a reset.
    void OnLostDevice() {}
    void OnResetDevice() {}

private:
    struct Corner {
        float x, y, z;
        float u, v;
    };
    struct Sprite {
        const Texture* texture = nullptr;
        Corner corners[4];  // top-left, top-right, bottom-left, bottom-right
        uint32_t argb = 0;
        float depth = 0;
    };

    void Sort();
    void ApplyDrawingState();
    Result DrawRun(size_t first, size_t end);

    Device& m_device;
    bool m_begun = false;
    uint32_t m_flags = 0;
    math::Matrix4 m_transform;
    math::Matrix4 m_world;
    math::Matrix4 m_view;
    std::vector<Sprite> m_sprites;
    StateBlock m_saved;
};

}  // namespace gfx
}  // namespace platform
