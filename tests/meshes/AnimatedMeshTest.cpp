// The two-bone arm through the resources the game uses: AnimatedMesh loads it, AnimatedMeshInstance poses it.
// Bone matrices are checked against values worked out by hand (offset x combined, key interpolation, ticks per
// second), and so are cross-fades, one-shot events and the periods that tell a unit its animation is done.
#include "MeshTestSupport.h"

#include "core/Renderer/AnimatedMeshInstance.h"
#include "core/Renderer/DirectX/AnimatedMesh.h"
#include "core/Renderer/DirectX/MeshFrame.h"
#include "core/Renderer/DirectX/StaticMesh.h"
#include "platform/gfx/MeshLoader.h"
#include "platform/gfx/null/NullBackend.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace gfx = platform::gfx;
using meshtest::kArmRig;
using meshtest::kTolerance;
using tessel::AnimatedMesh;
using tessel::AnimatedMeshInstance;

// Loads a small skinned arm through the resource manager and checks the poses that an instance
// computes from it. The fixture writes the rig to disk, loads it and binds an instance before a
// test body runs. A test then picks an animation, advances the clock with Update and reads bone
// matrices or the controller's tracks behind them. Expected positions come from trigonometry, not
// from recorded output. The remaining tests use small mesh texts that must be refused, compacted
// or laid out differently on older shader hardware.
constexpr float kPi = 3.14159265f;

// Positions in the rig's animation table, so they must follow the order of its sets. kBend turns
// the elbow at 90 degrees per second and wraps after 1 s, kStraight holds it at 0 degrees and
// kRaised at 90.
enum ArmSet { kBend = 0, kStraight = 1, kRaised = 2 };

class ArmTest : public meshtest::NullDeviceTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the manager and WriteFile used below belong to it. A
        // failed ASSERT in SetUp makes the framework skip the test body, so tests use mesh without
        // checking it for null.
        NullDeviceTest::SetUp();
        path = WriteFile("arm.x", kArmRig);
        mesh = manager.Get<AnimatedMesh>(path, false);
        ASSERT_NE(mesh, nullptr);
        ASSERT_TRUE(instance.Init(mesh));
    }

    // Where the instance's palette puts a vertex that follows the elbow (bone 1).
    math::Vector3 ElbowVertex(const math::Vector3& rest) const
    {
        // The palette matrix already includes the bone's offset, so a rest position in model space
        // goes in directly. One matrix is enough because the rig has a single influence per
        // vertex.
        return math::Vector3TransformCoord(rest, instance.GetBoneMatrices()[1]);
    }

    // The elbow vertex (4, 0, 0) with the elbow turned by `degrees` about z.
    static math::Vector3 BentTip(float degrees)
    {
        // The joint sits at x = 2 and the vertex 2 beyond it, so the tip runs on a circle of
        // radius 2: 0 degrees gives (4, 0, 0) and 90 degrees gives (2, 2, 0).
        const float a = degrees * kPi / 180.0f;
        return math::Vector3(2.0f + 2.0f * std::cos(a), 2.0f * std::sin(a), 0.0f);
    }

    std::string path;
    AnimatedMesh* mesh = nullptr;
    AnimatedMeshInstance instance;
};

