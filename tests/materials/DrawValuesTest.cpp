// The draws of the renderer's frame take their effects' values from their sources: a terrain node from its
// material, the terrain and the scene's atmosphere; a static mesh node its world from the node and its colours
// from the default material; a skinned mesh node its bone palette from its animated instance. On the null device.
#include "MaterialsFixture.h"

#include "core/Math/Camera.h"
#include "core/Renderer/AnimatedMeshInstance.h"
#include "core/Renderer/Atmosphere.h"
#include "core/Renderer/DirectX/AnimatedMesh.h"
#include "core/Renderer/DirectX/StaticMesh.h"
#include "core/Renderer/ModelNode.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/TerrainNode.h"
#include "support/ContentMaterials.h"
#include "support/TerrainFixture.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

using materialstest::MaterialsTest;
namespace gfx = platform::gfx;

// Each test puts one node in the scene, renders a frame and then reads back the values left in the
// node's effect. The tests thus check the whole way from the source to the effect.
class DrawValues : public MaterialsTest {
protected:
    void SetUp() override
    {
        MaterialsTest::SetUp();
        ::testing::internal::CaptureStderr();
        // The real content scripts are used, so some values expected below are those of the
        // content.
        const bool loaded = testsupport::LoadContentMaterials();
        const std::string errors = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(loaded) << errors;
        camera.SetPerspective(1.0f, 4.0f / 3.0f, 1.0f, 2000.0f);
        camera.LookAt(math::Vector3(0, 0, 0), math::Vector3(0, 50, 100), math::Vector3(0, 1, 0));
        // The renderer keeps using this same camera object, which lets a test work out the
        // expected matrix from it after the frame.
        renderer->LookThrough(&camera);
        // Attaching the atmosphere to the scene is not enough for a node to receive it; the node's
        // usesSceneAtmosphere decides.
        scene.SetAtmosphere(&atmosphere);
    }

    void TearDown() override
    {
        for (tessel::Node* node : added)
            scene.RemoveNode(node);
        scene.SetAtmosphere(nullptr);
        MaterialsTest::TearDown();
    }

    void Add(tessel::RenderNode& node, const char* material)
    {
        node.effect = Load(material);
        ASSERT_NE(node.effect, nullptr) << material;
        ASSERT_FALSE(node.effect->IsStandIn()) << material;
        scene.AddNode(&node);
        added.push_back(&node);
    }

    math::Camera camera;
    tessel::Atmosphere atmosphere;
    tessel::Scene scene;
    std::vector<tessel::Node*> added;
};

TEST_F(DrawValues, TheGroundTakesItsMaterialItsHeightAndTheScenesAtmosphere)
{
    // Theta and Intensity come back below as a height of cos(0.5), about 0.878, and a fourth
    // colour component of 60.
    ASSERT_TRUE(atmosphere.Load(WriteEffect("environment", "Theta = 0.5 Phi = 1 Intensity = 60 Turbidity = 3")));
    // Every height sample is 0, so the 30 expected for heightTop can only come from the height
    // scale given here, not from the samples.
    auto terrain = testsupport::BuildTerrain(64, 64, [](uint32_t, uint32_t) { return uint8_t(0); }, 30.0f, 4.0f,
                                             4.0f);
    tessel::TerrainNode ground;
    ground.terrain = terrain.get();
    ground.usesSceneAtmosphere = true;
    Add(ground, "terrainMaterial");
    renderer->RenderFrame(&scene);

    gfx::Effect& effect = *ground.effect->GetEffect();
    EXPECT_EQ(ValueOf<math::Vector4>(effect, "diffuse"), ground.effect->GetMaterial().GetDiffuse());
    EXPECT_EQ(ValueOf<math::Vector4>(effect, "ambient"), ground.effect->GetMaterial().GetAmbient());
    EXPECT_EQ(ValueOf<float>(effect, "heightTop"), 30.0f);
    const math::Vector4 sun = ValueOf<math::Vector4>(effect, "sunDir");
    EXPECT_FLOAT_EQ(sun.y, std::cos(0.5f));
    EXPECT_FLOAT_EQ(ValueOf<math::Vector4>(effect, "sunColour").w, 60.0f);
    using Triple = std::array<float, 3>;
    // Read as three floats, 12 bytes, the size of a Float3 semantic; only the first is compared.
    EXPECT_EQ(ValueOf<Triple>(effect, "betaSum")[0], atmosphere.GetBetaRayPlusMie()[0]);
    // No world matrix appears in the product because the ground has not been moved. The order is
    // view first, then projection.
    EXPECT_EQ(ValueOf<math::Matrix4>(effect, "wvp"),
              math::Matrix4Multiply(camera.GetViewMatrix(), camera.GetProjection()));
}

