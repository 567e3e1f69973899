// The draw callbacks of the mesh kinds on the null device, with the game's own meshes.
#include "RendererFixture.h"

#include "core/Renderer/AnimatedMeshInstance.h"
#include "core/Renderer/DirectX/AnimatedMesh.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/DirectX/StaticMesh.h"
#include "core/Renderer/DrawCallbacks.h"
#include "core/Renderer/ModelNode.h"
#include "platform/gfx/Effect.h"

#include <cstdio>
#include <fstream>

#include <unistd.h>

namespace {

using renderertest::RendererTest;
namespace gfx = platform::gfx;

// Calls the default draw callbacks directly, without the renderer's frame, and judges them by the
// draw log, the renderer's world matrix and the effect's parameters. The fixture writes this
// effect to a file, loads it and opens a scene; each drawing test then fills a node and draws it
// between the effect's Begin and End. The effect has two passes that share one program, so a mesh
// drawn in every pass shows up as two draws.
const char* const kSkinningEffect = R"(#effect 1
#param mat4 wvp : worldviewprojection
#param mat4 bones[22] : transformarray
#technique SHADER_2_0_LOD_HIGH
#pass shape
#vertex
layout(location = ATTR_POSITION) in vec3 aPosition;
void main() { gl_Position = tessel_clip(wvp * bones[0] * vec4(aPosition, 1.0)); }
#fragment
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
#pass outline
#use SHADER_2_0_LOD_HIGH.shape
)";

// Holds the loaded effect and the helpers that draw a node and count the draws.
class CallbackTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        // One file per test process: the test runner runs several at once.
        const std::string path =
            std::string(GM_BINARY_DIR) + "/renderer-skinning-" + std::to_string(getpid()) + ".effect";
        // The stream is a temporary that closes at the end of this statement, so the text is
        // completely written before the load reads it.
        std::ofstream(path) << kSkinningEffect;
        effect = Resources().Get<tessel::ShaderEffect>(path, false);
        // Removed before the assertion, so a failed load leaves no file behind.
        std::remove(path.c_str());
        ASSERT_NE(effect, nullptr);
        // The tests draw without RenderFrame, so the scene is opened here.
        Device().BeginScene();
    }

    // Counts over the whole log, so a test that draws several nodes sees their sum.
    size_t Draws() const { return renderer->GetDevice()->GetDrawLog()->Count(gfx::DrawLogKind::Draw); }

    // Draws the node inside its effect, as the renderer's 3-D pass does.
    void DrawWithEffect(tessel::RenderNode& node)
    {
        // The technique is chosen before Begin, and the passes are left to the callback. The node
        // needs an effect and a kind that has a default callback, as neither is checked here.
        node.effect->SelectTechnique();
        node.effect->Begin();
        tessel::DefaultDrawCallback(node.kind)(renderer.get(), &node);
        node.effect->End();
    }

    tessel::ShaderEffect* effect = nullptr;
};

TEST_F(CallbackTest, AStaticMeshIsDrawnInEveryPassAtTheNodesWorldMatrix)
{
    tessel::ModelNode node;
    node.staticMesh = Resources().Get<tessel::StaticMesh>("arrow.x", true);
    ASSERT_NE(node.staticMesh, nullptr);
    node.effect = effect;
    node.SetPosition(math::Vector3(3, 4, 5));
    DrawWithEffect(node);
    EXPECT_EQ(Draws(), 2u);
    EXPECT_EQ(renderer->GetWorld(), node.GetTransform().GetWorldMatrix());
    // The translation sits in the matrix's last row, so the node's y of 4 is at [3][1].
    EXPECT_FLOAT_EQ(renderer->GetWorld().m[3][1], 4.0f);
    node.ReleaseResources();
    // Releasing the node's resources must also drop the mesh from the cache.
    EXPECT_FALSE(Resources().IsCached(node.staticMesh));
}

TEST_F(CallbackTest, AMeshNodeWithoutItsMeshOrEffectDrawsNothing)
{
    tessel::ModelNode empty;
    empty.effect = effect;
    DrawWithEffect(empty);
    tessel::ModelNode skinned(true);
    skinned.effect = effect;
    skinned.animatedMesh = Resources().Get<tessel::AnimatedMesh>("robot_crawler.x", true);
    DrawWithEffect(skinned);  // no instance to pose it
    tessel::RenderNode notAModel;
    // The kind selects the static mesh callback although the object is no ModelNode, so the
    // callback must not rely on the kind alone.
    notAModel.kind = tessel::RenderNode::kStaticMesh;
    notAModel.effect = effect;
    DrawWithEffect(notAModel);
    // One sum for all three nodes: a single draw by any of them fails the test.
    EXPECT_EQ(Draws(), 0u);
}

TEST_F(CallbackTest, ASkinnedMeshHandsItsPoseToTheEffectBeforeItsPasses)
{
    tessel::ModelNode node(true);
    node.animatedMesh = Resources().Get<tessel::AnimatedMesh>("robot_crawler.x", true);
    ASSERT_NE(node.animatedMesh, nullptr);
    tessel::AnimatedMeshInstance instance;
    ASSERT_TRUE(instance.Init(node.animatedMesh));
    instance.Update(0.3);
    // The node only points to the instance, which must stay alive until the draw is done.
    node.animationInstance = &instance;
    node.effect = effect;
    DrawWithEffect(node);
    EXPECT_EQ(Draws(), 2u);
    gfx::Effect& compiled = *effect->GetEffect();
    math::Matrix4 firstBone;
    // The size of one matrix limits the read to the first of the 22 bones.
    compiled.GetValue(compiled.GetParameterBySemantic("transformarray"), &firstBone, sizeof firstBone);
    EXPECT_EQ(firstBone, instance.GetBoneMatrices()[0]);
}

TEST_F(CallbackTest, KindsWithoutTheirDrawablesHaveNoDefaultCallback)
{
    // For these kinds the lookup gives null, so a caller has to test the result before calling it.
    const int none[] = {tessel::RenderNode::kTintedMesh, tessel::RenderNode::kPlain, tessel::RenderNode::kUnused,
                        tessel::RenderNode::kScreenSprite, tessel::RenderNode::kBillboard,
                        tessel::RenderNode::kStaticMeshArray, tessel::RenderNode::kSkinnedMeshArray};
    for (int kind : none)
        EXPECT_EQ(tessel::DefaultDrawCallback(kind), nullptr) << kind;
    EXPECT_EQ(tessel::DefaultDrawCallback(tessel::RenderNode::kTerrain), &tessel::DrawTerrainNode);
    EXPECT_EQ(tessel::DefaultDrawCallback(tessel::RenderNode::kSky), &tessel::DrawSkyNode);
}

}  // namespace
