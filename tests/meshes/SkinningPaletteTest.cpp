// The bone palette reaches an effect through the matrix array of the "transformarray" semantic, never past its
// size, and the content's skinning effect takes it there.
#include "renderer/RendererFixture.h"

#include "core/Renderer/DirectX/ShaderEffect.h"
#include "platform/gfx/Effect.h"

#include <fstream>

namespace {

namespace gfx = platform::gfx;

// Just one of the two matrix arrays carries the semantic, and the other is declared before it.
// Code that took the first matrix array it found would write to the wrong one.
const char* kTwoArrays = R"(#effect 1
#param mat4 offsets[2]
#param mat4 palette[3] : TransformArray
#technique SHADER_2_0_LOD_HIGH
#pass p
#vertex
layout(location = ATTR_POSITION) in vec3 aPosition;
void main() { gl_Position = tessel_clip(palette[2] * offsets[1] * vec4(aPosition, 1.0)); }
#fragment
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

class SkinningPalette : public renderertest::RendererTest {};

TEST_F(SkinningPalette, GoesToTheTransformArrayAndNoFurtherThanItHolds)
{
    const std::string path = std::string(GM_BINARY_DIR) + "/two-arrays.effect";
    // The temporary stream closes at the end of this statement, so the text is fully written
    // before the resource manager opens the file.
    std::ofstream(path) << kTwoArrays;
    auto* effect = Resources().Get<tessel::ShaderEffect>(path, false);
    ASSERT_NE(effect, nullptr);
    math::Matrix4 bones[5];
    // Bone i moves by i + 1 along x, so no two matrices are equal and none is the identity.
    for (int i = 0; i < 5; ++i)
        bones[i] = math::Matrix4Translation(static_cast<float>(i + 1), 0, 0);
    // Five bones are offered to an array of three. The first three go in, ending with bones[2] at
    // x = 3, and the last two are dropped.
    effect->SetMatrixPalette(bones, 5);
    gfx::Effect& raw = *effect->GetEffect();
    math::Matrix4 palette[3], offsets[2];
    raw.GetValue(raw.GetParameterByName("palette"), palette, sizeof palette);
    raw.GetValue(raw.GetParameterByName("offsets"), offsets, sizeof offsets);
    EXPECT_EQ(palette[2], bones[2]);
    EXPECT_EQ(offsets[0], math::Matrix4::Zero()) << "the other matrix array is left alone";
}

TEST_F(SkinningPalette, TheSkinningEffectOfTheContentHasAPaletteForEveryBoneAMeshMayHave)
{
    auto* effect = Resources().Get<tessel::ShaderEffect>("../../Shaders/Scripts/Effects/SkinnedMesh.effect", false);
    ASSERT_NE(effect, nullptr);
    gfx::Effect& raw = *effect->GetEffect();
    const gfx::ParameterDesc* palette = raw.GetParameterDesc(raw.GetParameterBySemantic("transformarray"));
    ASSERT_NE(palette, nullptr);
    // SkinningTest.cpp converts meshes with this same limit of 22 bones, so a mesh with the
    // largest accepted palette fits the effect's array.
    EXPECT_EQ(palette->elements, 22u);
}

}  // namespace
