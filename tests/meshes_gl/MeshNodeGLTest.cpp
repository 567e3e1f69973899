// Mesh nodes drawn by the renderer's frame on OpenGL. The skinned arm, posed by its animation instance and drawn
// with the content's skinned material and its effect, covers the place its bent bone takes it to and leaves the
// straight arm's; a static mesh with the default material shows where its node stands.
#include "meshes/MeshTestSupport.h"
#include "renderer/RendererFixture.h"
#include "support/PixelProbe.h"

#include "core/Bindings/EngineBindings.h"
#include "core/LuaEnv.h"
#include "core/Math/Camera.h"
#include "core/Renderer/AnimatedMeshInstance.h"
#include "core/Renderer/DirectX/AnimatedMesh.h"
#include "core/Renderer/DirectX/DXRenderer.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/DirectX/StaticMesh.h"
#include "core/Renderer/ModelNode.h"
#include "core/Renderer/Scene.h"
#include "platform/window/Window.h"

#include <cstdlib>

namespace {

namespace gfx = platform::gfx;

constexpr int kWidth = 160, kHeight = 120;
constexpr uint32_t kBackground = 0xFF000000;

class MeshNodeGLTest : public ::testing::Test {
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
        renderer->LookThrough(&camera);
        Lua().Close();
        tessel::RegisterEngineLuaBindings();
        for (const char* script : {"skinnedMaterial.lua", "defaultMaterial.lua"})
            ASSERT_EQ(Lua().DoFile(std::string(GM_SOURCE_DIR) + "/content/Shaders/Scripts/" + script), 0);
    }
    void TearDown() override
    {
        for (tessel::ModelNode* added : {&node, &prop})
            if (scene.Contains(added))
                scene.RemoveNode(added);
        Resources().ReleaseAll();
        renderer.reset();
        window.reset();
        Lua().Close();
    }
    static tessel::ResourceManager& Resources() { return tessel::Singleton<tessel::ResourceManager>::Instance(); }
    static tessel::LuaEnv& Lua() { return tessel::Singleton<tessel::LuaEnv>::Instance(); }

    // The pixel a point of the world shows at.
    uint32_t PixelOf(const gfx::Image& image, const math::Vector3& point)
    {
        const math::Matrix4 viewProjection = math::Matrix4Multiply(camera.GetViewMatrix(), camera.GetProjection());
        const math::Vector3 ndc = math::Vector3TransformCoord(point, viewProjection);
        return image.PixelArgb(static_cast<uint32_t>((ndc.x + 1) / 2 * image.Width()),
                               static_cast<uint32_t>((1 - ndc.y) / 2 * image.Height()));
    }

    // The rig's arm on the node, posed by the instance and drawn with the content's skinned material; false
    // when any of them is missing.
    bool ShowArm(const std::string& rig, tessel::AnimatedMeshInstance& instance)
    {
        dir.Write("arm.x", rig);
        auto* arm = Resources().Get<tessel::AnimatedMesh>(dir.Path("arm.x"), false);
        auto* effect = Resources().Get<tessel::ShaderEffect>("skinnedMaterial", false);
        if (arm == nullptr || effect == nullptr || !instance.Init(arm))
            return false;
        EXPECT_FALSE(effect->IsStandIn()) << "the skinned material itself, not the default in its place";
        node.animatedMesh = arm;
        node.animationInstance = &instance;
        node.effect = effect;
        node.renderable = true;
        scene.AddNode(&node);
        return true;
    }

    renderertest::RunTreeFolder folder;  // the renderer's own effects are found from the client's folder
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<tessel::DXRenderer> renderer;
    math::Camera camera;
    tessel::Scene scene;
    tessel::ModelNode node{true};
    tessel::ModelNode prop{false};
    script_test::TempDir dir;
};

