// One frame on the null device, read from the draw log: the order of its passes, what each pass draws with, and
// what a lost device does to it.
#include "RendererFixture.h"

#include "core/Math/Camera.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/SpriteNode.h"
#include "core/Renderer/SpriteTexture.h"
#include "platform/gfx/Effect.h"

#include <string>
#include <vector>

namespace {

using renderertest::RendererTest;
namespace gfx = platform::gfx;

// A 3-D node of the test: one triangle through the built-in program.
void DrawTriangle(tessel::Renderer* renderer, tessel::RenderNode*)
{
    // The fields must follow the vertex format set below, position and then a 32-bit colour, 16
    // bytes a vertex. DrawNames also knows the model by this format.
    struct Vertex {
        float x, y, z;
        uint32_t colour;
    } triangle[3] = {{0, 0, 0, 0xFFFFFFFFu}, {1, 0, 0, 0xFFFFFFFFu}, {0, 1, 0, 0xFFFFFFFFu}};
    gfx::Device* device = renderer->GetDevice();
    device->SetFvf(gfx::Fvf::XYZ | gfx::Fvf::Diffuse);
    device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleList, 1, triangle, sizeof(Vertex));
}

class FrameTest : public RendererTest {
protected:
    void SetUp() override
    {
        // The base goes first: it makes the renderer and points the resource manager at the media,
        // and both are needed below.
        RendererTest::SetUp();
        camera.SetPerspective(1.0f, 4.0f / 3.0f, 1.0f, 1000.0f);
        camera.LookAt(math::Vector3(0, 0, 0), math::Vector3(0, 0, 10), math::Vector3(0, 1, 0));
        renderer->SetCamera(&camera);
        model.drawCallback = &DrawTriangle;
        // Sprite and billboard share this texture, so DrawNames cannot tell them apart by it: it
        // matches the billboard by vertex format first, and the texture then separates the sprite
        // from text.
        cursor = Resources().Get<tessel::SpriteTexture>("cursor.dds", true);
        ASSERT_NE(cursor, nullptr);
        sprite.texture = cursor;
        billboard.texture = cursor;
        billboard.kind = tessel::RenderNode::kBillboard;
        for (tessel::Node* node : std::vector<tessel::Node*>{&model, &sprite, &billboard})
            scene.AddNode(node);
    }

    // The draws of the log in order, each named by what it drew with.
    std::vector<std::string> DrawNames()
    {
        std::vector<std::string> names;
        for (const gfx::DrawLogEntry& e : Log().Entries()) {
            if (e.kind != gfx::DrawLogKind::Draw)
                continue;
            // A draw without a layout counts as format 0 and so falls through to the texture
            // check.
            uint32_t fvf = e.state.layout ? e.state.layout->Fvf() : 0;
            // A program marks the post-process whatever its vertex format is, so it is checked
            // before the formats.
            if (e.state.program != nullptr)
                names.push_back("effect");
            else if (fvf == (gfx::Fvf::XYZ | gfx::Fvf::Diffuse))
                names.push_back(e.call.primitive == gfx::PrimitiveType::LineList ? "line3d" : "model");
            else if (fvf == (gfx::Fvf::XYZRHW | gfx::Fvf::Diffuse))
                names.push_back("line2d");
            else if (fvf == (gfx::Fvf::XYZ | gfx::Fvf::Diffuse | gfx::Fvf::Tex1))
                names.push_back("billboard");
            else if (e.state.textures[0] == cursor->GetTexture())
                names.push_back("sprite");
            else
                names.push_back("text");
        }
        return names;
    }

    void QueueOverlay()
    {
        renderer->DrawLine3D(0, 0, 0, 1, 1, 1, tessel::ColorRGBA(0, 1, 0, 1));
        renderer->DrawLine2D(0, 0, 0, 5, 5, 0, tessel::ColorRGBA(1, 0, 0, 1));
        renderer->DrawText(1, 1, tessel::ColorRGBA(1, 1, 1, 1), "hi");
    }

    math::Camera camera;
    tessel::Scene scene;
    tessel::RenderNode model;
    tessel::SpriteNode sprite;
    tessel::SpriteNode billboard;
    tessel::SpriteTexture* cursor = nullptr;
};

