// Meshes on OpenGL: every content mesh loads on the GL device, a skinned arm drawn through the content's skinning
// effect bends where its bone is turned, and each unit and structure drawn on its own covers the middle of its
// picture (the pictures are kept in build/test-output/<test>/ to be looked at).
#include "effects_gl/GLFixture.h"
#include "meshes/MeshTestSupport.h"

#include "core/Renderer/AnimatedMeshInstance.h"
#include "core/Renderer/DirectX/AnimatedMesh.h"
#include "core/Renderer/DirectX/StaticMesh.h"
#include "platform/fs.h"
#include "platform/gfx/Effect.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace gfx = platform::gfx;
using testsupport::Near;

// Ends in a slash because the tests append bare file names to it.
const std::string kMedia = std::string(GM_RUN_DIR) + "/Media/";
const std::string kSkinningEffect = std::string(GM_SOURCE_DIR) + "/content/Shaders/Scripts/Effects/SkinnedMesh.effect";
const std::string kStaticEffect = std::string(GM_SOURCE_DIR) + "/content/Shaders/Scripts/Effects/LitTextured.effect";
// The clear colour doubles as the mark of an uncovered pixel, so a mesh pixel within the tolerance
// of it would count as empty.
constexpr uint32_t kBackground = 0xFF203040;

// The shared GL window with a back buffer larger than it (the back buffer is a framebuffer of its own), so the
// pictures are big enough to look at.
class MeshGLTest : public effectsgl::GLTest {
protected:
    static constexpr uint32_t kWidth = 160, kHeight = 120;

    // The device set up by the base fixture is swapped for one with the larger back buffer. The
    // old scene is closed first, and the new device gets its own BeginScene, so each test body
    // starts inside an open scene. The manager must be given the new device before a test asks it
    // for a mesh.
    void SetUp() override
    {
        GLTest::SetUp();
        device->EndScene();
        gfx::PresentParams params;
        params.width = kWidth;
        params.height = kHeight;
        std::string error;
        device = gfx::Device::Create(gfx::BackendKind::OpenGL, effectsgl::GLEnvironment::s_window, params, &error);
        ASSERT_TRUE(device) << error;
        manager.SetDevice(device.get());
        ASSERT_EQ(device->BeginScene(), gfx::Result::Ok);
    }
    // Whatever was made on the device is let go here, while the device, a member inherited from
    // the base fixture, still exists. Mesh pointers obtained from the manager must not be used
    // after this.
    void TearDown() override
    {
        manager.ReleaseAll();
        effect.reset();
        texture.reset();
    }

    // A failed load is recorded with the effect's messages but does not stop the test, so the
    // caller gets null and has to assert on the result before using it.
    std::unique_ptr<gfx::Effect> LoadEffect(const std::string& path)
    {
        std::string messages;
        auto loaded = gfx::Effect::CreateFromFile(*device, path, &messages);
        EXPECT_TRUE(loaded) << messages;
        return loaded;
    }

    // Parameters are found by semantic, so the same call serves both the skinning and the static
    // effect. The texture member has to be set beforehand, as its current pointer is what gets
    // bound.
    void SetScene(gfx::Effect& e, const math::Matrix4& world, const math::Matrix4& viewProjection, uint32_t diffuse)
    {
        // Vectors are rows here, so the world matrix comes first in the product and the view and
        // projection follow.
        e.SetMatrix(e.GetParameterBySemantic("worldviewprojection"), math::Matrix4Multiply(world, viewProjection));
        e.SetMatrix(e.GetParameterBySemantic("world"), world);
        // The colour is packed as ARGB and its alpha byte is ignored in favour of 1: 0xFFFF0000
        // becomes (1, 0, 0, 1).
        e.SetVector(e.GetParameterBySemantic("diffuse"),
                    math::Vector4(((diffuse >> 16) & 0xFF) / 255.0f, ((diffuse >> 8) & 0xFF) / 255.0f,
                                  (diffuse & 0xFF) / 255.0f, 1.0f));
        e.SetVector(e.GetParameterBySemantic("ambient"), math::Vector4(0.35f, 0.35f, 0.35f, 1.0f));
        e.SetVector(e.GetParameterBySemantic("sundirection"), math::Vector4(0.3f, 0.6f, 0.75f, 0.0f));
        e.SetTexture(e.GetParameterBySemantic("texture"), texture.get());
    }

