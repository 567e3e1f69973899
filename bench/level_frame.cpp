// Frames of a level drawn by the renderer on OpenGL at 800 x 600, as a match shows it: Ashen Crossing with its
// sky, ground, scenery and objects, and two armies of 50 animated units each (robots against zombies) in front
// of the camera, every unit's animation advanced each frame. Run under Xvfb (llvmpipe); prints the median frame
// time beside the goal (issue 21): at least 60 frames per second.
#include "core/Math/Camera.h"
#include "core/Renderer/DirectX/DXRenderer.h"
#include "core/Renderer/Environment.h"
#include "core/Renderer/RenderNodeFactory.h"
#include "core/Renderer/Scene.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "platform/window/Window.h"
#include "tests/support/ContentMaterials.h"
#include "tests/support/LevelShowcase.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kWarmUpFrames = 30;
constexpr int kMeasuredFrames = 300;
constexpr double kGoalFramesPerSecond = 60.0;
constexpr int kUnitsPerSide = 50;

platform::MessageResult PassOn(platform::Window* window, platform::MessageId id, platform::WParam w, platform::LParam l)
{
    return window->DefaultProcedure(id, w, l);
}

int Fail(const char* what)
{
    std::fprintf(stderr, "bench_level_frame: %s\n", what);
    return 1;
}

}  // namespace

int main()
{
    if (chdir(GM_RUN_DIR "/Bin/Client") != 0)
        return Fail("no run tree");
    std::unique_ptr<platform::Window> window = platform::CreatePlatformWindow();
    platform::WindowDesc desc;
    desc.title = "level frame benchmark";
    desc.width = kWidth;
    desc.height = kHeight;
    if (window == nullptr || !window->Create(desc, &PassOn) ||
        window->NativeHandle() == nullptr)
        return Fail("no window: run it under an X display (xvfb-run)");
    window->Show();
    auto renderer = std::make_unique<tessel::DXRenderer>(window.get(), kWidth, kHeight, false);
    tessel::ResourceManager& resources = tessel::Singleton<tessel::ResourceManager>::Instance();
    resources.SetMediaPath("../../media/");
    resources.SetRenderer(renderer.get());
    resources.SetDevice(renderer->GetDevice());
    tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
    if (!testsupport::LoadContentMaterials() || lua.DoFile("../Scripts/Enumerations.lua") != 0 ||
        lua.DoFile("../Scripts/UnitTuning.lua") != 0)
        return Fail("the content's scripts did not run");
    tessel::Singleton<tessel::RenderNodeFactory>::Instance().Init("../Scripts/Objects/");

    tessel::Scene scene;
    auto environment = std::make_unique<tessel::Environment>(&scene);
    if (!environment->Load(tessel::Environment::LevelPath("AshenCrossing.lua")))
        return Fail("the level did not load");
    testsupport::LevelShowcase showcase(scene);
    showcase.PlaceObjectMap(*environment);
    // Two armies meeting at the river, ten abreast in five ranks each, every class of unit among them.
    const char classes[] = {'H', 'G', 'J', 'F', 'H'};
    for (int rank = 0; rank < 5; ++rank) {
        showcase.AddSquad(classes[rank], 1, 10, 10, 4.5f, -20.0f, -24.0f + 4.0f * rank);
        showcase.AddSquad(classes[rank], 2, 10, 10, 4.5f, -20.0f, 8.0f + 4.0f * rank);
    }
    math::Camera camera;
    camera.SetPerspective(1.0f, static_cast<float>(kWidth) / kHeight, 0.5f, 2000.0f);
    camera.LookAt(math::Vector3(0, 2, 0), math::Vector3(0, 30, 75), math::Vector3(0, 1, 0));
    renderer->SetCamera(&camera);
    renderer->SetView(camera.GetViewMatrix());
    renderer->SetProjection(camera.GetProjection());

    std::vector<double> frames;
    using Clock = std::chrono::steady_clock;
    for (int frame = 0; frame < kWarmUpFrames + kMeasuredFrames; ++frame) {
        const Clock::time_point start = Clock::now();
        showcase.Animate(1.0 / 60.0);
        renderer->RenderFrame(&scene);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (frame >= kWarmUpFrames)
            frames.push_back(ms);
    }
    size_t animatedInView = 0;
    for (tessel::RenderNode* node : scene.GetRenderList())
        animatedInView += node->kind == tessel::RenderNode::kSkinnedMesh;
    std::sort(frames.begin(), frames.end());
    const double median = frames[frames.size() / 2];
    std::printf("level frame at %d x %d, %zu animated units in view (%zu in the level), %zu draws culled in:\n",
                kWidth, kHeight, animatedInView, showcase.AnimatedCount(), scene.GetRenderList().size());
    std::printf("  median frame %.2f ms = %.1f frames per second (fastest %.2f ms, slowest %.2f ms)\n", median,
                1000.0 / median, frames.front(), frames.back());
    std::printf("  goal: at least %.0f frames per second (%.2f ms): %s\n", kGoalFramesPerSecond,
                1000.0 / kGoalFramesPerSecond, 1000.0 / median >= kGoalFramesPerSecond ? "met" : "MISSED");
    showcase.Clear();
    environment.reset();
    resources.ReleaseAll();
    renderer.reset();
    return 0;
}
