// A skinned mesh node drawn by the renderer's frame on OpenGL: the arm, posed by its animation instance and drawn
// through the content's skinning effect, covers the place its bent bone takes it to and leaves the straight arm's.
#include "meshes/MeshTestSupport.h"
#include "renderer/RendererFixture.h"
#include "support/PixelProbe.h"

#include "core/Math/Camera.h"
#include "core/Renderer/AnimatedMeshInstance.h"
#include "core/Renderer/DirectX/AnimatedMesh.h"
#include "core/Renderer/DirectX/DXRenderer.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/ModelNode.h"
#include "core/Renderer/Scene.h"
#include "core/TextureFromFile.h"
#include "platform/gfx/Effect.h"
#include "platform/window/Window.h"

#include <cstdlib>

namespace {

namespace gfx = platform::gfx;

constexpr int kWidth = 160, kHeight = 120;
constexpr uint32_t kBackground = 0xFF000000;

class SkinnedNodeGLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display && *display) << "this test needs an X display (run it under xvfb-run)";
        window = platform::CreatePlatformWindow();
        platform::WindowDesc desc;
        desc.title = "gravelmarch skinned node";
        desc.width = kWidth;
        desc.height = kHeight;
        ASSERT_TRUE(window->Create(desc, nullptr));
        renderer = std::make_unique<tessel::DXRenderer>(window.get(), kWidth, kHeight, false);
        ASSERT_EQ(renderer->GetDevice()->Kind(), gfx::BackendKind::OpenGL);
        renderer->SetClearColor(tessel::ColorRGB(0, 0, 0));
        Resources().SetMediaPath(std::string(GM_RUN_DIR) + "/Media/");
        Resources().SetRenderer(renderer.get());
        Resources().SetDevice(renderer->GetDevice());
        camera.SetPerspective(0.9f, float(kWidth) / kHeight, 0.5f, 100.0f);
        camera.LookAt(math::Vector3(2, 1, 0), math::Vector3(2, 1, 7), math::Vector3(0, 1, 0));
        // As the application does each frame: the camera's matrix read as a view, handed to the renderer.
        renderer->SetView(camera.GetViewMatrix());
        renderer->SetProjection(camera.GetProjection());
        renderer->SetCamera(&camera);
    }
    void TearDown() override
    {
        if (scene.Contains(&node))
            scene.RemoveNode(&node);
        Resources().ReleaseAll();
        renderer.reset();
        window.reset();
    }
    static tessel::ResourceManager& Resources() { return tessel::Singleton<tessel::ResourceManager>::Instance(); }

    // The pixel a point of the world shows at.
    uint32_t PixelOf(const gfx::Image& image, const math::Vector3& point)
    {
        const math::Matrix4 viewProjection = math::Matrix4Multiply(camera.GetViewMatrix(), camera.GetProjection());
        const math::Vector3 ndc = math::Vector3TransformCoord(point, viewProjection);
        return image.PixelArgb(static_cast<uint32_t>((ndc.x + 1) / 2 * image.Width()),
                               static_cast<uint32_t>((1 - ndc.y) / 2 * image.Height()));
    }

    renderertest::RunTreeFolder folder;  // the renderer's own effects are found from the client's folder
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<tessel::DXRenderer> renderer;
    math::Camera camera;
    tessel::Scene scene;
    tessel::ModelNode node{true};
    script_test::TempDir dir;
};

TEST_F(SkinnedNodeGLTest, TheArmShowsWhereItsBentBoneTakesIt)
{
    dir.Write("arm.x", meshtest::kArmRig);
    auto* arm = Resources().Get<tessel::AnimatedMesh>(dir.Path("arm.x"), false);
    ASSERT_NE(arm, nullptr);
    auto* effect = Resources().Get<tessel::ShaderEffect>(
        std::string(GM_SOURCE_DIR) + "/content/Shaders/Scripts/Effects/SkinnedMesh.effect", false);
    ASSERT_NE(effect, nullptr);
    auto* palette = Resources().Get<tessel::TextureFromFile>("mesh_palette.dds", true);
    ASSERT_NE(palette, nullptr);
    effect->SetMaterialTexture(0, palette);
    // Until materials and the atmosphere give them, the colours are set on the effect itself: lit all round.
    gfx::Effect& raw = *effect->GetEffect();
    raw.SetVector(raw.GetParameterBySemantic("diffuse"), math::Vector4(1, 1, 1, 1));
    raw.SetVector(raw.GetParameterBySemantic("ambient"), math::Vector4(1, 1, 1, 1));
    raw.SetVector(raw.GetParameterBySemantic("sundirection"), math::Vector4(0, 0, -1, 0));
    raw.SetFloat(raw.GetParameterBySemantic("fogstart"), 1000.0f);
    raw.SetFloat(raw.GetParameterBySemantic("fogend"), 2000.0f);
    tessel::AnimatedMeshInstance instance;
    ASSERT_TRUE(instance.Init(arm));
    node.animatedMesh = arm;
    node.animationInstance = &instance;
    node.effect = effect;
    node.renderable = true;
    scene.AddNode(&node);

    // Straight (set 1), then held at 90 degrees (set 2): the tip swings from the right of the elbow to above it.
    const struct {
        int animation;
        math::Vector3 covered, bare;
    } poses[] = {{1, math::Vector3(3.5f, 0.25f, 0), math::Vector3(1.75f, 1.5f, 0)},
                 {2, math::Vector3(1.75f, 1.5f, 0), math::Vector3(3.5f, 0.25f, 0)}};
    for (const auto& pose : poses) {
        ASSERT_TRUE(instance.PlayAnimation(pose.animation));
        instance.Update(0.1);
        renderer->RenderFrame(&scene);
        gfx::Image image;
        ASSERT_EQ(renderer->GetDevice()->ReadBackBuffer(image), gfx::Result::Ok);
        EXPECT_FALSE(testsupport::Near(PixelOf(image, pose.covered), kBackground, 8)) << pose.animation;
        EXPECT_TRUE(testsupport::Near(PixelOf(image, pose.bare), kBackground, 2)) << pose.animation;
    }
}

}  // namespace