    // Draws one pass of the effect around `draw`.
    template <class Draw>
    void DrawWith(gfx::Effect& e, Draw draw)
    {
        uint32_t passes = 0;
        // A fatal assertion leaves only the function it stands in. A failed Begin therefore
        // returns to the test, which carries on, while a failure inside the draw lambda still
        // comes back here and lets EndPass and End run.
        ASSERT_EQ(e.Begin(&passes), gfx::Result::Ok);
        ASSERT_EQ(e.BeginPass(0), gfx::Result::Ok);
        draw();
        e.EndPass();
        e.End();
    }

    // Several pictures are drawn into one back buffer, so colour and depth are both reset before
    // each; otherwise the last mesh would stay visible and its depth could hide the next one.
    // Depth 1 is the far end of the range.
    void Clear() { device->Clear(gfx::ClearFlag::Target | gfx::ClearFlag::ZBuffer, nullptr, 0, kBackground, 1, 0); }

    // The folder is named after the running test, so equal picture names from different tests do
    // not overwrite each other, while a rerun replaces its own pictures.
    void SavePicture(const gfx::Image& image, const std::string& name)
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::filesystem::path folder =
            std::filesystem::path(GM_BINARY_DIR) / "test-output" / (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::create_directories(folder);
        std::vector<uint8_t> rgba(image.Width() * image.Height() * 4);
        for (uint32_t y = 0; y < image.Height(); ++y)
            for (uint32_t x = 0; x < image.Width(); ++x) {
                // PNG wants the bytes in R, G, B, A order, so the packed ARGB value is taken apart
                // by shifts: the background 0xFF203040 is stored as 20 30 40 FF. Alpha is forced
                // to full so that the saved picture is opaque whatever the back buffer holds
                // there.
                const uint32_t p = image.PixelArgb(x, y);
                uint8_t* out = &rgba[(y * image.Width() + x) * 4];
                out[0] = (p >> 16) & 0xFF;
                out[1] = (p >> 8) & 0xFF;
                out[2] = p & 0xFF;
                out[3] = 0xFF;
            }
        stbi_write_png((folder / (name + ".png")).string().c_str(), static_cast<int>(image.Width()),
                       static_cast<int>(image.Height()), 4, rgba.data(), static_cast<int>(image.Width() * 4));
    }

    // The manager loads meshes by path, so the rig text is first put into the test's temporary
    // folder, which lives as long as the fixture.
    std::string WriteArm()
    {
        dir.Write("arm.x", meshtest::kArmRig);
        return dir.Path("arm.x");
    }

    tessel::ResourceManager manager;
    std::unique_ptr<gfx::Effect> effect;
    std::unique_ptr<gfx::Texture> texture;
    script_test::TempDir dir;
};

TEST_F(MeshGLTest, EveryContentMeshLoadsOnTheGLDevice)
{
    std::vector<platform::DirectoryEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(kMedia, entries));
    int count = 0;
    for (const platform::DirectoryEntry& entry : entries) {
        // The length check keeps the subtraction from wrapping round on names shorter than two
        // characters and also drops a bare ".x"; the shortest name accepted is like "a.x". The
        // match is case-sensitive.
        if (entry.name.size() < 3 || entry.name.compare(entry.name.size() - 2, 2, ".x") != 0)
            continue;
        ++count;
        auto* mesh = manager.Get<tessel::StaticMesh>(kMedia + entry.name, false);
        ASSERT_NE(mesh, nullptr) << entry.name;
        EXPECT_NE(mesh->GetMesh()->VB(), nullptr) << entry.name;
        const std::string text = [&] {
            std::string t;
            platform::ReadFile(kMedia + entry.name, t);
            return t;
        }();
        // A file with skin weights is loaded a second time from the same path as an animated mesh,
        // so both loaders are tried on it.
        if (text.find("SkinWeights") != std::string::npos) {
            auto* skinned = manager.Get<tessel::AnimatedMesh>(kMedia + entry.name, false);
            ASSERT_NE(skinned, nullptr) << entry.name;
            EXPECT_NE(skinned->GetBlendedMesh()->VB(), nullptr) << entry.name;
        }
    }
    // Without a lower bound, a media folder holding no meshes would pass, since the loop would
    // then check nothing.
    EXPECT_GE(count, 24);
}