void ExpectNear(const math::Vector3& actual, const math::Vector3& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

TEST_F(ArmTest, TheLoadedMeshIsBlendedWithTwoBonesAndThreeSets)
{
    EXPECT_EQ(mesh->GetNumBones(), 2u);
    EXPECT_EQ(mesh->GetMaxVertexInfluences(), 1u);
    ASSERT_NE(mesh->GetBlendedMesh(), nullptr);
    EXPECT_TRUE(mesh->GetBlendedMesh()->Layout().HasUsage(gfx::DeclUsage::BlendIndices));
    EXPECT_EQ(mesh->GetMeshFrame()->name, "shoulder");
    EXPECT_EQ(instance.NumAnimations(), 3);
    EXPECT_EQ(instance.AnimationName(kRaised), "raised");
    EXPECT_EQ(instance.BoneNames(), (std::vector<std::string>{"shoulder", "elbow"}));
}

TEST_F(ArmTest, BoneMatricesAtChosenTimesMatchTheHandWorkedValues)
{
    // kBend lasts 1 s, so 1.0 wraps to the start and reads 0 degrees, not 90, and 1.5 reads the
    // same as 0.5.
    const struct {
        double seconds;
        float degrees;
    } times[] = {{0.0, 0.0f}, {0.25, 22.5f}, {0.5, 45.0f}, {1.0, 0.0f}, {1.5, 45.0f}};
    for (const auto& at : times) {
        // Playing the same animation again must restart its clock. If the steps added up instead,
        // the third would stand at 0.75 s and 67.5 degrees.
        ASSERT_TRUE(instance.PlayAnimation(kBend));
        instance.Update(at.seconds);
        const std::string what = "at " + std::to_string(at.seconds) + " s";
        // With row vectors the offset (-2, 0, 0) turns into (-2c, -2s, 0) and is then shifted by
        // 2, which gives the bottom row below. At 45 degrees that is about (0.586, -1.414, 0).
        const float a = at.degrees * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
        // Palette = offset T(-2, 0, 0) x combined Rz(a) T(2, 0, 0).
        const math::Matrix4 expected(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 2 - 2 * c, -2 * s, 0, 1);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(instance.GetBoneMatrices()[1].Data()[i], expected.Data()[i], kTolerance) << what << " [" << i << "]";
        ExpectNear(ElbowVertex(math::Vector3(4, 0, 0)), BentTip(at.degrees), what);
        // The shoulder does not move.
        ExpectNear(math::Vector3TransformCoord(math::Vector3(2, 0, 0), instance.GetBoneMatrices()[0]),
                   math::Vector3(2, 0, 0), what);
    }
}

TEST_F(ArmTest, GetBoneMatrixGivesTheModelSpaceMatrixOfTheBone)
{
    instance.PlayAnimation(kBend);
    instance.Update(0.5);
    const math::Matrix4* elbow = instance.GetBoneMatrix("elbow");
    ASSERT_NE(elbow, nullptr);
    // This matrix leaves out the offset, so its translation is the joint's own position. The
    // palette matrix would hold about 0.586 here at the same moment.
    EXPECT_NEAR(elbow->m[3][0], 2.0f, kTolerance);
    EXPECT_NEAR(elbow->m[0][1], std::sin(kPi / 4), kTolerance);
    EXPECT_EQ(instance.GetBoneMatrix("Elbow"), nullptr) << "names are compared exactly";
    EXPECT_EQ(instance.GetBoneMatrix("wrist"), nullptr);
    EXPECT_EQ(instance.FindBone("elbow"), elbow);
}

TEST_F(ArmTest, ACrossFadeIsHalfWayAtItsMiddleAndHandsOverToTheOtherTrack)
{
    ASSERT_TRUE(instance.PlayAnimation(kStraight));
    instance.Update(0.25);
    // The new animation starts on the free track while the old one keeps playing, so the current
    // track, index and clock switch at once and not when the fade ends.
    ASSERT_TRUE(instance.BlendToAnimation(kRaised, 1.0));
    EXPECT_EQ(instance.CurrentTrack(), 1u);
    EXPECT_EQ(instance.CurrentAnimation(), kRaised);
    EXPECT_EQ(instance.CurrentTime(), 0.0);
    instance.Update(0.5);
    const gfx::AnimationController& controller = *instance.GetController();
    EXPECT_NEAR(controller.GetTrackDesc(0)->weight, 0.5f, kTolerance);
    EXPECT_NEAR(controller.GetTrackDesc(1)->weight, 0.5f, kTolerance);
    ExpectNear(ElbowVertex(math::Vector3(4, 0, 0)), BentTip(45.0f), "half way between 0 and 90 degrees");
    // This brings the time since the blend to exactly 1.0 s, so events due at that very moment
    // must act within this update.
    instance.Update(0.5);
    EXPECT_FALSE(controller.GetTrackDesc(0)->enabled) << "the old track is switched off when the fade ends";
    EXPECT_TRUE(controller.GetTrackDesc(1)->enabled);
    EXPECT_EQ(controller.NumPendingEvents(), 0u) << "each event acted once";
    ExpectNear(ElbowVertex(math::Vector3(4, 0, 0)), BentTip(90.0f), "after the fade");
    ASSERT_TRUE(instance.BlendToAnimation(kStraight, 0.5));
    EXPECT_EQ(instance.CurrentTrack(), 0u) << "blending again returns to track 0";
    instance.Update(0.25);
    ExpectNear(ElbowVertex(math::Vector3(4, 0, 0)), BentTip(45.0f), "the way back, half way");
}

TEST_F(ArmTest, PlayingDuringAFadeStopsTheOtherAnimationAtOnce)
{
    instance.PlayAnimation(kStraight);
    instance.BlendToAnimation(kRaised, 1.0);
    instance.Update(0.5);
    ASSERT_TRUE(instance.PlayAnimation(kRaised));
    // Carries the clock to where the fade would have ended, so a fade event left pending would
    // show in the track states below.
    instance.Update(0.5);
    const gfx::AnimationController& controller = *instance.GetController();
    EXPECT_FALSE(controller.GetTrackDesc(0)->enabled);
    EXPECT_FLOAT_EQ(controller.GetTrackDesc(1)->speed, 1.0f);
    ExpectNear(ElbowVertex(math::Vector3(4, 0, 0)), BentTip(90.0f), "only the played animation shows");
}

TEST_F(ArmTest, AnAnimationIsDoneATenthOfASecondBeforeItsRealPeriod)
{
    // These are the unshortened periods; the tenth of a second is taken off only when asking
    // whether the animation is done. An index outside the table gives 0 instead of an error.
    EXPECT_DOUBLE_EQ(instance.AnimationPeriod(kRaised), 1.6);
    EXPECT_DOUBLE_EQ(instance.AnimationPeriod(kBend), 1.0);
    EXPECT_DOUBLE_EQ(instance.AnimationPeriod(kStraight), 0.0);
    EXPECT_DOUBLE_EQ(instance.AnimationPeriod(7), 0.0);
    instance.PlayAnimation(kRaised);
    // The limit is 1.6 - 0.1 = 1.5 s. The clock stands at 1.45 here and at 1.55 after the next
    // step, clear of rounding on both sides.
    instance.Update(1.45);
    EXPECT_FALSE(instance.IsCurrentAnimationDone());
    instance.Update(0.1);
    EXPECT_TRUE(instance.IsCurrentAnimationDone());
    instance.BlendToAnimation(kBend, 0.2);
    EXPECT_FALSE(instance.IsCurrentAnimationDone()) << "a switch starts the clock again";
    instance.Update(0.95);
    EXPECT_TRUE(instance.IsCurrentAnimationDone());
}

TEST_F(ArmTest, IndicesOutsideTheTableAreRefused)
{
    instance.PlayAnimation(kBend);
    // -1 lies just below the table and 3 is one past its last set. A refusal must also leave the
    // current animation as it was.
    for (int index : {-1, 3, 255}) {
        EXPECT_FALSE(instance.PlayAnimation(index)) << index;
        EXPECT_FALSE(instance.BlendToAnimation(index, 0.2)) << index;
    }
    EXPECT_EQ(instance.CurrentAnimation(), kBend);
}

TEST_F(ArmTest, EveryRequestLoadsItsOwnCopyNamedWithTheNextCounterValue)
{
    // Read before the loads because each of them advances the counter. If it stands at 5, the
    // copies' names end in 5 and 6.
    const uint32_t next = AnimatedMesh::PeekCounter();
    AnimatedMesh* first = manager.Get<AnimatedMesh>(path, false);
    AnimatedMesh* second = manager.Get<AnimatedMesh>(path, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first->GetFrameRoot(), second->GetFrameRoot());
    EXPECT_EQ(first->GetName(), path + std::to_string(next));
    EXPECT_EQ(second->GetName(), path + std::to_string(next + 1));
    manager.Release(first);
    EXPECT_FALSE(manager.IsCached(first));
    EXPECT_TRUE(manager.IsCached(second));
}

TEST_F(ArmTest, AnInstanceOfAMeshThatWasUnloadedStopsPosing)
{
    instance.PlayAnimation(kBend);
    instance.Update(0.5);
    const math::Matrix4 posed = instance.GetBoneMatrices()[1];
    manager.Release(mesh);
    EXPECT_FALSE(mesh->IsLoaded());
    // With the mesh still loaded this would turn the elbow on to 67.5 degrees; now the palette
    // must keep the pose copied before the release.
    instance.Update(0.25);
    EXPECT_EQ(instance.GetBoneMatrices()[1], posed);
    EXPECT_NE(instance.GetBoneMatrix("elbow"), nullptr) << "its own copy of the pose stays readable";
}

TEST(AnimatedMeshInstanceWithoutMesh, KeepsTheTimingWithOneSecondPeriods)
{
    AnimatedMeshInstance instance;
    // Init reports failure, yet the instance still keeps time. There is no table to check against,
    // so index 2 is accepted, and it counts as done from 1.0 - 0.1 = 0.9 s.
    EXPECT_FALSE(instance.Init(nullptr));
    EXPECT_TRUE(instance.PlayAnimation(2));
    instance.Update(0.85);
    EXPECT_EQ(instance.CurrentAnimation(), 2);
    EXPECT_DOUBLE_EQ(instance.CurrentTime(), 0.85);
    EXPECT_DOUBLE_EQ(instance.AnimationPeriod(2), 1.0);
    EXPECT_FALSE(instance.IsCurrentAnimationDone());
    instance.Update(0.1);
    EXPECT_TRUE(instance.IsCurrentAnimationDone());
    EXPECT_EQ(instance.GetBoneMatrix("spineTop"), nullptr);
}

class MeshFilesTest : public meshtest::NullDeviceTest {};

TEST_F(MeshFilesTest, AFrameWithoutANameIsCalledNoName)
{
    // The outer frame is the one without a name. The bone and its weights are needed because a
    // mesh without a skin is refused, which would leave no tree to inspect.
    const std::string file = WriteFile("anonymous.x", std::string(R"(xof 0303txt 0032
Frame {
  Frame bone { }
  Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;
    SkinWeights { "bone"; 3; 0,1,2; 1,1,1; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; } }
}
AnimationSet still { Animation { { bone } AnimationKey { 2; 1; 0;3;0,0,0;;; } } }
)"));
    AnimatedMesh* loaded = manager.Get<AnimatedMesh>(file, false);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetFrameRoot()->name, "<no name>");
    EXPECT_NE(gfx::FrameFind(loaded->GetFrameRoot(), "<no name>"), nullptr);
}

