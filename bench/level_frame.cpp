// Frames of a level drawn by the renderer on OpenGL at 800 x 600, as a match shows it: Ashen Crossing with its
// sky, ground, scenery and objects, and two armies of 50 animated units each (robots against zombies) in front
// of the camera, every unit's animation advanced each frame. Run under Xvfb (llvmpipe); prints the median frame
// time beside the goal (issue 21): at least 60 frames per second; then the same frame with the units, the sky and
// everything hidden in turn, to show what each part costs.
#include "core/Math/Camera.h"
#include "core/Renderer/DirectX/DXRenderer.h"
#include "core/Renderer/Environment.h"
#include "core/Renderer/RenderNodeFactory.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/Terrain.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "platform/window/Window.h"
#include "tests/support/ContentMaterials.h"
#include "tests/support/LevelShowcase.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kWarmUpFrames = 30;
constexpr int kMeasuredFrames = 300;
constexpr double kGoalFramesPerSecond = 60.0;
constexpr int kUnitsPerSide = 50;
constexpr int kRanks = 5;

platform::MessageResult PassOn(platform::Window* window, platform::MessageId id, platform::WParam w, platform::LParam l)
{
    return window->DefaultProcedure(id, w, l);
}

using Clock = std::chrono::steady_clock;

// Processor time in milliseconds: of the whole process (every one of the rasteriser's threads with the main one)
// and of the calling thread alone. Unlike the wall-clock times they change little with the machine's load.
double ProcessCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

struct Measurement {
    std::vector<double> frames;  // sorted, in milliseconds
    double processCpuPerFrame = 0.0, mainThreadCpuPerFrame = 0.0;
};

template <class DrawFrame>
Measurement MeasureFrames(DrawFrame draw)
{
    Measurement result;
    double processStart = 0.0, threadStart = 0.0;
    for (int frame = 0; frame < kWarmUpFrames + kMeasuredFrames; ++frame) {
        if (frame == kWarmUpFrames) {
            processStart = ProcessCpuMs();
            threadStart = ThreadCpuMs();
        }
        const Clock::time_point start = Clock::now();
        draw();
        if (frame >= kWarmUpFrames)
            result.frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    result.processCpuPerFrame = (ProcessCpuMs() - processStart) / kMeasuredFrames;
    result.mainThreadCpuPerFrame = (ThreadCpuMs() - threadStart) / kMeasuredFrames;
    std::sort(result.frames.begin(), result.frames.end());
    return result;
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
    const char classes[kRanks] = {'H', 'G', 'J', 'F', 'H'};
    constexpr int abreast = kUnitsPerSide / kRanks;
    for (int rank = 0; rank < kRanks; ++rank) {
        showcase.AddSquad(classes[rank], 1, abreast, abreast, 4.5f, -20.0f, -24.0f + 4.0f * rank);
        showcase.AddSquad(classes[rank], 2, abreast, abreast, 4.5f, -20.0f, 8.0f + 4.0f * rank);
    }
    math::Camera camera;
    camera.SetPerspective(1.0f, static_cast<float>(kWidth) / kHeight, 0.5f, 2000.0f);
    camera.LookAt(math::Vector3(0, 2, 0), math::Vector3(0, 30, 75), math::Vector3(0, 1, 0));
    renderer->LookThrough(&camera);

    // The frame as a match draws it, then with parts of the scene hidden, to show what each part costs.
    struct Part {
        const char* name;
        std::vector<tessel::RenderNode*> hidden;
    };
    std::vector<tessel::RenderNode*> everything(showcase.Nodes().begin(), showcase.Nodes().end());
    everything.insert(everything.end(), environment->GetStaticObjects().begin(), environment->GetStaticObjects().end());
    everything.push_back(&environment->GetSkyNode());
    everything.push_back(&environment->GetTerrainNode());
    const Part parts[] = {{"the whole frame", {}},
                          {"without the units and objects", showcase.Nodes()},
                          {"without the sky", {&environment->GetSkyNode()}},
                          {"the frame with nothing in the scene", everything}};
    double wholeFrame = 0.0;
    for (const Part& part : parts) {
        for (tessel::RenderNode* node : part.hidden)
            node->visible = false;
        double animating = 0.0;
        const Measurement measured = MeasureFrames([&] {
            const Clock::time_point start = Clock::now();
            showcase.Animate(1.0 / 60.0);
            animating += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            // As the client's session does every frame: the ground's chunks in view, and their detail.
            environment->GetTerrain()->UpdateLOD(camera);
            renderer->RenderFrame(&scene);
        });
        for (tessel::RenderNode* node : part.hidden)
            node->visible = true;
        const std::vector<double>& frames = measured.frames;
        const double median = frames[frames.size() / 2];
        if (wholeFrame == 0.0) {
            wholeFrame = median;
            size_t animatedInView = 0;
            for (tessel::RenderNode* node : scene.GetRenderList())
                animatedInView += node->kind == tessel::RenderNode::kSkinnedMesh;
            std::printf("Ashen Crossing at %d x %d, %zu animated units in view (%zu in the level), %zu nodes drawn\n",
                        kWidth, kHeight, animatedInView, showcase.AnimatedCount(), scene.GetRenderList().size());
        }
        std::printf("  %-38s median %6.2f ms (%5.1f frames per second; fastest %.2f, slowest %.2f; animation %.2f)\n",
                    part.name, median, 1000.0 / median, frames.front(), frames.back(),
                    animating / static_cast<double>(kWarmUpFrames + kMeasuredFrames));
        std::printf("  %-38s processor time per frame: %6.2f ms in all threads, %6.2f ms in the main thread\n", "",
                    measured.processCpuPerFrame, measured.mainThreadCpuPerFrame);
    }
    std::printf("  goal: at least %.0f frames per second (%.2f ms) for the whole frame: %s\n", kGoalFramesPerSecond,
                1000.0 / kGoalFramesPerSecond, 1000.0 / wholeFrame >= kGoalFramesPerSecond ? "met" : "MISSED");
    showcase.Clear();
    environment.reset();
    resources.ReleaseAll();
    renderer.reset();
    return 0;
}