// The arm seen from the front, x from -1 to 5 and y from -1.5 to 3.5 across the picture.
math::Matrix4 ArmView()
{
    // An orthographic view for row vectors, with the offsets in the last row: x = -1 gives -1/3 -
    // 2/3 = -1 and x = 5 gives 1, while y = -1.5 and 3.5 give -1 and 1. The z column is zero apart
    // from the 0.5, so every point lands at the same depth, inside the clip range.
    return math::Matrix4(1 / 3.0f, 0, 0, 0, 0, 1 / 2.5f, 0, 0, 0, 0, 0, 0, -2 / 3.0f, -1 / 2.5f, 0.5f, 1);
}

// Repeats the mapping of ArmView by hand, so the two must change together. Rows count downwards,
// hence the flipped y: in a 160 by 120 picture the point (3.5, 1) has ndc (0.5, 0) and is read at
// column 120, row 60. The right and bottom edges themselves, x = 5 and y = -1.5, would fall one
// pixel outside.
uint32_t PixelAt(const gfx::Image& image, float x, float y)
{
    const float ndcX = (x - 2.0f) / 3.0f, ndcY = (y - 1.0f) / 2.5f;
    return image.PixelArgb(static_cast<uint32_t>((ndcX + 1) / 2 * image.Width()),
                           static_cast<uint32_t>((1 - ndcY) / 2 * image.Height()));
}

TEST_F(MeshGLTest, ASkinnedArmBendsWhereItsBoneIsTurned)
{
    auto* arm = manager.Get<tessel::AnimatedMesh>(WriteArm(), false);
    ASSERT_NE(arm, nullptr);
    tessel::AnimatedMeshInstance instance;
    ASSERT_TRUE(instance.Init(arm));
    effect = LoadEffect(kSkinningEffect);
    ASSERT_TRUE(effect);
    // With a white texture the diffuse colour alone decides the hue, which lets the test expect an
    // exact red.
    texture = WhiteTexture(4);
    const gfx::ParameterHandle palette = effect->GetParameterBySemantic("transformarray");
    for (const meshtest::ArmPose& pose : meshtest::kArmPoses) {
        ASSERT_TRUE(instance.PlayAnimation(pose.animation));
        instance.Update(0.1);
        Clear();
        SetScene(*effect, math::Matrix4(), ArmView(), 0xFFFF0000);
        // The bone matrices are fetched after Update, so each turn of the loop uploads the pose
        // just chosen.
        effect->SetMatrixArray(palette, instance.GetBoneMatrices(), instance.NumBones());
        DrawWith(*effect, [&] { ASSERT_EQ(arm->Draw(), gfx::Result::Ok); });
        const gfx::Image image = ReadBack();
        SavePicture(image, "pose" + std::to_string(pose.animation));
        // Lit head-on by the sun: red at full strength plus the ambient share, clamped.
        EXPECT_TRUE(Near(PixelAt(image, pose.covered.x, pose.covered.y), 0xFFFF0000, 2)) << pose.animation;
        // This half of the check catches an arm that is drawn but ignores its bones, as it would
        // still cover the place it should have left.
        EXPECT_TRUE(Near(PixelAt(image, pose.bare.x, pose.bare.y), kBackground, 2)) << pose.animation;
    }
}

// A camera in front of the mesh's bounds (the models face +z), a little above, and the bounds' centre.
math::Matrix4 FrontView(const gfx::Mesh& mesh, math::Vector3& centre, float aspect)
{
    // The bounds start inside out, so the first vertex replaces both corners. Positions are read
    // as stored in the mesh, without any pose, so an animated limb may reach beyond them.
    math::Vector3 low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
    for (uint32_t v = 0; v < mesh.NumVertices(); ++v) {
        float p[3];
        mesh.ReadFloats(v, gfx::DeclUsage::Position, 0, p, 3);
        low = math::Vector3(std::min(low.x, p[0]), std::min(low.y, p[1]), std::min(low.z, p[2]));
        high = math::Vector3(std::max(high.x, p[0]), std::max(high.y, p[1]), std::max(high.z, p[2]));
    }
    centre = (low + high) * 0.5f;
    const float radius = math::Vector3Length(high - low) * 0.5f;
    // The offset direction is about 1.15 long, which puts the eye roughly 2.5 radii from the
    // centre, whatever the size of the model. Small and large meshes thus fill a similar share of
    // the picture.
    const math::Vector3 eye = centre + math::Vector3(0.35f, 0.45f, 1.0f) * (2.2f * radius);
    math::Matrix4 projection;
    // The far plane grows with the mesh, and the added 10 keeps it well beyond the near plane for
    // very small ones.
    math::Matrix4PerspectiveRH(projection, 0.8f, aspect, 0.1f, 10.0f * radius + 10.0f);
    return math::Matrix4Multiply(math::Matrix4LookAtRH(eye, centre, math::Vector3(0, 1, 0)), projection);
}