TEST_F(MeshFilesTest, AnimatedMeshesThatCannotBeUsedFailToLoad)
{
    std::string bones;
    std::string weights;
    // Bones b0 to b22 each give vertex 0 full weight with an identity offset, so the text is well
    // formed and only the number of bones is too high.
    for (int b = 0; b < 23; ++b) {
        bones += "Frame b" + std::to_string(b) + " { }\n";
        weights += "SkinWeights { \"b" + std::to_string(b) + "\"; 1; 0; 1; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n";
    }
    const std::string triangle = "3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"no skin", "xof 0303txt 0032\nFrame a { Mesh { " + triangle + "} }\n"},
        {"more bones than the palette",
         "xof 0303txt 0032\nFrame root {\n" + bones + "Mesh { " + triangle + weights + "} }\n"},
        {"a broken file", "xof 0303txt 0032\nFrame a { Mesh { 3; 0;0;0;;"},
    };
    for (const auto& c : cases) {
        const std::string file = WriteFile("bad.x", c.text);
        // The capture starts just before the load and is read right after it, since the framework
        // allows one stderr capture at a time.
        testing::internal::CaptureStderr();
        EXPECT_EQ(manager.Get<AnimatedMesh>(file, false), nullptr) << c.what;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("bad.x"), std::string::npos) << c.what << ": " << said;
    }
}