TEST_F(FrameTest, PassesComeInTheirOrderAndTheOverlayWithoutDepthTest)
{
    model.glowSource = true;
    QueueOverlay();
    renderer->RenderFrame(&scene);
    // This reads in three parts: the scene is drawn and the back buffer copied; the target changes
    // and the glow source is drawn alone; the target changes back and six draws follow, the effect
    // first and then the five of the overlay.
    EXPECT_EQ(Log().Summary(),
              "Clear Begin Draw End Copy Target Begin Clear Draw End Target Begin Clear Draw Draw Draw Draw Draw Draw "
              "End Present");
    EXPECT_EQ(DrawNames(), (std::vector<std::string>{"model", "model", "effect", "line3d", "line2d", "billboard",
                                                     "sprite", "text"}))
        << "the scene, its glow source alone, the post-process, the overlay";
    for (const gfx::DrawLogEntry& e : Log().Entries()) {
        if (e.kind != gfx::DrawLogKind::Draw)
            continue;
        // The model and the 3-D line share a vertex format, so the format alone would miss the
        // line; the LineList check below adds it. The layout is read only after the program is
        // known to be null.
        bool overlay = e.state.program == nullptr && e.state.layout->Fvf() != (gfx::Fvf::XYZ | gfx::Fvf::Diffuse);
        if (overlay || e.call.primitive == gfx::PrimitiveType::LineList)
            EXPECT_EQ(e.state.Get(gfx::RenderState::ZEnable), 0u);
    }
    // Depth testing is on again after the overlay, ready for the next frame's scene.
    EXPECT_EQ(Device().GetRenderState(gfx::RenderState::ZEnable), 1u);
}

TEST_F(FrameTest, ThePostProcessDrawsTheFramesPictureInThePassOfTheHeroesState)
{
    model.glowSource = true;
    renderer->RenderFrame(&scene);
    ASSERT_NE(renderer->GetGlowTexture(), nullptr);
    // Finds the first logged draw that has a program and the glow texture in slot 0, and returns
    // the program's name, or an empty string when there was no such draw.
    auto quadPass = [&]() -> std::string {
        for (const gfx::DrawLogEntry& e : Log().Entries())
            if (e.kind == gfx::DrawLogKind::Draw && e.state.program != nullptr &&
                e.state.textures[0] == renderer->GetGlowTexture()) {
                EXPECT_EQ(e.state.textures[0], renderer->GetGlowTexture());
                EXPECT_EQ(e.call.primitive, gfx::PrimitiveType::TriangleStrip);
                return e.state.program->Name();
            }
        return "";
    };
    EXPECT_EQ(quadPass(), "SHADER_2_0_LOD_HIGH.normal");
    // Without this the second search would find the first frame's draw again.
    Log().Clear();
    model.glowSource = false;  // the dead hero's pass changes the picture without any
    renderer->SetPostProcessPass(tessel::Renderer::kDeadHeroPass);
    renderer->RenderFrame(&scene);
    EXPECT_EQ(quadPass(), "SHADER_2_0_LOD_HIGH.dead");
}

TEST_F(FrameTest, WithoutAGlowSourceTheNormalPassIsLeftOutAndTheSceneKeepsTheClearedAlpha)
{
    // The normal pass would copy the picture back unchanged but opaque: the scene is drawn without touching the
    // cleared (opaque) alpha instead; the overlay, drawn after the post-process in every frame, writes it as ever.
    QueueOverlay();
    renderer->RenderFrame(&scene);
    EXPECT_EQ(Log().Summary(), "Clear Begin Draw Draw Draw Draw Draw Draw End Present");
    EXPECT_EQ(Log().Count(gfx::DrawLogKind::CopyBackBuffer), 0u);
    const std::vector<std::string> names = DrawNames();
    ASSERT_EQ(names, (std::vector<std::string>{"model", "line3d", "line2d", "billboard", "sprite", "text"}));
    // In the mask, 1, 2 and 4 stand for red, green and blue and 8 for alpha: the model is drawn
    // with 0x7, which shuts alpha off, and the five overlay draws with 0xF.
    std::vector<uint32_t> channels;
    for (const gfx::DrawLogEntry& e : Log().Entries())
        if (e.kind == gfx::DrawLogKind::Draw)
            channels.push_back(e.state.Get(gfx::RenderState::ColorWriteEnable));
    EXPECT_EQ(channels, (std::vector<uint32_t>{0x7u, 0xFu, 0xFu, 0xFu, 0xFu, 0xFu}));
    EXPECT_EQ(Device().GetRenderState(gfx::RenderState::ColorWriteEnable), 0xFu);
}

TEST_F(FrameTest, WithoutAPostProcessEffectThePictureStaysAsDrawn)
{
    // The effect is looked for once; a renderer that finds none leaves the pass out of every frame.
    Resources().SetMediaPath("");
    // SetUp needed the run tree for the cursor texture, so the media are put out of reach only
    // now, before the first frame looks for the effect. The fixture's folder object leads the
    // process back afterwards.
    ASSERT_EQ(chdir("/"), 0);
    renderer->RenderFrame(&scene);
    EXPECT_EQ(Log().Count(gfx::DrawLogKind::CopyBackBuffer), 0u);
    EXPECT_EQ(Log().Count(gfx::DrawLogKind::BeginScene), 1u);
    EXPECT_EQ(DrawNames(), (std::vector<std::string>{"model", "billboard", "sprite"}));
}

