// Drawing the 3-D list on the null device: culled nodes are left out, the rest drawn in the order of their
// addresses (the draw set's order), one Begin and End of an effect for a run of nodes that share it, and a
// node's material textures on the effect when it draws.
#include "RendererFixture.h"

#include "core/Math/Camera.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/RenderNode.h"
#include "core/Renderer/Scene.h"
#include "core/TextureFromFile.h"
#include "platform/gfx/Effect.h"

#include <array>
#include <cstdio>
#include <fstream>

#include <unistd.h>
#include <string>
#include <vector>

namespace {

using renderertest::RendererTest;
namespace gfx = platform::gfx;

const char* const kEffectText = R"(#effect 1
#param mat4 wvp : worldviewprojection
#param tex2d texture0 : texture
#technique SHADER_2_0_LOD_HIGH
#pass first
#vertex
layout(location = ATTR_POSITION) in vec3 aPosition;
void main() { gl_Position = tessel_clip(wvp * vec4(aPosition, 1.0)); }
#fragment
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
#pass second
#use SHADER_2_0_LOD_HIGH.first
#technique SHADER_1_1_LOD_LOW
#pass low
#use SHADER_2_0_LOD_HIGH.first
)";

// What each node saw when it began to draw: the value the previous node left in a device state, which an
// effect's End puts back (so a node that shares the previous one's Begin sees it, one after an End does not).
struct Seen {
    const tessel::RenderNode* node;
    uint32_t leftByPrevious;
};
std::vector<Seen> g_seen;
// The device's own value of the state, which every End puts back.
constexpr uint32_t kUntouched = 0xFFFFFFFFu;

void DrawInEachPass(tessel::Renderer* renderer, tessel::RenderNode* node)
{
    gfx::Device* device = renderer->GetDevice();
    g_seen.push_back(Seen{node, device->GetRenderState(gfx::RenderState::TextureFactor)});
    device->SetRenderState(gfx::RenderState::TextureFactor, static_cast<uint32_t>(g_seen.size()));
    struct Vertex {
        float x, y, z;
    } triangle[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    device->SetFvf(gfx::Fvf::XYZ);
    const uint32_t passes = node->effect != nullptr ? node->effect->GetPassCount() : 1;
    for (uint32_t pass = 0; pass < passes; ++pass) {
        if (node->effect != nullptr)
            node->effect->BeginPass(pass);
        device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleList, 1, triangle, sizeof(Vertex));
        if (node->effect != nullptr)
            node->effect->EndPass();
    }
}

class BatchTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        g_seen.clear();
        camera.SetPerspective(1.0f, 4.0f / 3.0f, 1.0f, 1000.0f);
        camera.LookAt(math::Vector3(0, 0, -1), math::Vector3(0, 0, 0), math::Vector3(0, 1, 0));
        renderer->SetCamera(&camera);
        first = LoadEffect("first");
        second = LoadEffect("second");
        ASSERT_TRUE(first && second);
        texture = Resources().Get<tessel::TextureFromFile>("cursor.dds", true);
        ASSERT_NE(texture, nullptr);
        first->SetMaterialTexture(0, texture);
    }
    void TearDown() override
    {
        for (tessel::RenderNode& node : nodes)
            scene.RemoveNode(&node);
        RendererTest::TearDown();
    }

    tessel::ShaderEffect* LoadEffect(const std::string& name)
    {
        // One file per test process: the test runner runs several at once.
        const std::string path =
            std::string(GM_BINARY_DIR) + "/renderer-" + name + "-" + std::to_string(getpid()) + ".effect";
        std::ofstream(path) << kEffectText;
        tessel::ShaderEffect* effect = Resources().Get<tessel::ShaderEffect>(path, false);
        std::remove(path.c_str());
        return effect;
    }

    // The nodes drawn with these effects (null: none); a node whose entry is `culled` is put behind the camera.
    void Place(const std::vector<tessel::ShaderEffect*>& effects, size_t culled = SIZE_MAX)
    {
        for (size_t i = 0; i < effects.size(); ++i) {
            tessel::RenderNode& node = nodes[i];
            node.effect = effects[i];
            node.drawCallback = &DrawInEachPass;
            node.SetCapsule(math::Capsule(math::Vector3(0, 0, 0), math::Vector3(0, 1, 0), 0.5f));
            node.SetPosition(math::Vector3(0, 0, i == culled ? 20.0f : -10.0f));
            scene.AddNode(&node);
        }
    }

    // The programs of the frame's 3-D draws, in order ("" for the built-in one).
    std::vector<std::string> Programs()
    {
        std::vector<std::string> programs;
        for (const gfx::DrawLogEntry& e : Log().Entries()) {
            if (e.kind == gfx::DrawLogKind::CopyBackBuffer)
                break;
            if (e.kind == gfx::DrawLogKind::Draw)
                programs.push_back(e.state.program != nullptr ? e.state.program->Name() : "");
        }
        return programs;
    }

    math::Camera camera;
    tessel::Scene scene;
    std::array<tessel::RenderNode, 6> nodes;  // one array, so the draw set's order by address is the array's
    tessel::ShaderEffect* first = nullptr;
    tessel::ShaderEffect* second = nullptr;
    tessel::TextureFromFile* texture = nullptr;
};