TEST_F(MeshFilesTest, AStaticMeshLoadsOptimisedAndDrawsSubsetZero)
{
    // The single face uses vertices 0, 1 and 2, so nothing refers to the fourth one at (5, 5, 5).
    const std::string file = WriteFile("prop.x", R"(xof 0303txt 0032
Mesh { 4; 0;0;0;, 1;0;0;, 1;1;0;, 5;5;5;; 1; 3;0,1,2;; }
)");
    auto* prop = manager.Get<tessel::StaticMesh>(file, true);
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->GetMesh()->NumVertices(), 3u) << "the unused vertex is compacted away";
    EXPECT_FALSE(prop->Draw()) << "outside a scene";
    device->BeginScene();
    EXPECT_TRUE(prop->Draw());
    device->EndScene();
    testing::internal::CaptureStderr();
    EXPECT_EQ(manager.Get<tessel::StaticMesh>(dir.Path() + "/missing.x", false), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("missing.x"), std::string::npos);
}

TEST_F(MeshFilesTest, OnOldShaderHardwareBoneIndicesAreReadAsAColour)
{
    const std::string file = WriteFile("arm.x", kArmRig);
    auto* modern = manager.Get<AnimatedMesh>(file, false);
    ASSERT_NE(modern, nullptr);
    EXPECT_TRUE(modern->IsShader20());
    EXPECT_EQ(modern->GetBlendedMesh()->Layout().Find(gfx::DeclUsage::BlendIndices)->type, gfx::DeclType::UByte4);
    tessel::ResourceManager old;
    auto backend = std::make_unique<gfx::NullBackend>();
    gfx::DeviceCaps caps;
    // Shader version 1.1 selects the older layout. The capabilities must be set before the backend
    // is moved into the device, because this pointer is empty afterwards.
    caps.vertexShaderMajor = 1;
    caps.vertexShaderMinor = 1;
    backend->SetCaps(caps);
    auto oldDevice = gfx::Device::CreateWithBackend(std::move(backend), nullptr, gfx::PresentParams());
    ASSERT_TRUE(oldDevice);
    old.SetDevice(oldDevice.get());
    auto* legacy = old.Get<AnimatedMesh>(file, false);
    ASSERT_NE(legacy, nullptr);
    EXPECT_FALSE(legacy->IsShader20());
    EXPECT_EQ(legacy->GetBlendedMesh()->Layout().Find(gfx::DeclUsage::BlendIndices)->type, gfx::DeclType::Color);
    // The manager is declared before oldDevice and so is destroyed after it. Releasing here frees
    // the mesh while its device still exists.
    old.ReleaseAll();
}

}  // namespace