TEST_F(MeshNodeGLTest, TheArmShowsWhereItsBentBoneTakesIt)
{
    tessel::AnimatedMeshInstance instance;
    ASSERT_TRUE(ShowArm(meshtest::kArmRig, instance));
    ASSERT_EQ(node.animatedMesh->GetMaxVertexInfluences(), 1u);

    for (const meshtest::ArmPose& pose : meshtest::kArmPoses) {
        ASSERT_TRUE(instance.PlayAnimation(pose.animation));
        instance.Update(0.1);
        renderer->RenderFrame(&scene);
        gfx::Image image;
        ASSERT_EQ(renderer->GetDevice()->ReadBackBuffer(image), gfx::Result::Ok);
        EXPECT_FALSE(testsupport::Near(PixelOf(image, pose.covered), kBackground, 8)) << pose.animation;
        EXPECT_TRUE(testsupport::Near(PixelOf(image, pose.bare), kBackground, 2)) << pose.animation;
    }
}

TEST_F(MeshNodeGLTest, AVertexOfTwoBonesGoesHalfWayWithEach)
{
    // The tip's two vertices weigh half on the shoulder and half on the raised elbow: (4, 0) goes to (3, 1) and
    // (4, 1) to (2.5, 1.5), between where each bone alone takes it.
    std::string rig = meshtest::kArmRig;
    const std::pair<std::string, std::string> changes[] = {
        {"XSkinMeshHeader { 1; 1; 2; }", "XSkinMeshHeader { 2; 2; 2; }"},
        {"\"shoulder\"; 2; 0,1; 1.0,1.0;", "\"shoulder\"; 4; 0,1,2,3; 1.0,1.0,0.5,0.5;"},
        {"\"elbow\"; 2; 2,3; 1.0,1.0;", "\"elbow\"; 2; 2,3; 0.5,0.5;"}};
    for (const auto& [from, to] : changes) {
        const size_t at = rig.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        rig.replace(at, from.size(), to);
    }
    tessel::AnimatedMeshInstance instance;
    ASSERT_TRUE(ShowArm(rig, instance));
    ASSERT_EQ(node.animatedMesh->GetMaxVertexInfluences(), 2u);
    ASSERT_TRUE(instance.PlayAnimation(2));  // raised
    instance.Update(0.1);
    renderer->RenderFrame(&scene);
    gfx::Image image;
    ASSERT_EQ(renderer->GetDevice()->ReadBackBuffer(image), gfx::Result::Ok);
    EXPECT_FALSE(testsupport::Near(PixelOf(image, math::Vector3(2.5f, 0.85f, 0)), kBackground, 8)) << "half way";
    EXPECT_TRUE(testsupport::Near(PixelOf(image, math::Vector3(3.5f, 0.25f, 0)), kBackground, 2)) << "straight";
    EXPECT_TRUE(testsupport::Near(PixelOf(image, math::Vector3(1.75f, 1.5f, 0)), kBackground, 2)) << "raised";
}

TEST_F(MeshNodeGLTest, AStaticMeshNodeShowsWhereItStands)
{
    prop.staticMesh = Resources().Get<tessel::StaticMesh>("power_cell.x", true);
    ASSERT_NE(prop.staticMesh, nullptr);
    prop.effect = Resources().Get<tessel::ShaderEffect>("defaultMaterial", false);
    ASSERT_NE(prop.effect, nullptr);
    prop.renderable = true;
    prop.SetPosition(math::Vector3(2, 0.5f, 0));
    scene.AddNode(&prop);
    renderer->RenderFrame(&scene);
    gfx::Image image;
    ASSERT_EQ(renderer->GetDevice()->ReadBackBuffer(image), gfx::Result::Ok);
    EXPECT_FALSE(testsupport::Near(PixelOf(image, math::Vector3(2, 0.85f, 0)), kBackground, 8)) << "the cell's middle";
    EXPECT_TRUE(testsupport::Near(PixelOf(image, math::Vector3(4, 0.85f, 0)), kBackground, 2)) << "beside it";
}

}  // namespace