TEST_F(BatchTest, CulledNodesAreLeftOutAndTheRestGroupedByEffect)
{
    Place({first, first, second, nullptr, first, first}, 5);
    renderer->RenderFrame(&scene);
    ASSERT_EQ(g_seen.size(), 5u) << "the culled node was drawn";
    for (size_t i = 0; i < g_seen.size(); ++i)
        EXPECT_EQ(g_seen[i].node, &nodes[i]);
    // Every pass of the effect's best technique (shader 2.0 on this device), node after node.
    const std::string a = "SHADER_2_0_LOD_HIGH.first", b = "SHADER_2_0_LOD_HIGH.second";
    EXPECT_EQ(Programs(), (std::vector<std::string>{a, b, a, b, a, b, "", a, b}));
    // The second node shares the first one's Begin; the effect changes at the third; no effect at the fourth.
    EXPECT_EQ(g_seen[1].leftByPrevious, 1u);
    EXPECT_EQ(g_seen[2].leftByPrevious, kUntouched);
    EXPECT_EQ(g_seen[3].leftByPrevious, kUntouched);
    EXPECT_EQ(g_seen[4].leftByPrevious, 4u) << "a node without an effect leaves no effect to end";
}

TEST_F(BatchTest, EffectsThatAlternateEndAndBeginForEveryNode)
{
    Place({first, second, first, second});
    renderer->RenderFrame(&scene);
    ASSERT_EQ(g_seen.size(), 4u);
    for (size_t i = 1; i < g_seen.size(); ++i)
        EXPECT_EQ(g_seen[i].leftByPrevious, kUntouched) << i;
}

TEST_F(BatchTest, TheMaterialsTexturesReachTheEffectsDraws)
{
    Place({first, second});
    renderer->RenderFrame(&scene);
    std::vector<const gfx::Texture*> bound;
    for (const gfx::DrawLogEntry& e : Log().Entries())
        if (e.kind == gfx::DrawLogKind::Draw && e.state.program != nullptr)
            bound.push_back(e.state.textures[0]);
    ASSERT_EQ(bound.size(), 4u);  // two passes each (no glow source: the post-process is left out)
    EXPECT_EQ(bound[0], texture->GetTexture());
    EXPECT_EQ(bound[1], texture->GetTexture());
}

TEST_F(BatchTest, ADevicePermittingOnlyShaders11DrawsTheLowTechnique)
{
    auto backend = std::make_unique<gfx::NullBackend>();
    gfx::DeviceCaps caps;
    caps.vertexShaderMajor = 1;
    caps.vertexShaderMinor = 1;
    backend->SetCaps(caps);
    MakeRenderer(std::move(backend), false);
    renderer->SetCamera(&camera);
    first = LoadEffect("first");
    Place({first});
    renderer->RenderFrame(&scene);
    EXPECT_EQ(Programs(), std::vector<std::string>{"SHADER_1_1_LOD_LOW.low"});
}

}  // namespace
