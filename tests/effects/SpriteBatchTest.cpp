// The sprite batch on the null backend: the vertices it hands the device (pixel edges, texture coordinates,
// colours), its depth order, the states it draws with, and the state it gives back.
#include "platform/gfx/SpriteBatch.h"

#include "core/Math/MathConstants.h"
#include "tests/gfx/NullDeviceFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace gfx = platform::gfx;

// Logged vertex bytes are copied straight into this struct, so its fields must keep the order and
// sizes the batch writes: four floats, a packed colour and two floats, 28 bytes without padding.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

class SpriteBatchTest : public gfxtest::NullDeviceTest {
protected:
    // The base fixture goes first because it supplies the device used below. The main texture is
    // 32 x 16, not square, so a mix-up of width and height shows in the texture coordinates. The
    // scene is begun here for all the tests.
    void SetUp() override
    {
        NullDeviceTest::SetUp();
        texture = device->CreateTexture(32, 16, 1, gfx::Usage::None, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
        other = device->CreateTexture(8, 8, 1, gfx::Usage::None, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
        ASSERT_TRUE(texture && other);
        batch = std::make_unique<gfx::SpriteBatch>(*device);
        ASSERT_EQ(device->BeginScene(), gfx::Result::Ok);
    }

    // The batch is released before the textures it may still refer to, and all three go before the
    // base fixture's own members are destroyed.
    void TearDown() override
    {
        batch.reset();
        texture.reset();
        other.reset();
    }

    // The vertices of every draw, in order.
    std::vector<ScreenVertex> DrawnVertices()
    {
        std::vector<ScreenVertex> vertices;
        for (const gfx::DrawLogEntry& e : Log().Entries()) {
            if (e.kind != gfx::DrawLogKind::Draw)
                continue;
            // A sprite is two separate triangles, so one logged sprite of 6 * 28 = 168 bytes adds
            // six vertices, and a draw of several sprites adds six for each.
            size_t n = e.userVertices.size() / sizeof(ScreenVertex);
            size_t at = vertices.size();
            vertices.resize(at + n);
            std::memcpy(&vertices[at], e.userVertices.data(), n * sizeof(ScreenVertex));
        }
        return vertices;
    }

    std::unique_ptr<gfx::Texture> texture, other;
    std::unique_ptr<gfx::SpriteBatch> batch;
};

TEST_F(SpriteBatchTest, ATextureThatDiesTakesItsQueuedSpritesAndLeavesTheRestoredState)
{
    // The binding on stage 1 is made before Begin so that it belongs to the state End has to
    // restore. The sprites themselves are drawn with stage 0.
    ASSERT_EQ(device->SetTexture(1, other.get()), gfx::Result::Ok);
    batch->Begin(gfx::SpriteFlag::None);
    ASSERT_EQ(batch->Draw(texture.get(), nullptr, nullptr, nullptr, 0xFFFFFFFFu), gfx::Result::Ok);
    ASSERT_EQ(batch->Draw(other.get(), nullptr, nullptr, nullptr, 0xFFFFFFFFu), gfx::Result::Ok);
    // The texture dies while it is both queued in the batch and part of the saved state. Its
    // sprite must leave the queue, and stage 1 must come back as null, since the old pointer would
    // now dangle.
    other.reset();
    EXPECT_EQ(batch->QueuedCount(), 1u);
    ASSERT_EQ(batch->End(), gfx::Result::Ok);
    EXPECT_EQ(DrawnVertices().size(), 6u);
    EXPECT_EQ(device->GetTexture(1), nullptr) << "End put back a texture that had died";
}

TEST_F(SpriteBatchTest, ASpriteCoversItsSourceRectangleAtItsPosition)
{
    // The centre is a point inside the sprite that lands on the position: left is 10 - 2 = 8 and
    // top is 20 - 1 = 19, and adding the 16 x 8 size gives right 24 and bottom 27. Half a pixel is
    // then taken off each edge.
    gfx::Rect source{8, 4, 24, 12};  // 16 x 8 pixels
    math::Vector3 centre(2, 1, 0), position(10, 20, 0.5f);
    batch->Begin(gfx::SpriteFlag::AlphaBlend);
    ASSERT_EQ(batch->Draw(texture.get(), &source, &centre, &position, 0x80FF0000u), gfx::Result::Ok);
    ASSERT_EQ(batch->End(), gfx::Result::Ok);

    std::vector<ScreenVertex> v = DrawnVertices();
    ASSERT_EQ(v.size(), 6u);
    // Triangles (top-left, top-right, bottom-left) and (bottom-left, top-right, bottom-right).
    const ScreenVertex& topLeft = v[0];
    const ScreenVertex& bottomRight = v[5];
    EXPECT_FLOAT_EQ(topLeft.x, 8 - 0.5f);   // 10 - 2, on the pixel's edge
    EXPECT_FLOAT_EQ(topLeft.y, 19 - 0.5f);  // 20 - 1
    EXPECT_FLOAT_EQ(bottomRight.x, 24 - 0.5f);
    EXPECT_FLOAT_EQ(bottomRight.y, 27 - 0.5f);
    EXPECT_FLOAT_EQ(topLeft.z, 0.5f);
    // Texture coordinates are the source edges divided by the texture's size, so u runs from 0.25
    // to 0.75 and v from 0.25 to 0.75, with no half pixel taken off.
    EXPECT_FLOAT_EQ(topLeft.u, 8.0f / 32);
    EXPECT_FLOAT_EQ(topLeft.v, 4.0f / 16);
    EXPECT_FLOAT_EQ(bottomRight.u, 24.0f / 32);
    EXPECT_FLOAT_EQ(bottomRight.v, 12.0f / 16);
    EXPECT_EQ(topLeft.color, 0x80FF0000u);

    const gfx::DrawLogEntry* draw = nullptr;
    for (const gfx::DrawLogEntry& e : Log().Entries())
        if (e.kind == gfx::DrawLogKind::Draw)
            draw = &e;
    ASSERT_NE(draw, nullptr);
    // The log entry carries the state as it was at the draw. Asking the device here would give the
    // state End has already restored.
    EXPECT_EQ(draw->state.Get(gfx::RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(draw->state.Get(gfx::RenderState::SrcBlend), gfx::Blend::SrcAlpha);
    EXPECT_EQ(draw->state.Get(gfx::RenderState::DestBlend), gfx::Blend::InvSrcAlpha);
    EXPECT_EQ(draw->state.Get(gfx::RenderState::ZEnable), 0u);
    EXPECT_EQ(draw->state.Get(0, gfx::TextureStageState::ColorOp), gfx::TextureOp::Modulate);
    EXPECT_EQ(draw->state.textures[0], texture.get());
    EXPECT_TRUE(draw->state.layout->IsPretransformed());
}

TEST_F(SpriteBatchTest, TheSpriteTransformMovesAndScalesTheQuad)
{
    batch->Begin(gfx::SpriteFlag::None);
    // The first matrix is applied first: the corner (32, 16) scales to (64, 48) and then moves to
    // (69, 54). With the factors swapped it would move first and end at (74, 66).
    batch->SetTransform(math::Matrix4Multiply(math::Matrix4Scaling(2, 3, 1), math::Matrix4Translation(5, 6, 0)));
    batch->Draw(texture.get(), nullptr, nullptr, nullptr, 0xFFFFFFFFu);  // the whole 32 x 16 texture
    batch->End();
    std::vector<ScreenVertex> v = DrawnVertices();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].x, 5 - 0.5f);
    EXPECT_FLOAT_EQ(v[0].y, 6 - 0.5f);
    EXPECT_FLOAT_EQ(v[5].x, 5 + 64 - 0.5f);
    EXPECT_FLOAT_EQ(v[5].y, 6 + 48 - 0.5f);
    EXPECT_FLOAT_EQ(v[5].u, 1.0f);
}

TEST_F(SpriteBatchTest, BackToFrontDrawsTheDeepestFirstAndKeepsTiesInOrder)
{
    // The colours only number the sprites, so the draw order can be read back from the vertices.
    // Sprites 2 and 4 share the depth 0.9 and must stay in the order they were queued, which calls
    // for a stable sort.
    const struct {
        float depth;
        uint32_t color;
    } sprites[] = {{0.2f, 1}, {0.9f, 2}, {0.5f, 3}, {0.9f, 4}, {0.1f, 5}};
    gfx::Rect source{0, 0, 4, 4};
    batch->Begin(gfx::SpriteFlag::AlphaBlend | gfx::SpriteFlag::SortDepthBackToFront);
    for (const auto& s : sprites) {
        math::Vector3 position(0, 0, s.depth);
        batch->Draw(texture.get(), &source, nullptr, &position, s.color);
    }
    batch->End();
    std::vector<ScreenVertex> v = DrawnVertices();
    ASSERT_EQ(v.size(), 30u);
    std::vector<uint32_t> order;
    // All six vertices of a sprite share its colour, so the first of each six is enough: 5 sprites
    // make 30 vertices and 5 entries.
    for (size_t i = 0; i < v.size(); i += 6)
        order.push_back(v[i].color);
    EXPECT_EQ(order, (std::vector<uint32_t>{2, 4, 3, 1, 5}));
}

TEST_F(SpriteBatchTest, OneDrawPerRunOfOneTexture)
{
    gfx::Rect source{0, 0, 4, 4};
    // The textures alternate when queued, which would take four draws in that order. Sorting by
    // texture brings equal ones together and leaves two runs.
    batch->Begin(gfx::SpriteFlag::SortTexture);
    for (const gfx::Texture* t : {texture.get(), other.get(), texture.get(), other.get()})
        batch->Draw(t, &source, nullptr, nullptr, 0xFFFFFFFFu);
    batch->End();
    EXPECT_EQ(Log().Count(gfx::DrawLogKind::Draw), 2u);
}

TEST_F(SpriteBatchTest, EndRestoresTheDeviceState)
{
    // These values are set by hand so that the state to be restored is not just what a new device
    // holds. Depth testing, for one, is on here while the batch draws with it off.
    device->SetRenderState(gfx::RenderState::ZEnable, 1);
    device->SetRenderState(gfx::RenderState::CullMode, gfx::Cull::CounterClockwise);
    device->SetSamplerState(0, gfx::SamplerState::AddressU, gfx::Address::Wrap);
    device->SetFvf(gfx::Fvf::XYZ | gfx::Fvf::Diffuse);
    // The snapshot is a separate object, while the state read after End is a reference to the
    // device's live one, so the two can differ.
    gfx::StateBlock before = device->CaptureState();
    batch->Begin(gfx::SpriteFlag::AlphaBlend);
    batch->Draw(texture.get(), nullptr, nullptr, nullptr, 0xFFFFFFFFu);
    batch->End();
    const gfx::StateBlock& after = device->State();
    EXPECT_EQ(after.renderStates, before.renderStates);
    EXPECT_EQ(after.samplerStates, before.samplerStates);
    EXPECT_EQ(after.stageStates, before.stageStates);
    EXPECT_EQ(after.textures, before.textures);
    EXPECT_EQ(after.layout, before.layout);
}

TEST_F(SpriteBatchTest, DrawOutsideBeginAndASizelessSpriteAreRefused)
{
    EXPECT_EQ(batch->Draw(texture.get(), nullptr, nullptr, nullptr, 0), gfx::Result::InvalidCall);
    batch->Begin(gfx::SpriteFlag::None);
    // A second Begin fails but leaves the first one open, as the accepted Draw below shows.
    EXPECT_EQ(batch->Begin(gfx::SpriteFlag::None), gfx::Result::InvalidCall);
    // With neither a texture nor a source rectangle there is nothing to take a size from. A
    // rectangle alone is enough, as the next Draw shows.
    EXPECT_EQ(batch->Draw(nullptr, nullptr, nullptr, nullptr, 0), gfx::Result::InvalidCall);
    gfx::Rect source{0, 0, 3, 3};
    EXPECT_EQ(batch->Draw(nullptr, &source, nullptr, nullptr, 0xFF00FF00u), gfx::Result::Ok);  // a plain quad
    // Only the accepted sprite counts; the two refused draws left nothing in the queue.
    EXPECT_EQ(batch->QueuedCount(), 1u);
    batch->End();
    EXPECT_EQ(batch->End(), gfx::Result::InvalidCall);
}

TEST_F(SpriteBatchTest, BillboardsFaceTheCameraInTheWorld)
{
    // A camera at +z looking down -z: right is +x and up is +y, so the quad stays in the z = 0 plane.
    math::Matrix4 view = math::Matrix4LookAtRH(math::Vector3(0, 0, 10), math::Vector3(0, 0, 0),
                                               math::Vector3(0, 1, 0));
    batch->SetWorldViewRH(nullptr, &view);
    batch->Begin(gfx::SpriteFlag::Billboard | gfx::SpriteFlag::AlphaBlend);
    // One source pixel becomes one world unit here, so the quad is 4 x 2. The centre (2, 1) puts
    // its middle at the origin, and as source y grows downward while world y grows upward, the
    // top-left corner is (-2, 1).
    gfx::Rect source{0, 0, 4, 2};
    math::Vector3 centre(2, 1, 0);
    batch->Draw(texture.get(), &source, &centre, nullptr, 0xFFFFFFFFu);
    batch->End();
    const gfx::DrawLogEntry* draw = nullptr;
    for (const gfx::DrawLogEntry& e : Log().Entries())
        if (e.kind == gfx::DrawLogKind::Draw)
            draw = &e;
    ASSERT_NE(draw, nullptr);
    // Billboards go to the device in world space, so it needs the view matrix, and their vertices
    // have no rhw. That is why a different vertex struct is used below.
    EXPECT_FALSE(draw->state.layout->IsPretransformed());
    EXPECT_EQ(draw->state.Transform(gfx::TransformState::View), view);
    struct WorldVertex {
        float x, y, z;
        uint32_t color;
        float u, v;
    } v[6];
    ASSERT_EQ(draw->userVertices.size(), sizeof v);
    std::memcpy(v, draw->userVertices.data(), sizeof v);
    EXPECT_NEAR(v[0].x, -2, 1e-5);  // top-left: left of and above the centre
    EXPECT_NEAR(v[0].y, 1, 1e-5);
    EXPECT_NEAR(v[5].x, 2, 1e-5);
    EXPECT_NEAR(v[5].y, -1, 1e-5);
    EXPECT_NEAR(v[5].z, 0, 1e-5);
}

TEST_F(SpriteBatchTest, ABillboardsTransformScalesAndTurnsItsCornersAboutItsAnchor)
{
    math::Matrix4 view = math::Matrix4LookAtRH(math::Vector3(0, 0, 10), math::Vector3(0, 0, 0),
                                               math::Vector3(0, 1, 0));
    // The transform acts on corners measured from the anchor with y downward, and y is flipped
    // afterwards. Halved and moved, (-2, -1) becomes (-1, -0.5), then (4, -0.5), and flips to (4,
    // 0.5). Turned a quarter, it becomes (1, -2) and flips to (1, 2).
    struct Case {
        const char* name;
        math::Matrix4 transform;
        float left, top, right, bottom;  // top-left and bottom-right corners in the world (x, y)
    } cases[] = {
        {"half size, moved", math::Matrix4Multiply(math::Matrix4Scaling(0.5f, 0.5f, 1), math::Matrix4Translation(5, 0, 0)),
         4, 0.5f, 6, -0.5f},
        {"turned a quarter about the view axis", math::Matrix4RotationZ(math::PI / 2), 1, 2, -1, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log keeps the draw count and the last entry tied to the current case.
        device->GetDrawLog()->Clear();
        batch->SetWorldViewRH(nullptr, &view);
        batch->SetTransform(c.transform);
        batch->Begin(gfx::SpriteFlag::Billboard);
        gfx::Rect source{0, 0, 4, 2};
        math::Vector3 centre(2, 1, 0);
        batch->Draw(texture.get(), &source, &centre, nullptr, 0xFFFFFFFFu);
        batch->End();
        ASSERT_EQ(Log().Count(gfx::DrawLogKind::Draw), 1u);
        struct WorldVertex {
            float x, y, z;
            uint32_t color;
            float u, v;
        } v[6];
        const gfx::DrawLogEntry& draw = Log().Entries().back();
        ASSERT_EQ(draw.userVertices.size(), sizeof v);
        std::memcpy(v, draw.userVertices.data(), sizeof v);
        EXPECT_NEAR(v[0].x, c.left, 1e-5);
        EXPECT_NEAR(v[0].y, c.top, 1e-5);
        EXPECT_NEAR(v[5].x, c.right, 1e-5);
        EXPECT_NEAR(v[5].y, c.bottom, 1e-5);
    }
}

}  // namespace
