// Effects compiled and drawn on OpenGL: parameter values reach the shaders, passes add up with their own
// states, textures bind to their units, and a GLSL error fails the load with the file's line.
#include "GLFixture.h"

#include "platform/gfx/Effect.h"
#include "tests/effects/ContentEffectFiles.h"

namespace effectsgl {
namespace {

// The vertex shader reads offsets[1], not offsets[0], so a matrix array has to arrive whole for
// the quad to appear in place. The second pass has no shaders of its own and takes them from the
// first by technique and pass name. With blend=one,one each pass adds its colour to what is
// already there.
const char* kEffect = R"(#effect 1
#param vec4  tint      : diffuse
#param mat4  offsets[2]
#param tex2d texture0  : texture sampler(min=point, mag=point, u=clamp, v=clamp)
#common
vec4 shade(vec4 c) { return c * tint; }
#technique SHADER_2_0_LOD_HIGH
#pass first
#state blend=one,one ztest=off cull=none
#vertex
layout(location = ATTR_POSITIONT) in vec4 aPos;
layout(location = ATTR_TEXCOORD0) in vec2 aUv;
out vec2 vUv;
void main() { vUv = aUv; gl_Position = tessel_pretransformed(aPos * offsets[1]); }
#fragment
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = shade(texture(texture0, vUv)); }
#pass second
#use SHADER_2_0_LOD_HIGH.first
)";

using EffectGLTest = GLTest;

TEST_F(EffectGLTest, TwoAdditivePassesOfAQuarterGreyMakeHalfGrey)
{
    std::string messages;
    auto effect = gfx::Effect::CreateFromText(*device, kEffect, "additive.effect", &messages);
    ASSERT_TRUE(effect) << messages;
    auto white = WhiteTexture(4);
    // Element 0 is all zeros, so a shader that got it in place of element 1 would collapse the
    // quad and draw nothing.
    math::Matrix4 offsets[2] = {math::Matrix4::Zero(), math::Matrix4::Identity()};
    effect->SetMatrixArray(effect->GetParameterByName("offsets"), offsets, 2);
    // The effect declares this semantic in lower case, so the lookup must ignore case. Each pass
    // adds 0.25, about 64 of 255, and two passes give 128, or 0x80.
    effect->SetVector(effect->GetParameterBySemantic("DIFFUSE"), math::Vector4(0.25f, 0.25f, 0.25f, 1.0f));
    effect->SetTexture(effect->GetParameterByName("texture0"), white.get());
    // Blending is off beforehand, so only the pass can turn it on, and the check after End can see
    // it put back.
    device->SetRenderState(gfx::RenderState::AlphaBlendEnable, 0);

    ClearTo(0xFF000000u);
    uint32_t passes = 0;
    ASSERT_EQ(effect->Begin(&passes), gfx::Result::Ok);
    ASSERT_EQ(passes, 2u);
    for (uint32_t pass = 0; pass < passes; ++pass) {
        effect->BeginPass(pass);
        DrawScreenQuad(10, 10, 30, 30);
        effect->EndPass();
    }
    effect->End();
    EXPECT_EQ(device->GetRenderState(gfx::RenderState::AlphaBlendEnable), 0u);

    gfx::Image image = ReadBack();
    // Pixels 10 and 29 are the first and last the quad covers, and 31 lies just past it. Alpha is
    // masked out because it is added up too.
    EXPECT_TRUE(Near(image.PixelArgb(10, 10) & 0x00FFFFFFu, 0x00808080u));
    EXPECT_TRUE(Near(image.PixelArgb(29, 29) & 0x00FFFFFFu, 0x00808080u));
    EXPECT_TRUE(Near(image.PixelArgb(31, 20), 0xFF000000u));
}

TEST_F(EffectGLTest, AValueSetBetweenDrawsReachesTheNextDraw)
{
    std::string messages;
    auto effect = gfx::Effect::CreateFromText(*device, kEffect, "values.effect", &messages);
    ASSERT_TRUE(effect) << messages;
    auto white = WhiteTexture(4);
    math::Matrix4 offsets[2];
    effect->SetMatrixArray(effect->GetParameterByName("offsets"), offsets, 2);
    effect->SetTexture(effect->GetParameterByName("texture0"), white.get());
    gfx::ParameterHandle tint = effect->GetParameterByName("tint");

    ClearTo(0xFF000000u);
    effect->Begin(nullptr);
    effect->BeginPass(0);
    effect->SetVector(tint, math::Vector4(1, 0, 0, 1));
    DrawScreenQuad(0, 0, 10, 10);
    // The pass stays open and nothing but the parameter call comes between the draws, so the draw
    // itself must pick up the new tint. The quads do not overlap, so the first must still be red
    // at the end.
    effect->SetVector(tint, math::Vector4(0, 1, 0, 1));
    DrawScreenQuad(20, 0, 30, 10);
    effect->EndPass();
    effect->End();
    gfx::Image image = ReadBack();
    EXPECT_TRUE(Near(image.PixelArgb(5, 5) & 0x00FFFFFFu, 0x00FF0000u));
    EXPECT_TRUE(Near(image.PixelArgb(25, 5) & 0x00FFFFFFu, 0x0000FF00u));
}

TEST_F(EffectGLTest, AGlslErrorFailsTheLoadAndNamesTheFileLine)
{
    const char* broken = "#effect 1\n"
                         "#technique T\n"
                         "#pass p\n"
                         "#vertex\n"
                         "void main() { gl_Position = vec4(0.0); }\n"
                         "#fragment\n"
                         "out vec4 c;\n"
                         "void main() { c = undefinedThing; }\n";  // line 8
    std::string messages;
    // The result starts as Ok, so InvalidData can only have come from the call.
    gfx::Result result = gfx::Result::Ok;
    auto effect = gfx::Effect::CreateFromText(*device, broken, "broken.effect", &messages, &result);
    EXPECT_FALSE(effect);
    EXPECT_EQ(result, gfx::Result::InvalidData);
    EXPECT_NE(messages.find("broken.effect:8:"), std::string::npos) << messages;
    EXPECT_NE(messages.find("T.p"), std::string::npos) << messages;
}

TEST_F(EffectGLTest, EveryContentEffectCompilesAndLinks)
{
    auto files = effectstest::ContentEffectFiles();
    // Without this check an empty list would skip the loop and pass.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        std::string messages;
        auto effect = gfx::Effect::CreateFromFile(*device, file.string(), &messages);
        EXPECT_TRUE(effect) << messages;
    }
}

}  // namespace
}  // namespace effectsgl
