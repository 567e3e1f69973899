// Blob shadows on the null device: the ground cut around the point, the texture mapped onto the square of twice
// the radius, one draw a frame, and the limits of the buffer and of a lost device.
#include "ParticleFixture.h"

#include "core/Renderer/DirectX/DecalRenderer.h"
#include "core/ResourceManager.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/TextureFromFile.h"
#include "platform/gfx/Effect.h"
#include "tests/renderer/RendererFixture.h"

#include <gtest/gtest.h>

using math::Vector3;
using tessel::DecalRenderer;
using tessel::DecalTriangle;

namespace {

namespace gfx = platform::gfx;

// A ground of unit squares (two triangles each) over -half..half in x and z at height 0.
class GridGround : public tessel::CollisionGround {
public:
    explicit GridGround(int half)
    {
        std::vector<math::Triangle> triangles;
        for (int x = -half; x < half; ++x)
            for (int z = -half; z < half; ++z) {
                const Vector3 a(x, 0, z), b(x, 0, z + 1), c(x + 1, 0, z + 1), d(x + 1, 0, z);
                triangles.emplace_back(a, b, c);
                triangles.emplace_back(a, c, d);
            }
        m_tree = math::TriangleTreeBuilder(4).Build(std::move(triangles));
    }
    const math::TriangleTreeNode* GetTriangleTree() const override { return m_tree.get(); }

private:
    std::unique_ptr<math::TriangleTreeNode> m_tree;
};

class DecalTest : public renderertest::RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        decals = Resources().Get<DecalRenderer>(DecalRenderer::kResourceName, true);
        ASSERT_NE(decals, nullptr);
        decals->Init(&ground);
        ASSERT_NE(decals->GetEffect(), nullptr);
        ASSERT_EQ(Device().BeginScene(), gfx::Result::Ok);
        Log().Clear();
    }
    void TearDown() override
    {
        Device().EndScene();
        RendererTest::TearDown();
    }
    // The triangle counts of the draws so far.
    std::vector<uint32_t> Draws()
    {
        std::vector<uint32_t> counts;
        for (const gfx::DrawLogEntry& e : Log().Entries())
            if (e.kind == gfx::DrawLogKind::Draw)
                counts.push_back(e.call.primitiveCount);
        return counts;
    }

    GridGround ground{20};
    DecalRenderer* decals = nullptr;
};

TEST_F(DecalTest, TheSquareOfTwiceTheRadiusMapsOntoTheTexture)
{
    const Vector3 centre(3, 1, -2);
    const float r = 2.0f;
    struct Case {
        Vector3 corner;
        float u, v;
    };
    const Case cases[] = {
        {centre, 0.5f, 0.5f},
        {Vector3(5, 1, 0), 1.0f, 0.0f},    // (cx + r, cz + r)
        {Vector3(1, 7, -4), 0.0f, 1.0f},   // (cx - r, cz - r); height plays no part
        {Vector3(7, 0, -2), 1.5f, 0.5f},   // beyond the square: outside 0..1
    };
    for (const Case& c : cases) {
        DecalTriangle triangle;
        triangle.corners[0] = triangle.corners[1] = triangle.corners[2] = c.corner;
        DecalRenderer::ComputeDecalUV(triangle, centre, r);
        EXPECT_FLOAT_EQ(triangle.u[0], c.u) << c.corner.x << " " << c.corner.z;
        EXPECT_FLOAT_EQ(triangle.v[0], c.v) << c.corner.x << " " << c.corner.z;
    }
}

TEST_F(DecalTest, AShadowTakesTheWholeTrianglesAroundItsPoint)
{
    decals->AddBlobShadow(Vector3(0.5f, 0, 0.5f), 0.75f);
    ASSERT_EQ(decals->GetPendingBatches().size(), 1u);
    const tessel::DecalBatch& batch = decals->GetPendingBatches()[0];
    // The squares from -1 to 2 in x and z meet the cube of side 1.5 around (0.5, 0.5): 3 x 3 squares.
    EXPECT_EQ(batch.triangles.size(), 18u);
    for (const DecalTriangle& t : batch.triangles)
        for (const Vector3& c : t.corners) {
            EXPECT_GE(c.x, -1.0f);
            EXPECT_LE(c.x, 2.0f);
        }
}

