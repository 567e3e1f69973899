// Each of the game's levels drawn by the renderer on OpenGL from a fixed camera beside a piece of its scenery:
// the sky at the top of the frame, the lit ground at the bottom and the scenery where it stands, each probed
// against the same frame drawn without it. A picture of the probed view and one over the whole level, with the
// players' bases, heroes and squads, go to build/test-output/<test>/.
#include "levels/LevelRunTree.h"

#include "core/Math/Camera.h"
#include "core/Renderer/DirectX/DXRenderer.h"
#include "core/Math/Viewport.h"
#include "core/Renderer/DirectX/StaticMesh.h"
#include "core/Renderer/Environment.h"
#include "core/Renderer/ModelNode.h"
#include "core/Renderer/Terrain.h"
#include "core/Renderer/RenderNodeFactory.h"
#include "core/Renderer/Scene.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "platform/gfx/Device.h"
#include "platform/window/null/NullWindow.h"
#include "support/CloseLuaAtExit.h"
#include "support/ContentMaterials.h"
#include "support/GLTestWindow.h"
#include "support/LevelShowcase.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <cmath>

#include <unistd.h>

namespace {

namespace gfx = platform::gfx;

constexpr int kWidth = 400, kHeight = 300;

const auto* const kCloseLua = ::testing::AddGlobalTestEnvironment(new testsupport::CloseLuaAtExit);

// The test program's one GL window, offered to the renderer as a program's window would be.
class SharedGLWindow : public platform::NullWindow {
public:
    explicit SharedGLWindow(SDL_Window* window) : m_window(window) {}
    void* NativeHandle() const override { return m_window; }

private:
    SDL_Window* m_window;
};

struct Rgb {
    int r, g, b;
    int Brightness() const { return r + g + b; }
};

Rgb At(const gfx::Image& image, int x, int y)
{
    const uint32_t p = image.PixelArgb(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    return Rgb{static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
}

int Difference(const Rgb& a, const Rgb& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class LevelsGLTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        std::string error;
        SDL_Window* sdl = testsupport::SharedGLTestWindow(kWidth, kHeight, &error);
        ASSERT_NE(sdl, nullptr) << error;
        ASSERT_EQ(chdir(tree.ClientFolder().c_str()), 0);
        tree.WriteLevelList({});
        window = std::make_unique<SharedGLWindow>(sdl);
        renderer = std::make_unique<tessel::DXRenderer>(window.get(), kWidth, kHeight, false);
        ASSERT_EQ(renderer->GetDevice()->Kind(), gfx::BackendKind::OpenGL);
        Resources().SetMediaPath("../../media/");
        Resources().SetRenderer(renderer.get());
        Resources().SetDevice(renderer->GetDevice());
        renderer->SetClearColor(tessel::ColorRGB(0, 0, 0));
        ::testing::internal::CaptureStderr();
        const bool loaded = testsupport::LoadContentMaterials();
        const std::string errors = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(loaded) << errors;
        ASSERT_EQ(Lua().DoFile("../Scripts/Enumerations.lua"), 0);
        ASSERT_EQ(Lua().DoFile("../Scripts/UnitTuning.lua"), 0);
        tessel::Singleton<tessel::RenderNodeFactory>::Instance().Init("../Scripts/Objects/");
        environment = std::make_unique<tessel::Environment>(&scene);
        ASSERT_TRUE(environment->Load(tessel::Environment::LevelPath(GetParam()))) << environment->GetLastError();
    }

    void TearDown() override
    {
        showcase.Clear();
        environment.reset();
        Resources().ReleaseAll();
        Resources().SetDevice(nullptr);
        Resources().SetRenderer(nullptr);
        renderer.reset();
    }

    static tessel::ResourceManager& Resources() { return tessel::Singleton<tessel::ResourceManager>::Instance(); }
    static tessel::LuaEnv& Lua() { return tessel::Singleton<tessel::LuaEnv>::Instance(); }

    void Look(const math::Vector3& target, const math::Vector3& eye)
    {
        camera.SetPerspective(1.0f, static_cast<float>(kWidth) / kHeight, 0.5f, 2000.0f);
        camera.LookAt(target, eye, math::Vector3(0, 1, 0));
        renderer->LookThrough(&camera);
    }

    gfx::Image Frame()
    {
        renderer->RenderFrame(&scene);
        gfx::Image image;
        EXPECT_EQ(renderer->GetDevice()->ReadBackBuffer(image), gfx::Result::Ok);
        return image;
    }

    // The frame drawn with the node hidden.
    gfx::Image FrameWithout(tessel::RenderNode& node)
    {
        node.visible = false;
        gfx::Image image = Frame();
        node.visible = true;
        return image;
    }

    // The ruined pillar nearest the middle of the map: the piece of scenery the fixed camera looks at.
    tessel::RenderNode* CentralPillar() const
    {
        tessel::RenderNode* nearest = nullptr;
        for (tessel::RenderNode* node : environment->GetStaticObjects()) {
            auto* model = dynamic_cast<tessel::ModelNode*>(node);
            const bool pillar = model != nullptr && model->staticMesh != nullptr &&
                                model->staticMesh->GetName().find("ruined_pillar") != std::string::npos;
            if (pillar && (nearest == nullptr ||
                           math::Vector3Length(node->GetPosition()) < math::Vector3Length(nearest->GetPosition())))
                nearest = node;
        }
        return nearest;
    }

    // The pixel a world point is drawn at.
    void ScreenPoint(const math::Vector3& point, int& x, int& y)
    {
        const math::Vector3 screen = math::Vector3Project(point, renderer->GetViewport(), camera.GetProjection(),
                                                          camera.GetViewMatrix(), math::Matrix4());
        x = static_cast<int>(screen.x);
        y = static_cast<int>(screen.y);
    }

    // The ground's height under a point.
    float GroundAt(float x, float z) const
    {
        tessel::Node probe;
        probe.SetCapsule(math::Capsule(math::Vector3(0, 0, 0), math::Vector3(0, 2, 0), 0.5f));
        probe.SetPosition(math::Vector3(x, 0, z));
        EXPECT_TRUE(environment->GetTerrain()->ClampNode(probe));
        return probe.GetPosition().y;
    }

    levelstest::LevelRunTree tree{"levels-gl-test"};
    std::unique_ptr<SharedGLWindow> window;
    std::unique_ptr<tessel::DXRenderer> renderer;
    math::Camera camera;
    tessel::Scene scene;
    std::unique_ptr<tessel::Environment> environment;
    testsupport::LevelShowcase showcase{scene};
};

TEST_P(LevelsGLTest, FromBesideItsSceneryTheSkyIsAboveTheLitGroundBelowAndTheSceneryWhereItStands)
{
    tessel::RenderNode* scenery = CentralPillar();
    ASSERT_NE(scenery, nullptr);
    const math::Vector3 foot = scenery->GetPosition();
    Look(foot + math::Vector3(0, 1.7f, 0), foot + math::Vector3(0, 2.5f, 12));
    const gfx::Image frame = Frame();
    testsupport::SaveTestPicture(frame, "probed view");

    const int middle = kWidth / 2;
    int objectX = 0, objectY = 0;
    ScreenPoint(foot + math::Vector3(0, 1.2f, 0), objectX, objectY);
    const Rgb sky = At(frame, middle, 3), ground = At(frame, middle, kHeight - 4), object = At(frame, objectX, objectY);
    SCOPED_TRACE("sky " + std::to_string(sky.r) + " " + std::to_string(sky.g) + " " + std::to_string(sky.b) +
                 ", ground " + std::to_string(ground.r) + " " + std::to_string(ground.g) + " " +
                 std::to_string(ground.b) + ", scenery " + std::to_string(object.r) + " " + std::to_string(object.g) +
                 " " + std::to_string(object.b));
    // The sky: a daylight blue, where the frame without it keeps the black it was cleared to.
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(sky.Brightness(), 150);
    EXPECT_LT(At(FrameWithout(environment->GetSkyNode()), middle, 3).Brightness(), 6);
    // The ground: the material's colour under the sun, brighter than its ambient light alone could make it.
    const math::Vector4 diffuse = environment->GetTerrainNode().effect->GetMaterial().GetDiffuse();
    const math::Vector4 ambient = environment->GetTerrainNode().effect->GetMaterial().GetAmbient();
    const float unlit = 255.0f * 1.2f * (diffuse.x * ambient.x + diffuse.y * ambient.y + diffuse.z * ambient.z);
    EXPECT_GT(static_cast<float>(ground.Brightness()), 1.3f * unlit);
    EXPECT_GT(ground.r + ground.g, 2 * ground.b) << "an earthy colour, not the sky";
    EXPECT_GT(Difference(At(FrameWithout(environment->GetTerrainNode()), middle, kHeight - 4), ground), 30);
    // The scenery stands in the middle of the view: without it the ground or the sky shows there.
    EXPECT_GT(Difference(At(FrameWithout(*scenery), objectX, objectY), object), 20);
}

TEST_P(LevelsGLTest, APictureOfTheWholeLevelWithBothSidesAtTheirBases)
{
    showcase.PlaceObjectMap(*environment);
    EXPECT_GT(showcase.AnimatedCount(), 10u);
    showcase.Animate(0.3);
    // From high above the southern edge, the whole ground in view.
    Look(math::Vector3(0, 0, -40), math::Vector3(0, 260, 300));
    const gfx::Image overview = Frame();
    testsupport::SaveTestPicture(overview, "overview");
    // Near player 2's base, closer in.
    const auto& map = environment->GetObjectMap();
    const auto base = std::find_if(map.begin(), map.end(), [](const auto& e) { return e.code == 'L' && e.owner == 2; });
    ASSERT_NE(base, map.end());
    const math::Vector3 toCentre = math::Vector3Normalize(math::Vector3(-base->x, 0, -base->z));
    const math::Vector3 side(toCentre.z, 0, -toCentre.x);
    const math::Vector3 target = math::Vector3(base->x, 0, base->z) + toCentre * 14.0f;
    const math::Vector3 eye = math::Vector3(base->x, 0, base->z) + toCentre * 48.0f + side * 14.0f;
    Look(target + math::Vector3(0, GroundAt(target.x, target.z) + 2.0f, 0),
         eye + math::Vector3(0, GroundAt(eye.x, eye.z) + 13.0f, 0));
    testsupport::SaveTestPicture(Frame(), "base");
    // Not one pixel left as cleared: the sky and the ground fill the frame.
    int black = 0;
    for (uint32_t y = 0; y < overview.Height(); y += 4)
        for (uint32_t x = 0; x < overview.Width(); x += 4)
            black += (overview.PixelArgb(x, y) & 0xFFFFFF) == 0;
    EXPECT_EQ(black, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelsGLTest, ::testing::ValuesIn(levelstest::ContentLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param.substr(0, info.param.size() - 4);
                         });

}  // namespace
