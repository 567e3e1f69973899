// Materials and the atmosphere on OpenGL, through the renderer: one mesh drawn with "defaultMaterial" and with
// a second material shows each material's colour, and the sky takes the level's atmosphere, a new sun reaching
// it after the atmosphere loads again. Screenshots of what was checked go to build/test-output/<test>/.
#include "core/Math/Camera.h"
#include "core/Renderer/Atmosphere.h"
#include "core/Renderer/DirectX/DXRenderer.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/DirectX/StaticMesh.h"
#include "core/Renderer/ModelNode.h"
#include "core/Renderer/Scene.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "platform/gfx/Device.h"
#include "platform/window/null/NullWindow.h"
#include "support/CloseLuaAtExit.h"
#include "support/ContentMaterials.h"
#include "support/GLTestWindow.h"
#include "support/PixelProbe.h"
#include "support/PrivateRunTree.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

namespace gfx = platform::gfx;

constexpr int kWidth = 160, kHeight = 120;
// Opaque black as ARGB. It must match the clear colour given to the renderer in SetUp, since
// CoveredColour uses it to tell background from mesh.
constexpr uint32_t kClear = 0xFF000000u;

// Registered while the program's globals are initialised, which is before the tests run.
// GoogleTest takes ownership of the environment, so the pointer must not be deleted.
const auto* const kCloseLua = ::testing::AddGlobalTestEnvironment(new testsupport::CloseLuaAtExit);

// The test program's one GL window, offered to the renderer as a program's window would be.
class SharedGLWindow : public platform::NullWindow {
public:
    // Borrows the SDL window, which is shared between tests, and does not destroy it.
    explicit SharedGLWindow(SDL_Window* window) : m_window(window) {}
    void* NativeHandle() const override { return m_window; }

private:
    SDL_Window* m_window;
};

// Serves first as running sums and then as the mean. With pixels at 0 the channels stay 0 and say
// nothing about a colour, so tests check the count first.
struct Colour {
    double r = 0, g = 0, b = 0;
    int pixels = 0;
};

class MaterialsGLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        SDL_Window* sdl = testsupport::SharedGLTestWindow(kWidth, kHeight, &error);
        ASSERT_NE(sdl, nullptr) << error;
        // The relative paths used later, such as the media path and the scripts written by the sky
        // test, start from this private folder, so the change must come before them.
        ASSERT_EQ(chdir(testsupport::PrivateClientFolder("materials-gl-test").c_str()), 0);
        window = std::make_unique<SharedGLWindow>(sdl);
        renderer = std::make_unique<tessel::DXRenderer>(window.get(), kWidth, kHeight, false);
        ASSERT_EQ(renderer->GetDevice()->Kind(), gfx::BackendKind::OpenGL);
        // The resource manager is a singleton that outlives each test, so it is pointed at this
        // test's renderer and device before the materials load. TearDown takes both away again.
        Resources().SetMediaPath("../../media/");
        Resources().SetRenderer(renderer.get());
        Resources().SetDevice(renderer->GetDevice());
        renderer->SetClearColor(tessel::ColorRGB(0, 0, 0));
        ::testing::internal::CaptureStderr();
        // Error output is captured during the load and joined to the assertion's message. The
        // capture ends before the assertion, so a failure does not leave it running.
        const bool loaded = testsupport::LoadContentMaterials();
        const std::string errors = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(loaded) << errors;
    }

    // The order matters. Nodes leave the scene first, because rocks is declared after scene and is
    // therefore destroyed before it. Resources are released while the device still exists, and the
    // manager's pointers are cleared before the renderer goes.
    void TearDown() override
    {
        for (tessel::Node* node : added)
            scene.RemoveNode(node);
        Resources().ReleaseAll();
        Resources().SetDevice(nullptr);
        Resources().SetRenderer(nullptr);
        renderer.reset();
    }

    static tessel::ResourceManager& Resources() { return tessel::Singleton<tessel::ResourceManager>::Instance(); }
    static tessel::LuaEnv& Lua() { return tessel::Singleton<tessel::LuaEnv>::Instance(); }

    // Takes the target first and the eye second, the order Camera::LookAt uses.
    void Look(const math::Vector3& target, const math::Vector3& eye)
    {
        // The cast makes this a floating-point division: 160 / 120 as integers would give 1
        // instead of 1.333 and stretch the picture.
        camera.SetPerspective(1.0f, static_cast<float>(kWidth) / kHeight, 0.1f, 500.0f);
        camera.LookAt(target, eye, math::Vector3(0, 1, 0));
        renderer->LookThrough(&camera);
    }

    // Reads what was last drawn, so it has to follow the drawing. A failed read is recorded
    // without stopping, and the picture is saved before the test's own checks, so it is there to
    // look at when they fail.
    gfx::Image Picture(const std::string& screenshot)
    {
        gfx::Image image;
        EXPECT_EQ(renderer->GetDevice()->ReadBackBuffer(image), gfx::Result::Ok);
        testsupport::SaveTestPicture(image, screenshot);
        return image;
    }

    // The mean colour (0..255) of the pixels of columns [left, right) that are not the clear colour.
    static Colour CoveredColour(const gfx::Image& image, uint32_t left, uint32_t right)
    {
        Colour mean;
        for (uint32_t y = 0; y < image.Height(); ++y)
            for (uint32_t x = left; x < right; ++x) {
                const uint32_t p = image.PixelArgb(x, y);
                // A small tolerance, so that pixels almost as dark as the background do not pull
                // the mean down.
                if (testsupport::Near(p, kClear, 4))
                    continue;
                mean.r += (p >> 16) & 0xFF;
                mean.g += (p >> 8) & 0xFF;
                mean.b += p & 0xFF;
                ++mean.pixels;
            }
        // With nothing covered the division is skipped, and the zero count tells the caller so.
        if (mean.pixels > 0) {
            mean.r /= mean.pixels;
            mean.g /= mean.pixels;
            mean.b /= mean.pixels;
        }
        return mean;
    }

    // Scene and added keep raw pointers to the node. Holding it through a unique_ptr keeps its
    // address, and the returned reference, valid when rocks grows.
    tessel::ModelNode& AddRock(const char* material, float x)
    {
        rocks.emplace_back(std::make_unique<tessel::ModelNode>());
        tessel::ModelNode& rock = *rocks.back();
        rock.staticMesh = Resources().Get<tessel::StaticMesh>("rock_large.x", true);
        rock.effect = Resources().Get<tessel::ShaderEffect>(material, false);
        EXPECT_TRUE(rock.staticMesh && rock.effect) << material;
        rock.GetTransform().SetScale(math::Vector3(3, 3, 3));
        rock.SetPosition(math::Vector3(x, -1, 0));
        scene.AddNode(&rock);
        added.push_back(&rock);
        return rock;
    }

    // The sky dome as a cube about the eye: each corner's position is the direction it is seen in.
    void DrawSky(tessel::ShaderEffect& sky)
    {
        static const float corners[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                            {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
        // Two triangles for each of the six sides, as indices into corners.
        static const int faces[12][3] = {{0, 1, 2}, {0, 2, 3}, {4, 6, 5}, {4, 7, 6}, {0, 4, 5}, {0, 5, 1},
                                         {3, 2, 6}, {3, 6, 7}, {0, 3, 7}, {0, 7, 4}, {1, 5, 6}, {1, 6, 2}};
        float vertices[36][3];
        // Writes the corners out one after another because the draw call takes no indices.
        // Triangle 2 is {4, 6, 5}, so its second vertex lands at 2 * 3 + 1 = 7 and is corner 6,
        // (1, 1, 1).
        for (int f = 0; f < 12; ++f)
            for (int v = 0; v < 3; ++v)
                for (int c = 0; c < 3; ++c)
                    vertices[f * 3 + v][c] = corners[faces[f][v]][c];
        gfx::Device& device = *renderer->GetDevice();
        renderer->BeginScene();
        renderer->ClearAll();
        renderer->SetWorld(math::Matrix4());
        // Selecting the technique brings in the values of the frame, among them a changed sun; the
        // object's matrices follow. Both come before Begin, so the passes draw with the new
        // values.
        ASSERT_TRUE(sky.SelectTechnique());
        sky.UpdateObjectParameters();
        const uint32_t passes = sky.Begin();
        for (uint32_t pass = 0; pass < passes; ++pass) {
            sky.BeginPass(pass);
            device.SetFvf(gfx::Fvf::XYZ);
            // Twelve triangles use the 36 vertices, with a stride of three floats, 12 bytes, to
            // match the position-only format set above.
            device.DrawPrimitiveUP(gfx::PrimitiveType::TriangleList, 12, vertices, 3 * sizeof(float));
            sky.EndPass();
        }
        sky.End();
        renderer->EndScene();
    }

    // Declared before the renderer, which is given a bare pointer to it, so that the window is
    // destroyed after it.
    std::unique_ptr<SharedGLWindow> window;
    std::unique_ptr<tessel::DXRenderer> renderer;
    math::Camera camera;
    tessel::Scene scene;
    std::vector<std::unique_ptr<tessel::ModelNode>> rocks;
    std::vector<tessel::Node*> added;
};

TEST_F(MaterialsGLTest, OneMeshShowsTheColourOfEachMaterial)
{
    // A material is a Lua function looked up by its name, so this has to run before AddRock asks
    // for "redClay". DoString returns 0 on success.
    ASSERT_EQ(Lua().DoString("function redClay(m)\n"
                             "  m:SetEffectPath('../../Shaders/Scripts/Effects/Default.effect')\n"
                             "  m:SetAmbient(Vector4(0.35, 0.35, 0.38, 1))\n"
                             "  m:SetDiffuse(Vector4(0.9, 0.15, 0.1, 1))\n"
                             "end"),
              0);
    // The eye looks down the negative z axis, so positive x is on the right: the rock at -5 falls
    // in columns 0 to 79 and the one at 5 in columns 80 to 159, the two halves measured below.
    Look(math::Vector3(0, 0, 0), math::Vector3(0, 2, 24));
    AddRock("defaultMaterial", -5);
    AddRock("redClay", 5);
    renderer->RenderFrame(&scene);
    const gfx::Image image = Picture("default-and-red-clay");
    const Colour plain = CoveredColour(image, 0, kWidth / 2);
    const Colour clay = CoveredColour(image, kWidth / 2, kWidth);
    // Asserted first, because the mean of an empty half is black and would make the colour checks
    // meaningless.
    ASSERT_GT(plain.pixels, 100) << "the rock with the default material shows";
    ASSERT_GT(clay.pixels, 100) << "the rock with the red clay shows";
    // The default material is a grey: its channels stay together (its ambient light is a touch bluer).
    EXPECT_NEAR(plain.r, plain.g, 4.0);
    EXPECT_NEAR(plain.b, plain.g, 12.0);
    EXPECT_GT(plain.g, 60.0);
    // The red clay: red well above the others, which are well below the default's.
    EXPECT_GT(clay.r, clay.g * 3.0);
    EXPECT_GT(clay.r, clay.b * 3.0);
    // Compares the two rocks under the same light, so it does not depend on how bright the scene
    // is as a whole.
    EXPECT_LT(clay.g, plain.g * 0.5);
}

TEST_F(MaterialsGLTest, TheSkyTakesTheAtmosphereAndItsNextSun)
{
    // The stream is a temporary that closes at the end of the statement, so the script is complete
    // on disk when Load reads it.
    std::ofstream("noon.lua") << "Theta = 0.8 Phi = 1.57 Intensity = 60 Turbidity = 2.5\n"
                                 "InScatteringMultiplier = 1 ExtinctionMultiplier = 1 BetaRayMultiplier = 1\n"
                                 "BetaMieMultiplier = 0.001 HGg = 0.8\n";
    std::ofstream("evening.lua") << "Theta = 1.2 Phi = 1.57 Intensity = 60 Turbidity = 4\n"
                                    "InScatteringMultiplier = 1 ExtinctionMultiplier = 1 BetaRayMultiplier = 1\n"
                                    "BetaMieMultiplier = 0.001 HGg = 0.8\n";
    // Local to the test, so it is gone before TearDown releases the sky effect that was given its
    // address.
    tessel::Atmosphere atmosphere;
    ASSERT_TRUE(atmosphere.Load("noon.lua"));
    tessel::ShaderEffect* sky = Resources().Get<tessel::ShaderEffect>("skyMaterial", false);
    ASSERT_NE(sky, nullptr);
    sky->SetAtmosphere(&atmosphere);
    // Looking away from the sun, a little above the horizon at the top of the picture.
    Look(math::Vector3(0, 0, -10), math::Vector3(0, 0, 0));

    DrawSky(*sky);
    // Column 80 is the middle of the picture and row 2 is close to its top edge, where the view
    // reaches highest above the horizon.
    const uint32_t noon = Picture("noon").PixelArgb(kWidth / 2, 2);
    const double noonRed = (noon >> 16) & 0xFF, noonBlue = noon & 0xFF;
    EXPECT_GT(noonBlue, noonRed + 30) << std::hex << noon << ": the sky away from a high sun is blue";
    EXPECT_GT(noonBlue, 100.0) << std::hex << noon;
    EXPECT_FALSE(atmosphere.GetSun().IsChanged());

    ASSERT_TRUE(atmosphere.Load("evening.lua"));
    EXPECT_TRUE(atmosphere.GetSun().IsChanged());
    // The atmosphere is not handed over again. The technique selection inside DrawSky must notice
    // the changed sun by itself and clear the mark, as the last check confirms.
    DrawSky(*sky);
    const uint32_t evening = Picture("evening").PixelArgb(kWidth / 2, 2);
    const double eveningRed = (evening >> 16) & 0xFF, eveningBlue = evening & 0xFF;
    // Compares the ratio of blue to red rather than the brightness, since the evening sky may be
    // darker or lighter overall. The lower bound of 1 keeps a pixel without red from dividing by
    // zero.
    EXPECT_LT(eveningBlue / std::max(eveningRed, 1.0), noonBlue / std::max(noonRed, 1.0))
        << std::hex << noon << " then " << evening << ": a lower sun in hazier air warms the sky";
    EXPECT_FALSE(atmosphere.GetSun().IsChanged());
}

}  // namespace