TEST_F(FrameTest, ALostFrameDrawsAndPresentsNothingAndDropsItsQueues)
{
    model.glowSource = true;
    renderer->RenderFrame(&scene);  // the glow effects are acquired by a frame that draws
    Log().Clear();
    // The device answers lost twice, so the first two frames below draw nothing and the third is
    // the one that resets.
    Device().SimulateLoss(2);
    QueueOverlay();
    renderer->RenderFrame(&scene);
    EXPECT_TRUE(renderer->IsDeviceLost());
    EXPECT_EQ(Log().Count(gfx::DrawLogKind::Draw), 0u);
    EXPECT_EQ(Log().Count(gfx::DrawLogKind::Present), 0u);
    EXPECT_TRUE(renderer->GetTextQueue().empty());
    EXPECT_TRUE(renderer->GetLineQueue3D().empty());
    EXPECT_TRUE(renderer->GetLineQueue2D().empty());
    // The glow texture is a render target, which must be released before a device can be reset;
    // the frame that resets makes it again.
    EXPECT_EQ(renderer->GetGlowTexture(), nullptr);
    renderer->RenderFrame(&scene);  // still lost
    EXPECT_EQ(Log().Count(gfx::DrawLogKind::Present), 0u);

    Log().Clear();
    // The lost frame threw its queues away, so the overlay has to be queued again for the full
    // list of draws.
    QueueOverlay();
    renderer->RenderFrame(&scene);  // ready to reset: reset, then a whole frame
    EXPECT_FALSE(renderer->IsDeviceLost());
    // The clear before the reset went to the lost device; the reset frame clears its new buffers itself.
    EXPECT_EQ(Log().Summary().rfind("Reset Begin Clear Draw", 0), 0u) << Log().Summary();
    EXPECT_EQ(Log().Count(gfx::DrawLogKind::Reset), 1u);
    EXPECT_EQ(Log().Count(gfx::DrawLogKind::Present), 1u);
    EXPECT_NE(renderer->GetGlowTexture(), nullptr);
    EXPECT_EQ(DrawNames(), (std::vector<std::string>{"model", "model", "effect", "line3d", "line2d", "billboard",
                                                     "sprite", "text"}));
}

// A resource whose device objects cannot be made again after a reset.
class Unrebuildable : public tessel::Resource {
public:
    // Reads no file and succeeds for any name; the name is stored because the message about the
    // failed rebuild quotes it.
    bool Load(std::string name) override
    {
        SetName(name);
        return true;
    }
    // Nothing sets ready again, since OnResetDevice is empty, so IsDeviceReady still answers false
    // after the reset.
    void OnLostDevice() override { ready = false; }
    void OnResetDevice() override {}
    void Unload() override {}
    bool IsDeviceReady() const override { return ready; }
    bool ready = true;
};

TEST_F(FrameTest, AResourceThatCannotBeRebuiltAfterAResetIsNamed)
{
    ASSERT_NE(Resources().Get<Unrebuildable>("stubborn-thing", false), nullptr);
    // The default loss lasts for one frame: the first call below meets it, and the second resets
    // the device and writes the message.
    Device().SimulateLoss();
    ::testing::internal::CaptureStderr();
    renderer->RenderFrame(&scene);
    renderer->RenderFrame(&scene);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("\"stubborn-thing\" could not be rebuilt"), std::string::npos) << said;
    EXPECT_FALSE(renderer->IsDeviceLost()) << "the rest of the frame goes on";
}

TEST_F(FrameTest, ADeviceReadyToResetWithoutALostFrameFirstReleasesItsObjects)
{
    renderer->RenderFrame(&scene);
    Device().SimulateLoss();
    // This call uses up the one lost answer, so the next frame meets a device ready to reset
    // without having released anything. That frame must let go of its objects itself, because a
    // reset fails while they are held.
    ASSERT_EQ(Device().TestCooperativeLevel(), gfx::CooperativeLevel::Lost);  // the lost answer goes elsewhere
    Log().Clear();
    renderer->RenderFrame(&scene);
    EXPECT_EQ(Log().Count(gfx::DrawLogKind::Reset), 1u);
    EXPECT_FALSE(Device().IsLost());
    EXPECT_EQ(Log().Count(gfx::DrawLogKind::Present), 1u);
}

}  // namespace