TEST_F(DecalTest, AllShadowsOfAFrameAreDrawnInOneCall)
{
    decals->AddBlobShadow(Vector3(0.5f, 0, 0.5f), 0.75f);
    decals->AddBlobShadow(Vector3(-5.5f, 0, 4.5f), 0.75f);
    decals->Render();
    EXPECT_EQ(Draws(), (std::vector<uint32_t>{36}));
    const gfx::DrawLogEntry& draw = Log().Entries().back();
    EXPECT_EQ(draw.state.streams[0].stride, DecalRenderer::kVertexBytes);
    // Drawn with the decal effect's pass, the shadow texture on its unit, over the ground without writing depth.
    EXPECT_EQ(draw.state.program, decals->GetEffect()->GetEffect()->PassProgram(decals->GetEffect()->GetTechnique(), 0));
    ASSERT_NE(decals->GetEffect()->GetMaterialTexture(0), nullptr);
    EXPECT_EQ(draw.state.textures[0], decals->GetEffect()->GetMaterialTexture(0)->GetTexture());
    EXPECT_NE(draw.state.textures[0], nullptr);
    EXPECT_EQ(draw.state.Get(gfx::RenderState::ZWriteEnable), 0u);
    EXPECT_EQ(draw.state.Get(gfx::RenderState::AlphaBlendEnable), 1u);
    EXPECT_TRUE(decals->GetPendingBatches().empty());
    EXPECT_EQ(decals->GetTriangleCount(), 0u);
    // Frames without requests draw nothing.
    decals->Render();
    decals->Render();
    EXPECT_EQ(Draws().size(), 1u);
}

TEST_F(DecalTest, AShadowOffTheGroundAddsAnEmptyRequestAndDrawsNothing)
{
    decals->AddBlobShadow(Vector3(500, 0, 500), 1.0f);
    ASSERT_EQ(decals->GetPendingBatches().size(), 1u);
    EXPECT_TRUE(decals->GetPendingBatches()[0].triangles.empty());
    decals->Render();
    EXPECT_TRUE(Draws().empty());
}

TEST_F(DecalTest, MoreTrianglesThanTheBufferHoldsAreLeftOut)
{
    // Each request takes 18 triangles; 700 requests ask for 12,600.
    for (int i = 0; i < 700; ++i)
        decals->AddBlobShadow(Vector3(0.5f, 0, 0.5f), 0.75f);
    decals->Render();
    EXPECT_EQ(Draws(), (std::vector<uint32_t>{DecalRenderer::kMaxTriangles}));
}

TEST_F(DecalTest, ALostDeviceAddsNoShadowsUntilItIsReset)
{
    decals->AddBlobShadow(Vector3(0.5f, 0, 0.5f), 0.75f);
    Resources().OnLostDevice();
    EXPECT_FALSE(decals->HasDeviceObjects());
    EXPECT_TRUE(decals->GetPendingBatches().empty());
    decals->AddBlobShadow(Vector3(0.5f, 0, 0.5f), 0.75f);
    EXPECT_TRUE(decals->GetPendingBatches().empty());
    decals->Render();
    EXPECT_TRUE(Draws().empty());
    Resources().OnResetDevice();
    ASSERT_TRUE(decals->HasDeviceObjects());
    decals->AddBlobShadow(Vector3(0.5f, 0, 0.5f), 0.75f);
    decals->Render();
    EXPECT_EQ(Draws(), (std::vector<uint32_t>{18}));
}

TEST_F(DecalTest, WithoutADeviceNothingIsAskedOrDrawn)
{
    tessel::ResourceManager headless;
    DecalRenderer* none = headless.Get<DecalRenderer>(DecalRenderer::kResourceName, true);
    ASSERT_NE(none, nullptr);
    none->Init(&ground);
    none->AddBlobShadow(Vector3(0.5f, 0, 0.5f), 0.75f);
    EXPECT_TRUE(none->GetPendingBatches().empty());
    EXPECT_TRUE(none->Render());
    headless.ReleaseAll();
}

}  // namespace