// The share of the middle third of the picture (where the camera aims) that the mesh covers.
float CoveredMiddle(const gfx::Image& image)
{
    int covered = 0, all = 0;
    // Integer thirds of a 160 by 120 picture give columns 53 to 105 and rows 40 to 79, which is
    // 2120 pixels in all.
    for (uint32_t y = image.Height() / 3; y < 2 * image.Height() / 3; ++y)
        for (uint32_t x = image.Width() / 3; x < 2 * image.Width() / 3; ++x, ++all)
            covered += !Near(image.PixelArgb(x, y), kBackground, 3);
    return static_cast<float>(covered) / static_cast<float>(all);
}

TEST_F(MeshGLTest, EveryUnitAndStructureShowsInItsPicture)
{
    // Kept in the member because SetScene binds from there; every mesh in the loop shares this one
    // palette.
    texture = device->CreateTextureFromFile(kMedia + "mesh_palette.dds", 0, gfx::Pool::Managed, nullptr);
    ASSERT_TRUE(texture);
    auto skinning = LoadEffect(kSkinningEffect);
    auto plain = LoadEffect(kStaticEffect);
    ASSERT_TRUE(skinning && plain);
    std::vector<platform::DirectoryEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(kMedia, entries));
    for (const platform::DirectoryEntry& entry : entries) {
        if (entry.name.size() < 3 || entry.name.compare(entry.name.size() - 2, 2, ".x") != 0)
            continue;
        const std::string name = entry.name.substr(0, entry.name.size() - 2);
        std::string text;
        platform::ReadFile(kMedia + entry.name, text);
        const bool skinned = text.find("SkinWeights") != std::string::npos;
        Clear();
        math::Vector3 centre;
        math::Matrix4 viewProjection;
        if (skinned) {
            auto* mesh = manager.Get<tessel::AnimatedMesh>(kMedia + entry.name, false);
            ASSERT_NE(mesh, nullptr) << name;
            tessel::AnimatedMeshInstance instance;
            ASSERT_TRUE(instance.Init(mesh));
            // The result is not asserted, unlike in the arm test, so a mesh for which this returns
            // false is still drawn and checked.
            instance.PlayAnimation(1);  // caught in mid stride
            instance.Update(0.3);
            viewProjection = FrontView(*mesh->GetBlendedMesh(), centre, float(kWidth) / kHeight);
            SetScene(*skinning, math::Matrix4(), viewProjection, 0xFFFFFFFF);
            skinning->SetMatrixArray(skinning->GetParameterBySemantic("transformarray"), instance.GetBoneMatrices(),
                                     instance.NumBones());
            DrawWith(*skinning, [&] { ASSERT_EQ(mesh->Draw(), gfx::Result::Ok) << name; });
        } else {
            auto* mesh = manager.Get<tessel::StaticMesh>(kMedia + entry.name, false);
            ASSERT_NE(mesh, nullptr) << name;
            viewProjection = FrontView(*mesh->GetMesh(), centre, float(kWidth) / kHeight);
            SetScene(*plain, math::Matrix4(), viewProjection, 0xFFFFFFFF);
            DrawWith(*plain, [&] { ASSERT_TRUE(mesh->Draw()) << name; });
        }
        // The picture is saved before the check, so a mesh that fails it can still be looked at.
        const gfx::Image image = ReadBack();
        SavePicture(image, name);
        // In a 160 by 120 picture, 5 percent of the middle is 106 pixels, so at least 107 must
        // differ from the background. A failure here does not end the loop, and the remaining
        // meshes are still drawn.
        EXPECT_GT(CoveredMiddle(image), 0.05f) << name << " leaves the middle of its picture empty";
    }
}

}  // namespace
