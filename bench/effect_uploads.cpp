// The cost of an effect's parameter uploads per draw, on OpenGL (run it under Xvfb; llvmpipe does the drawing):
// the skinned-mesh effect of the content, one pass begun, many draws of one triangle that covers no pixel, with
// each draw setting what a draw callback sets. Once with every value uploaded at every draw, as the device did
// before it uploaded only what changed since a program last drew, then with changed-only uploads.
// Goal: changed-only uploads cost less per draw than uploading every value.
#include "platform/gfx/Device.h"
#include "platform/gfx/Effect.h"
#include "tests/support/GLTestWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace gfx = platform::gfx;

constexpr int kDraws = 20000;
constexpr int kRuns = 15;
constexpr int kBones = 22;

struct Scene {
    gfx::Device& device;
    gfx::Effect& effect;
    gfx::ParameterHandle world, worldViewProjection, palette;
    math::Matrix4 bones[kBones];
};

void DrawTriangle(gfx::Device& device)
{
    const float triangle[9] = {0, 0, -5, 0, 0, -5, 0, 0, -5};  // one point: nothing to fill
    device.DrawPrimitiveUP(gfx::PrimitiveType::TriangleList, 1, triangle, 3 * sizeof(float));
}

// Microseconds per draw, the median of several runs; `perDraw` sets what the draw sets before it draws, and
// `draw` is what stands for the draw: the whole draw, or the program's uploads alone.
double MicrosecondsPerDraw(Scene& scene, const std::function<void(int)>& perDraw, const std::function<void()>& draw)
{
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kDraws; ++i) {
            perDraw(i);
            draw();
        }
        gfx::Image image;
        scene.device.ReadBackBuffer(image);  // waits until everything drawn is done
        const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
        runs.push_back(spent.count() / kDraws);
    }
    std::sort(runs.begin(), runs.end());
    return runs[kRuns / 2];
}

void SetObject(Scene& scene, int i)
{
    const math::Matrix4 world = math::Matrix4Translation(static_cast<float>(i % 97), 0, 0);
    scene.effect.SetMatrix(scene.world, world);
    scene.effect.SetMatrix(scene.worldViewProjection, world);
}

void SetPalette(Scene& scene, int i)
{
    scene.bones[i % kBones] = math::Matrix4Translation(0, static_cast<float>(i % 89), 0);
    scene.effect.SetMatrixArray(scene.palette, scene.bones, kBones);
}

}  // namespace

int main()
{
    std::string error;
    SDL_Window* window = testsupport::SharedGLTestWindow(64, 64, &error);
    if (window == nullptr) {
        std::fprintf(stderr, "no GL window (run under xvfb-run): %s\n", error.c_str());
        return 1;
    }
    gfx::PresentParams params;
    params.width = params.height = 64;
    auto device = gfx::Device::Create(gfx::BackendKind::OpenGL, window, params, &error);
    const std::string path = std::string(GM_SOURCE_DIR) + "/content/Shaders/Scripts/Effects/SkinnedMesh.effect";
    std::string messages;
    auto effect = device ? gfx::Effect::CreateFromFile(*device, path, &messages) : nullptr;
    if (!effect) {
        std::fprintf(stderr, "cannot draw with %s: %s%s\n", path.c_str(), error.c_str(), messages.c_str());
        return 1;
    }
    Scene scene{*device, *effect, effect->GetParameterBySemantic("world"),
                effect->GetParameterBySemantic("worldviewprojection"),
                effect->GetParameterBySemantic("transformarray"), {}};
    effect->SetVector(effect->GetParameterBySemantic("diffuse"), math::Vector4(1, 1, 1, 1));
    effect->SetVector(effect->GetParameterBySemantic("sundirection"), math::Vector4(0, 1, 0, 1));
    effect->SetMatrixArray(scene.palette, scene.bones, kBones);
    device->SetFvf(gfx::Fvf::XYZ);
    device->BeginScene();
    effect->Begin(nullptr);
    effect->BeginPass(0);
    const gfx::ShaderProgram* program = effect->PassProgram(effect->GetCurrentTechnique(), 0);
    const gfx::StateBlock state = device->CaptureState();

    struct Case {
        const char* what;
        bool palette;
        bool everything;
    } const cases[] = {{"world changes", false, true},
                       {"world changes", false, false},
                       {"world and a bone of the palette change", true, true},
                       {"world and a bone of the palette change", true, false}};
    std::printf("Effect parameter uploads per draw: SkinnedMesh.effect (%d-bone palette), %d draws, median of %d "
                "runs\n",
                kBones, kDraws, kRuns);
    std::printf("  %-72s %9s %9s\n", "", "uploads", "whole draw");
    double uploads[4], draws[4];
    for (int c = 0; c < 4; ++c) {
        const Case& k = cases[c];
        auto set = [&](int i) {
            SetObject(scene, i);
            if (k.palette)
                SetPalette(scene, i);
            if (k.everything)
                program->ForgetUploads();
        };
        const double setOnly = MicrosecondsPerDraw(scene, set, [] {});
        uploads[c] = MicrosecondsPerDraw(scene, set, [&] { program->Apply(state, false); }) - setOnly;
        draws[c] = MicrosecondsPerDraw(scene, set, [&] { DrawTriangle(scene.device); });
        std::printf("  %-72s %6.3f us %6.3f us\n",
                    (std::string(k.everything ? "every value uploaded (before), " : "changed only (after), ") + k.what)
                        .c_str(),
                    uploads[c], draws[c]);
    }
    effect->End();
    device->EndScene();
    const bool met = uploads[1] < uploads[0] && uploads[3] < uploads[2];
    std::printf("Upload cost per draw: before %.3f us, after %.3f us; with the palette: before %.3f us, after %.3f us."
                "\nGoal: changed-only uploads cost less per draw than uploading every value: %s\n",
                uploads[0], uploads[1], uploads[2], uploads[3], met ? "met" : "MISSED");
    return 0;
}
