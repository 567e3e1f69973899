/*
 * Queues textured quads between Begin and End and draws them with as few draw calls as their order
 * allows. Draw computes the final corners and texture coordinates at once, so later transform
 * changes do not affect queued sprites. Flush sorts the queue, sets the device state, and sends
 * each stretch of neighbours with the same texture as one triangle list. End flushes and then puts
 * back the state that Begin captured. The queue holds plain texture pointers, so the batch watches
 * the device to drop sprites whose texture goes away.
 */
#include "platform/gfx/SpriteBatch.h"

#include <algorithm>

namespace platform {
namespace gfx {

namespace {

// The field order must agree with the vertex format set in ApplyDrawingState, since DrawRun passes
// these structs as raw memory with their size as the stride. The same holds for WorldVertex.
struct ScreenVertex {  // XYZRHW | DIFFUSE | TEX1
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
struct WorldVertex {  // XYZ | DIFFUSE | TEX1
    float x, y, z;
    uint32_t color;
    float u, v;
};

// Two triangles of the four corners (top-left, top-right, bottom-left, bottom-right).
const int kQuadOrder[6] = {0, 1, 2, 2, 1, 3};

}  // namespace

SpriteBatch::SpriteBatch(Device& device) : m_device(device)
{
    m_device.AddWatcher(this);
}

// An open batch is ended first, so its queued sprites are still drawn and the captured state is
// restored. The device must therefore still be alive here.
SpriteBatch::~SpriteBatch()
{
    if (m_begun)
        End();
    m_device.RemoveWatcher(this);
}

// The object is only compared by address and never read. Erasing keeps the order of the remaining
// sprites, and forgetting it in the saved state stops End from binding it again.
void SpriteBatch::OnObjectGone(const void* object)
{
    m_sprites.erase(std::remove_if(m_sprites.begin(), m_sprites.end(),
                                   [object](const Sprite& sprite) { return sprite.texture == object; }),
                    m_sprites.end());
    m_saved.Forget(object);
}

// Set the view before drawing billboards: Draw lays out corners with the view of that moment,
// while Flush gives the device the latest one. A change in between leaves queued quads facing the
// old camera.
void SpriteBatch::SetWorldViewRH(const math::Matrix4* world, const math::Matrix4* view)
{
    if (world != nullptr)
        m_world = *world;
    if (view != nullptr)
        m_view = *view;
}

Result SpriteBatch::Begin(uint32_t flags)
{
    // Batches do not nest; a second Begin is refused before it can replace the flags or the
    // captured state.
    if (m_begun)
        return Result::InvalidCall;
    m_begun = true;
    m_flags = flags;
    if ((flags & SpriteFlag::DontSaveState) == 0)
        m_saved = m_device.CaptureState();
    return Result::Ok;
}

Result SpriteBatch::Draw(const Texture* texture, const Rect* source, const math::Vector3* centre,
                         const math::Vector3* position, uint32_t argb)
{
    if (!m_begun || (texture == nullptr && source == nullptr))
        return Result::InvalidCall;
    Rect src = source ? *source
                      : Rect{0, 0, static_cast<int32_t>(texture->Width()), static_cast<int32_t>(texture->Height())};
    float width = static_cast<float>(src.right - src.left), height = static_cast<float>(src.bottom - src.top);
    // Without a texture the divisor is 1, which keeps the coordinate divisions below valid.
    float texWidth = texture ? static_cast<float>(texture->Width()) : 1.0f;
    float texHeight = texture ? static_cast<float>(texture->Height()) : 1.0f;
    math::Vector3 c = centre ? *centre : math::Vector3();
    math::Vector3 p = position ? *position : math::Vector3();
    bool billboard = (m_flags & SpriteFlag::Billboard) != 0;

    Sprite sprite;
    sprite.texture = texture;
    sprite.argb = argb;
    // The camera's right and up directions in the world, from the columns of the view matrix.
    math::Vector3 right(m_view.m[0][0], m_view.m[1][0], m_view.m[2][0]);
    math::Vector3 up(m_view.m[0][1], m_view.m[1][1], m_view.m[2][1]);
    // The depth comes from this transformed position alone, so the centre and the size of a sprite
    // do not affect sorting.
    math::Vector3 anchor = math::Vector3TransformCoord(p, m_transform);
    for (int corner = 0; corner < 4; ++corner) {
        // Bit 0 of the corner number selects the right edge and bit 1 the bottom edge, giving the
        // order kQuadOrder expects.
        float dx = (corner & 1) ? width : 0.0f, dy = (corner & 2) ? height : 0.0f;
        Corner& out = sprite.corners[corner];
        math::Vector3 at;
        if (billboard) {
            // The transform scales and turns the corner in the sprite's plane, which then faces the camera
            // (sprite y grows downward, the camera's up upward).
            math::Vector3 offset = math::Vector3TransformNormal(math::Vector3(dx - c.x, dy - c.y, 0.0f), m_transform);
            at = anchor + right * offset.x - up * offset.y;
        } else {
            // The position is scaled along with the corner: a 10 pixel wide sprite with centre 5
            // and position 100 under a scale of 2 spans x from 190 to 210.
            at = math::Vector3TransformCoord(math::Vector3(dx - c.x + p.x, dy - c.y + p.y, p.z), m_transform);
        }
        out.x = at.x;
        out.y = at.y;
        out.z = at.z;
        // A source from 32 to 64 in a texture 128 wide gives u from 0.25 to 0.5.
        out.u = (static_cast<float>(src.left) + dx) / texWidth;
        out.v = (static_cast<float>(src.top) + dy) / texHeight;
    }
    // Screen sprites sort by their depth; billboards by their distance from the camera (view space looks down -z).
    sprite.depth = billboard ? -math::Vector3TransformCoord(anchor, math::Matrix4Multiply(m_world, m_view)).z
                             : anchor.z;
    m_sprites.push_back(sprite);
    return Result::Ok;
}

void SpriteBatch::Sort()
{
    // The first matching flag decides, so back to front wins if both depth orders are set. With no
    // sort flag the sprites stay in the order drawn. Sorting by texture compares addresses, which
    // groups equal textures but gives the groups no meaningful order.
    if (m_flags & SpriteFlag::SortDepthBackToFront)
        std::stable_sort(m_sprites.begin(), m_sprites.end(),
                         [](const Sprite& a, const Sprite& b) { return a.depth > b.depth; });
    else if (m_flags & SpriteFlag::SortDepthFrontToBack)
        std::stable_sort(m_sprites.begin(), m_sprites.end(),
                         [](const Sprite& a, const Sprite& b) { return a.depth < b.depth; });
    else if (m_flags & SpriteFlag::SortTexture)
        std::stable_sort(m_sprites.begin(), m_sprites.end(),
                         [](const Sprite& a, const Sprite& b) { return a.texture < b.texture; });
}

void SpriteBatch::ApplyDrawingState()
{
    bool billboard = (m_flags & SpriteFlag::Billboard) != 0;
    // The program, vertex format and transforms are set even under DontModifyRenderState, because
    // the vertices built in DrawRun can only be read with them. The projection for billboards is
    // left to the caller.
    m_device.SetShaderProgram(nullptr);
    m_device.SetFvf(billboard ? (Fvf::XYZ | Fvf::Diffuse | Fvf::Tex1) : (Fvf::XYZRHW | Fvf::Diffuse | Fvf::Tex1));
    if (billboard) {
        m_device.SetTransform(TransformState::World, m_world);
        m_device.SetTransform(TransformState::View, m_view);
    }
    if (m_flags & SpriteFlag::DontModifyRenderState)
        return;
    bool blend = (m_flags & SpriteFlag::AlphaBlend) != 0;
    m_device.SetRenderState(RenderState::AlphaBlendEnable, blend ? 1 : 0);
    m_device.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    m_device.SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    m_device.SetRenderState(RenderState::BlendOp, BlendOperation::Add);
    m_device.SetRenderState(RenderState::AlphaTestEnable, 0);
    // A transform that mirrors a sprite reverses its winding, and culling could then remove it.
    m_device.SetRenderState(RenderState::CullMode, Cull::None);
    m_device.SetRenderState(RenderState::FillMode, Fill::Solid);
    // Sprites do not write depth, so overlapping ones cannot reject each other. Billboards keep
    // the caller's depth test setting, which lets the scene hide them.
    m_device.SetRenderState(RenderState::ZWriteEnable, 0);
    if (!billboard)
        m_device.SetRenderState(RenderState::ZEnable, 0);
    m_device.SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
    m_device.SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
    m_device.SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
    m_device.SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::Modulate);
    m_device.SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Texture);
    m_device.SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
    // Clamping keeps linear filtering at a texture's edge from blending in texels of the opposite
    // edge.
    m_device.SetSamplerState(0, SamplerState::AddressU, Address::Clamp);
    m_device.SetSamplerState(0, SamplerState::AddressV, Address::Clamp);
    m_device.SetSamplerState(0, SamplerState::MinFilter, Filter::Linear);
    m_device.SetSamplerState(0, SamplerState::MagFilter, Filter::Linear);
    m_device.SetSamplerState(0, SamplerState::MipFilter, Filter::None);
}

// Expects a range that is not empty and shares one texture, as only the first sprite's is bound.
// Each sprite becomes 6 vertices and 2 triangles, so 3 sprites send 18 vertices and 6 triangles.
Result SpriteBatch::DrawRun(size_t first, size_t end)
{
    m_device.SetTexture(0, m_sprites[first].texture);
    uint32_t count = static_cast<uint32_t>(end - first);
    if (m_flags & SpriteFlag::Billboard) {
        std::vector<WorldVertex> vertices;
        vertices.reserve(count * 6);
        for (size_t i = first; i < end; ++i)
            for (int corner : kQuadOrder) {
                const Corner& c = m_sprites[i].corners[corner];
                vertices.push_back(WorldVertex{c.x, c.y, c.z, m_sprites[i].argb, c.u, c.v});
            }
        return m_device.DrawPrimitiveUP(PrimitiveType::TriangleList, count * 2, vertices.data(),
                                        sizeof(WorldVertex));
    }
    std::vector<ScreenVertex> vertices;
    vertices.reserve(count * 6);
    for (size_t i = first; i < end; ++i)
        for (int corner : kQuadOrder) {
            const Corner& c = m_sprites[i].corners[corner];
            // Pre-transformed positions put pixel centres on integers: the edge of pixel x is at x - 0.5.
            float z = std::min(std::max(c.z, 0.0f), 1.0f);
            // A corner at (100, 50) goes out as (99.5, 49.5). Depth is clamped only for drawing;
            // sorting has already used the unclamped value.
            vertices.push_back(ScreenVertex{c.x - 0.5f, c.y - 0.5f, z, 1.0f, m_sprites[i].argb, c.u, c.v});
        }
    return m_device.DrawPrimitiveUP(PrimitiveType::TriangleList, count * 2, vertices.data(), sizeof(ScreenVertex));
}

// May be called several times within one batch; each call with sprites queued sets the drawing
// state afresh, and an empty queue leaves the device untouched.
Result SpriteBatch::Flush()
{
    if (!m_begun)
        return Result::InvalidCall;
    if (m_sprites.empty())
        return Result::Ok;
    Sort();
    ApplyDrawingState();
    Result result = Result::Ok;
    for (size_t first = 0; first < m_sprites.size();) {
        size_t end = first + 1;
        // Only neighbours are joined, so the sorted order is kept: textures A, A, B, A make three
        // runs.
        while (end < m_sprites.size() && m_sprites[end].texture == m_sprites[first].texture)
            ++end;
        Result run = DrawRun(first, end);
        // A failed run does not stop the later ones; the last failure is what the caller gets. The
        // queue is emptied either way.
        if (run != Result::Ok)
            result = run;
        first = end;
    }
    m_sprites.clear();
    return result;
}

Result SpriteBatch::End()
{
    if (!m_begun)
        return Result::InvalidCall;
    // Must run while the batch still counts as begun, or Flush would refuse. The state is restored
    // even when drawing failed.
    Result result = Flush();
    m_begun = false;
    if ((m_flags & SpriteFlag::DontSaveState) == 0)
        m_device.ApplyState(m_saved);
    return result;
}

}  // namespace gfx
}  // namespace platform
