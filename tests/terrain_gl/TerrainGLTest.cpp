// The terrain drawn on OpenGL with its content effect: where a fine chunk meets a coarse one, the coarse
// chunk's border runs above the fine one's in places, opening slits between them. Seen across the seam, every
// pixel looking through a slit shows a skirt, never the clear colour behind; drawn without skirts, the same
// pixels do show it, so the view really looks into the slits.
#include "tests/effects_gl/GLFixture.h"

#include "core/Math/Camera.h"
#include "platform/gfx/Effect.h"
#include "support/TerrainFixture.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

namespace gfx = platform::gfx;
using effectsgl::kHeight;
using effectsgl::kWidth;

const std::string kEffectFile = std::string(GM_SOURCE_DIR) + "/content/Shaders/Scripts/Effects/Terrain.effect";

// A plain at 0 west of the seam (grid column 32, world x = 0) and high ground east of it. Along the seam the
// heights alternate: 120 on every fourth row, which the coarse level east of it joins with straight lines,
// and 40 between, down to which the fine level west of it dips.
uint8_t SeamHeight(uint32_t gz) { return gz % 4 == 0 ? 120 : 40; }

uint8_t PlainSeamAndHighGround(uint32_t gx, uint32_t gz)
{
    return gx < 32 ? 0 : (gx == 32 ? SeamHeight(gz) : 250);
}

constexpr float kHeightScale = 60.0f, kScale = 4.0f;

float SeamWorldHeight(uint32_t gz) { return SeamHeight(gz) * kHeightScale / 255.0f; }

// The height of the seam's border at world z, joining its vertices step rows apart.
float BorderHeight(float z, uint32_t step)
{
    const float row = z / kScale + 32.0f;
    const uint32_t below = static_cast<uint32_t>(std::floor(row / step)) * step;
    const float t = (row - below) / step;
    return SeamWorldHeight(below) * (1.0f - t) + SeamWorldHeight(below + step) * t;
}