TEST_F(DrawValues, AStaticMeshTakesItsNodesWorldAndItsMaterialsColours)
{
    tessel::ModelNode rock;
    rock.staticMesh = Resources().Get<tessel::StaticMesh>("arrow.x", true);
    ASSERT_NE(rock.staticMesh, nullptr);
    // Scale and position make the world matrix differ from the identity, so a matrix that was
    // never passed on would not match.
    rock.GetTransform().SetScale(math::Vector3(2, 2, 2));
    rock.SetPosition(math::Vector3(1, 2, 30));
    Add(rock, "defaultMaterial");
    renderer->RenderFrame(&scene);

    gfx::Effect& effect = *rock.effect->GetEffect();
    EXPECT_EQ(ValueOf<math::Matrix4>(effect, "world"), rock.GetTransform().GetWorldMatrix());
    // This grey and the shininess of 24 belong to the content's default material, so a change to
    // that script must be followed here.
    EXPECT_EQ(ValueOf<math::Vector4>(effect, "diffuse"), math::Vector4(0.7f, 0.7f, 0.7f, 1.0f));
    EXPECT_EQ(ValueOf<float>(effect, "shininess"), 24.0f);
    // The scene has an atmosphere in this test too; the zero vector shows that the node's unset
    // flag keeps it out.
    EXPECT_EQ(ValueOf<math::Vector4>(effect, "sunDir"), math::Vector4()) << "the node does not use the atmosphere";
}

TEST_F(DrawValues, ASkinnedMeshTakesTheBonePaletteOfItsInstance)
{
    tessel::ModelNode unit(true);
    unit.animatedMesh = Resources().Get<tessel::AnimatedMesh>("robot_crawler.x", true);
    ASSERT_NE(unit.animatedMesh, nullptr);
    tessel::AnimatedMeshInstance instance;
    // The instance is set up from the mesh before it plays anything. Moving 0.3 into animation 1
    // then gives the bones a pose to compare.
    ASSERT_TRUE(instance.Init(unit.animatedMesh));
    instance.PlayAnimation(1);
    instance.Update(0.3);
    unit.animationInstance = &instance;
    unit.SetPosition(math::Vector3(0, 0, 30));
    unit.usesSceneAtmosphere = true;
    Add(unit, "skinnedMaterial");
    renderer->RenderFrame(&scene);

    gfx::Effect& effect = *unit.effect->GetEffect();
    // The whole palette is read at once: 22 matrices of 64 bytes, 1408 bytes in all.
    const auto palette = ValueOf<std::array<math::Matrix4, 22>>(effect, "bones");
    // Without this an instance with no bones would pass the loop unchecked.
    ASSERT_GE(instance.NumBones(), 2u);
    // Stays inside both arrays: an instance of 30 bones is compared over the first 22, one of 10
    // over its 10.
    for (uint32_t bone = 0; bone < std::min<uint32_t>(instance.NumBones(), 22); ++bone)
        EXPECT_EQ(palette[bone], instance.GetBoneMatrices()[bone]) << bone;
    EXPECT_EQ(ValueOf<math::Matrix4>(effect, "world"), unit.GetTransform().GetWorldMatrix());
    EXPECT_NE(ValueOf<math::Vector4>(effect, "sunDir"), math::Vector4()) << "model nodes take the atmosphere";
    // The instance is declared after the node and so destroyed before it; clearing the pointer
    // keeps the node from holding one to a dead object.
    unit.animationInstance = nullptr;
}

}  // namespace