class TerrainGLTest : public effectsgl::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        Manager().SetDevice(device.get());
        terrain = testsupport::BuildTerrain(64, 64, PlainSeamAndHighGround, kHeightScale, kScale, kScale);
        // West of the seam the finest level, east of it a level with a step of four rows.
        for (uint32_t cz = 0; cz < 2; ++cz) {
            terrain->GetChunk(0, cz).SetLOD(0);
            terrain->GetChunk(1, cz).SetLOD(2);
        }
        // From above the plain, looking east and down at the seam.
        camera.SetPerspective(0.9f, static_cast<float>(kWidth) / kHeight, 1.0f, 1000.0f);
        camera.LookAt(math::Vector3(0.0f, 15.0f, 0.0f), math::Vector3(-40.0f, 40.0f, 0.0f), math::Vector3(0, 1, 0));
        viewport = math::Viewport(0, 0, kWidth, kHeight);
        std::string messages;
        effect = gfx::Effect::CreateFromFile(*device, kEffectFile, &messages);
        ASSERT_TRUE(effect) << messages;
        SetParameters();
    }

    void TearDown() override
    {
        effect.reset();
        terrain.reset();
        Manager().SetDevice(nullptr);
    }

    static tessel::ResourceManager& Manager() { return tessel::Singleton<tessel::ResourceManager>::Instance(); }

    void SetParameters()
    {
        const math::Matrix4 view = camera.GetViewMatrix();
        effect->SetMatrix(effect->GetParameterBySemantic("WORLDVIEWPROJECTION"),
                          math::Matrix4Multiply(view, camera.GetProjection()));
        effect->SetMatrix(effect->GetParameterBySemantic("WORLD"), math::Matrix4());
        effect->SetVector(effect->GetParameterBySemantic("DIFFUSE"), math::Vector4(0.1f, 0.8f, 0.2f, 1.0f));
        effect->SetVector(effect->GetParameterBySemantic("AMBIENT"), math::Vector4(0.5f, 0.5f, 0.5f, 1.0f));
        effect->SetVector(effect->GetParameterBySemantic("SUNDIRECTION"), math::Vector4(-0.3f, 1.0f, -0.2f, 0.0f));
        effect->SetFloat(effect->GetParameterByName("heightTop"), kHeightScale);
    }

    // Clears to red and draws through the effect's passes.
    gfx::Image Draw(const std::function<void()>& drawGround)
    {
        device->Clear(gfx::ClearFlag::Target | gfx::ClearFlag::ZBuffer, nullptr, 0, 0xFFFF0000u, 1.0f, 0);
        uint32_t passes = 0;
        EXPECT_EQ(effect->Begin(&passes), gfx::Result::Ok);
        for (uint32_t pass = 0; pass < passes; ++pass) {
            effect->BeginPass(pass);
            drawGround();
            effect->EndPass();
        }
        effect->End();
        return ReadBack();
    }

    // The chunks' ground triangles alone, as Render draws them but without the skirts.
    void DrawWithoutSkirts()
    {
        device->SetFvf(tessel::Terrain::kVertexFvf);
        device->SetStreamSource(0, terrain->GetVertexBuffer(), 0, tessel::Terrain::kVertexStride);
        for (uint32_t cx = 0; cx < 2; ++cx)
            for (uint32_t cz = 0; cz < 2; ++cz) {
                const tessel::TerrainChunk& chunk = terrain->GetChunk(cx, cz);
                device->SetIndices(chunk.indices.get());
                device->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, chunk.firstVertex, 1221,
                                             3 * tessel::TerrainChunk::FirstTriangle(chunk.GetLOD()),
                                             tessel::TerrainChunk::InteriorTriangles(chunk.GetLOD()));
            }
    }

    // Whether the ray of a pixel crosses the seam inside a slit: above the fine border, below the coarse one.
    bool ThroughSlit(int x, int y)
    {
        const math::Ray ray = camera.GetPickRay(viewport, math::Vector3(x + 0.5f, y + 0.5f, 1.0f));
        if (ray.direction.x <= 0.0f)
            return false;
        const math::Vector3 crossing = ray.origin + ray.direction * (-ray.origin.x / ray.direction.x);
        if (std::abs(crossing.z) > 100.0f)
            return false;
        const float fine = BorderHeight(crossing.z, 1), coarse = BorderHeight(crossing.z, 4);
        return crossing.y > fine + 0.3f && crossing.y < coarse - 0.3f;
    }

    // The pixels looking through a slit, as their neighbours do too (so rounding at its edges does not count).
    std::vector<std::pair<uint32_t, uint32_t>> SlitPixels()
    {
        std::vector<std::pair<uint32_t, uint32_t>> pixels;
        for (int y = 1; y + 1 < static_cast<int>(kHeight); ++y)
            for (int x = 1; x + 1 < static_cast<int>(kWidth); ++x)
                if (ThroughSlit(x, y) && ThroughSlit(x - 1, y) && ThroughSlit(x + 1, y) && ThroughSlit(x, y - 1) &&
                    ThroughSlit(x, y + 1))
                    pixels.emplace_back(x, y);
        return pixels;
    }

    static bool IsClearColour(uint32_t argb) { return ((argb >> 16) & 0xFF) > 200 && ((argb >> 8) & 0xFF) < 40; }

    static size_t CountClear(const gfx::Image& image, const std::vector<std::pair<uint32_t, uint32_t>>& pixels)
    {
        size_t count = 0;
        for (const auto& [x, y] : pixels)
            count += IsClearColour(image.PixelArgb(x, y)) ? 1 : 0;
        return count;
    }

    math::Camera camera;
    math::Viewport viewport;
    std::unique_ptr<tessel::Terrain> terrain;
    std::unique_ptr<gfx::Effect> effect;
};

TEST_F(TerrainGLTest, ChunksAtDifferentLevelsMeetWithoutAGap)
{
    const auto slits = SlitPixels();
    ASSERT_GT(slits.size(), 30u) << "the view must look into the slits";

    const gfx::Image open = Draw([this] { DrawWithoutSkirts(); });
    EXPECT_GT(CountClear(open, slits), slits.size() / 2) << "without skirts the slits show the clear colour";

    const gfx::Image closed = Draw([this] { terrain->Render(); });
    EXPECT_EQ(CountClear(closed, slits), 0u);
    // What fills them is lit ground: its green channel is well above black.
    const auto [x, y] = slits[slits.size() / 2];
    EXPECT_GT((closed.PixelArgb(x, y) >> 8) & 0xFF, 60u);
}

}  // namespace
