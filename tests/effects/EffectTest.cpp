// Effects on the null backend: reflection, value limits, and that Begin/End give back the device state a pass
// changed. Nothing is compiled here, so these run wherever the server runs.
#include "platform/gfx/Effect.h"

#include "core/Math/Matrix4.h"
#include "tests/gfx/NullDeviceFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace gfx = platform::gfx;

// Parameter order matters to the tests: wvp is 0, bones 2 and texture1 6. The float called after
// is declared behind the array to show whether an oversized write runs on into the next value. The
// two passes of the first technique differ in their states but share their code through #use.
const char* kEffect = R"(#effect 1
#param mat4  wvp       : WorldViewProjection
#param vec4  diffuse   : diffuse
#param mat4  bones[3]  : transformarray
#param float after     : fogstart
#param bool  lit
#param tex2d texture0  : texture sampler(min=point, mag=point, u=clamp, v=clamp)
#param tex2d texture1
#technique SHADER_2_0_LOD_HIGH
#pass first
#state cull=none ztest=off zwrite=off blend=one,one
#vertex
void main() { gl_Position = tessel_clip(wvp * vec4(0.0)); }
#fragment
out vec4 c;
void main() { c = diffuse; }
#pass second
#state fill=wireframe
#use SHADER_2_0_LOD_HIGH.first
#technique SHADER_1_1_LOD_LOW
#pass only
#use SHADER_2_0_LOD_HIGH.first
)";

// Gives each test a freshly loaded effect and a texture on the device of the base fixture. A fatal
// failure in SetUp makes GoogleTest skip the test body, so the tests use both pointers without
// checking them.
class EffectTest : public gfxtest::NullDeviceTest {
protected:
    void SetUp() override
    {
        NullDeviceTest::SetUp();
        std::string messages;
        effect = gfx::Effect::CreateFromText(*device, kEffect, "test.effect", &messages);
        ASSERT_TRUE(effect) << messages;
        texture = device->CreateTexture(4, 4, 1, gfx::Usage::None, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
        ASSERT_TRUE(texture);
    }

    void TearDown() override
    {
        effect.reset();
        texture.reset();
    }

    std::unique_ptr<gfx::Effect> effect;
    std::unique_ptr<gfx::Texture> texture;
};

TEST_F(EffectTest, ReflectsParametersAndTechniquesWithoutCompiling)
{
    gfx::EffectDesc desc = effect->GetDesc();
    EXPECT_EQ(desc.parameters, 7u);
    EXPECT_EQ(desc.techniques, 2u);
    // There are seven parameters and two techniques, so 7 and 2 are the first indices past the
    // end; both give a handle that tests false.
    EXPECT_FALSE(effect->GetParameter(7));
    EXPECT_FALSE(effect->GetTechnique(2));

    // Semantics are found whatever their letter case, while names must match exactly: "Texture1"
    // further down finds nothing.
    EXPECT_EQ(effect->GetParameterBySemantic("worldviewprojection"), effect->GetParameter(0));
    EXPECT_EQ(effect->GetParameterBySemantic("TRANSFORMARRAY"), effect->GetParameter(2));
    EXPECT_FALSE(effect->GetParameterBySemantic("nothing"));
    EXPECT_FALSE(effect->GetParameterBySemantic(""));  // a parameter without semantic is not found by ""
    EXPECT_EQ(effect->GetParameterByName("texture1"), effect->GetParameter(6));
    EXPECT_FALSE(effect->GetParameterByName("Texture1"));

    const gfx::ParameterDesc* bones = effect->GetParameterDesc(effect->GetParameterByName("bones"));
    ASSERT_NE(bones, nullptr);
    EXPECT_EQ(bones->elements, 3u);
    EXPECT_EQ(bones->parameterClass, gfx::ParameterClass::MatrixRows);
    // A default-made handle has no description, and neither has a pass index past the end. Both
    // come back as null, so callers must check before reading.
    EXPECT_EQ(effect->GetParameterDesc(gfx::ParameterHandle{}), nullptr);

    const gfx::TechniqueDesc* high = effect->GetTechniqueDesc(effect->GetTechnique(0));
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(high->name, "SHADER_2_0_LOD_HIGH");
    EXPECT_EQ(high->passes, 2u);
    EXPECT_EQ(effect->GetPassDesc(effect->GetTechnique(0), 1)->name, "second");
    EXPECT_EQ(effect->GetPassDesc(effect->GetTechnique(0), 2), nullptr);
    EXPECT_EQ(effect->GetTechniqueByName("SHADER_1_1_LOD_LOW"), effect->GetTechnique(1));
    // The first technique of the text is current without a call to SetTechnique, which is why
    // later tests can go straight to Begin.
    EXPECT_EQ(effect->GetCurrentTechnique(), effect->GetTechnique(0));
}

// Both directions cut the byte count down to the parameter's size and still report Ok. A caller
// therefore cannot tell from the result that part of its data was dropped.
TEST_F(EffectTest, ValuesAreClampedToTheParameterSize)
{
    gfx::ParameterHandle diffuse = effect->GetParameterByName("diffuse");
    gfx::ParameterHandle after = effect->GetParameterByName("after");
    ASSERT_EQ(effect->SetFloat(after, 7.0f), gfx::Result::Ok);

    float big[8] = {1, 2, 3, 4, 5, 6, 7, 8};  // twice the size of a vec4
    EXPECT_EQ(effect->SetValue(diffuse, big, sizeof big), gfx::Result::Ok);
    // Zero-filled, so that a float beyond the fourth which GetValue wrote by mistake would show.
    float back[8] = {};
    EXPECT_EQ(effect->GetValue(diffuse, back, sizeof back), gfx::Result::Ok);
    EXPECT_EQ(back[3], 4.0f);
    EXPECT_EQ(back[4], 0.0f);  // only the parameter's 16 bytes came out
    float fog = 0;
    effect->GetValue(after, &fog, sizeof fog);
    EXPECT_EQ(fog, 7.0f);

    float one = 9.0f;  // fewer bytes than the parameter: only those change
    EXPECT_EQ(effect->SetValue(diffuse, &one, sizeof one), gfx::Result::Ok);
    effect->GetValue(diffuse, back, 16);
    EXPECT_EQ(back[0], 9.0f);
    EXPECT_EQ(back[1], 2.0f);
}

// Hands over 30 matrices for an array of 3. The surplus must be dropped without touching the
// parameter declared next, whose 5.0 is read back at the end.
TEST_F(EffectTest, MatrixArraysKeepToTheirElementCount)
{
    gfx::ParameterHandle bones = effect->GetParameterByName("bones");
    gfx::ParameterHandle after = effect->GetParameterByName("after");
    effect->SetFloat(after, 5.0f);
    std::vector<math::Matrix4> palette;
    for (int i = 0; i < 30; ++i)
        palette.push_back(math::Matrix4Translation(static_cast<float>(i), 0, 0));
    EXPECT_EQ(effect->SetMatrixArray(bones, palette.data(), 30), gfx::Result::Ok);

    // Room for 64 floats, of which the three matrices fill the first 48; the -1 shows where
    // copying stopped.
    std::vector<float> stored(3 * 16 + 16, -1.0f);
    effect->GetValue(bones, stored.data(), static_cast<uint32_t>(stored.size() * sizeof(float)));
    // Matrix i moves by i along x and keeps that at float 12, so the third has 2.0 at index 2 * 16
    // + 12 = 44.
    EXPECT_EQ(stored[2 * 16 + 12], 2.0f);  // the third matrix's translation
    EXPECT_EQ(stored[3 * 16], -1.0f);      // nothing past the third
    float fog = 0;
    effect->GetValue(after, &fog, sizeof fog);
    EXPECT_EQ(fog, 5.0f);

    // A null handle is accepted and ignored, so setting a parameter the effect lacks does no harm.
    // A real handle of the wrong class is refused.
    EXPECT_EQ(effect->SetMatrixArray(gfx::ParameterHandle{}, palette.data(), 30), gfx::Result::Ok);
    EXPECT_EQ(effect->SetMatrixArray(effect->GetParameterByName("diffuse"), palette.data(), 1),
              gfx::Result::InvalidCall);
}

TEST_F(EffectTest, RefusesWrongHandlesAndKinds)
{
    float value[16] = {};
    gfx::ParameterHandle texture0 = effect->GetParameterByName("texture0");
    EXPECT_EQ(effect->SetValue(texture0, value, sizeof value), gfx::Result::InvalidCall);
    // Unlike the null handle given to SetMatrixArray above, a handle that names no parameter is an
    // error here.
    EXPECT_EQ(effect->SetValue(gfx::ParameterHandle{42}, value, 4), gfx::Result::InvalidCall);
    EXPECT_EQ(effect->SetTexture(effect->GetParameterByName("wvp"), texture.get()), gfx::Result::InvalidCall);
    EXPECT_EQ(effect->SetTechnique(gfx::TechniqueHandle{5}), gfx::Result::InvalidCall);
    EXPECT_EQ(effect->SetBool(effect->GetParameterByName("lit"), true), gfx::Result::Ok);
    // A bool is stored as a 32-bit integer, so it is read back through an int32_t and not a C++
    // bool.
    int32_t lit = 0;
    effect->GetValue(effect->GetParameterByName("lit"), &lit, sizeof lit);
    EXPECT_EQ(lit, 1);
}

// Follows one Begin/End pair through both passes. States build up from pass to pass, the program
// is unbound by EndPass, and it is End that puts the saved state back.
TEST_F(EffectTest, PassAppliesItsStatesTexturesAndProgramAndEndRestoresTheState)
{
    // These starting values are the opposite of what the first pass sets, so both its effect and
    // the restoring can be seen.
    device->SetRenderState(gfx::RenderState::CullMode, gfx::Cull::CounterClockwise);
    device->SetRenderState(gfx::RenderState::ZEnable, 1);
    device->SetRenderState(gfx::RenderState::AlphaBlendEnable, 0);
    device->SetSamplerState(0, gfx::SamplerState::AddressU, gfx::Address::Wrap);
    // Taken before the effect is given its texture; that call must store a parameter value and
    // leave the device's bindings alone, or the comparison of textures at the end would fail.
    gfx::StateBlock before = device->CaptureState();
    ASSERT_EQ(effect->SetTexture(effect->GetParameterByName("texture0"), texture.get()), gfx::Result::Ok);

    uint32_t passes = 0;
    ASSERT_EQ(effect->Begin(&passes), gfx::Result::Ok);
    EXPECT_EQ(passes, 2u);
    ASSERT_EQ(effect->BeginPass(0), gfx::Result::Ok);
    EXPECT_EQ(device->GetRenderState(gfx::RenderState::CullMode), gfx::Cull::None);
    EXPECT_EQ(device->GetRenderState(gfx::RenderState::ZEnable), 0u);
    EXPECT_EQ(device->GetRenderState(gfx::RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(device->GetRenderState(gfx::RenderState::SrcBlend), gfx::Blend::One);
    EXPECT_EQ(device->GetTexture(0), texture.get());
    // texture1 was never given a texture, so its unit stays empty during the pass.
    EXPECT_EQ(device->GetTexture(1), nullptr);
    // The sampler clause of texture0 takes the place of the Wrap set on the device above.
    EXPECT_EQ(device->GetSamplerState(0, gfx::SamplerState::AddressU), gfx::Address::Clamp);
    EXPECT_EQ(device->GetSamplerState(0, gfx::SamplerState::MinFilter), gfx::Filter::Point);
    ASSERT_NE(device->State().program, nullptr);
    EXPECT_EQ(device->State().program->Name(), "SHADER_2_0_LOD_HIGH.first");
    EXPECT_EQ(effect->BeginPass(1), gfx::Result::InvalidCall);  // one pass at a time
    ASSERT_EQ(effect->EndPass(), gfx::Result::Ok);
    EXPECT_EQ(device->State().program, nullptr);
    ASSERT_EQ(effect->BeginPass(1), gfx::Result::Ok);
    EXPECT_EQ(device->GetRenderState(gfx::RenderState::FillMode), gfx::Fill::Wireframe);
    // The second pass sets nothing but the fill mode, so the cull mode seen here is left over from
    // the first.
    EXPECT_EQ(device->GetRenderState(gfx::RenderState::CullMode), gfx::Cull::None);  // kept from pass 0
    effect->EndPass();
    ASSERT_EQ(effect->End(), gfx::Result::Ok);

    const gfx::StateBlock& after = device->State();
    EXPECT_EQ(after.renderStates, before.renderStates);
    EXPECT_EQ(after.samplerStates, before.samplerStates);
    EXPECT_EQ(after.textures, before.textures);
    EXPECT_EQ(after.program, nullptr);
}

// Covers the two places where the effect may outlive a texture: the state saved by Begin and the
// value of a parameter. Either must turn into null and not into a dangling pointer.
TEST_F(EffectTest, ATextureThatDiesIsNeitherBoundByAPassNorPutBackByEnd)
{
    auto bound = device->CreateTexture(2, 2, 1, gfx::Usage::None, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
    // Stage 2 is used because the effect's two textures take units 0 and 1, so what is found there
    // after End comes from the saved state.
    ASSERT_EQ(device->SetTexture(2, bound.get()), gfx::Result::Ok);  // a stage the effect leaves alone
    gfx::ParameterHandle texture0 = effect->GetParameterByName("texture0");
    ASSERT_EQ(effect->SetTexture(texture0, texture.get()), gfx::Result::Ok);

    ASSERT_EQ(effect->Begin(nullptr), gfx::Result::Ok);
    bound.reset();  // dies while the effect holds the state End puts back
    ASSERT_EQ(effect->End(), gfx::Result::Ok);
    EXPECT_EQ(device->GetTexture(2), nullptr);

    // No effect is begun at this point, so what is tested is the parameter value itself, first
    // asked for directly and then through a pass.
    texture.reset();  // dies while the effect still holds it as a parameter value
    EXPECT_EQ(effect->GetTexture(texture0), nullptr);
    ASSERT_EQ(effect->Begin(nullptr), gfx::Result::Ok);
    ASSERT_EQ(effect->BeginPass(0), gfx::Result::Ok);
    EXPECT_EQ(device->GetTexture(0), nullptr);
    effect->EndPass();
    effect->End();
}

// With this flag End has nothing to put back, so the caller must expect the cull mode of the pass,
// None, where CounterClockwise was set before.
TEST_F(EffectTest, DontSaveStateLeavesThePassStates)
{
    device->SetRenderState(gfx::RenderState::CullMode, gfx::Cull::CounterClockwise);
    effect->Begin(nullptr, gfx::EffectBeginFlag::DontSaveState);
    effect->BeginPass(0);
    effect->EndPass();
    effect->End();
    EXPECT_EQ(device->GetRenderState(gfx::RenderState::CullMode), gfx::Cull::None);
}

// Walks through the order the calls need: Begin, then BeginPass and EndPass in pairs, then End. A
// refused call must change nothing, which the later calls that succeed confirm.
TEST_F(EffectTest, CallsOutOfOrderAreRefused)
{
    EXPECT_EQ(effect->BeginPass(0), gfx::Result::InvalidCall);
    EXPECT_EQ(effect->EndPass(), gfx::Result::InvalidCall);
    EXPECT_EQ(effect->End(), gfx::Result::InvalidCall);
    ASSERT_EQ(effect->Begin(nullptr), gfx::Result::Ok);
    EXPECT_EQ(effect->Begin(nullptr), gfx::Result::InvalidCall);
    // The technique is fixed between Begin and End; the same call is accepted once End has run.
    EXPECT_EQ(effect->SetTechnique(effect->GetTechnique(1)), gfx::Result::InvalidCall);
    EXPECT_EQ(effect->BeginPass(2), gfx::Result::InvalidCall);
    // The refused BeginPass opened no pass, so End is allowed without an EndPass.
    EXPECT_EQ(effect->End(), gfx::Result::Ok);
    EXPECT_EQ(effect->SetTechnique(effect->GetTechnique(1)), gfx::Result::Ok);
    uint32_t passes = 0;
    effect->Begin(&passes);
    // One pass instead of two shows that the change of technique took hold.
    EXPECT_EQ(passes, 1u);
    effect->End();
}

TEST_F(EffectTest, DrawsInAPassAreLoggedWithThePassProgram)
{
    // The members must follow the vertex format set below: four floats for the transformed
    // position, then the colour, 20 bytes in all, which is also the stride given to the draw.
    struct Vertex {
        float x, y, z, rhw;
        uint32_t color;
    } triangle[3] = {{0, 0, 0, 1, 0xFFFFFFFFu}, {10, 0, 0, 1, 0xFFFFFFFFu}, {0, 10, 0, 1, 0xFFFFFFFFu}};
    device->SetFvf(gfx::Fvf::XYZRHW | gfx::Fvf::Diffuse);
    device->BeginScene();
    effect->Begin(nullptr);
    // Starts directly with the second pass; passes need not be run from 0.
    effect->BeginPass(1);
    device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleList, 1, triangle, sizeof(Vertex));
    effect->EndPass();
    effect->End();
    // Same triangle after End, to show that the pass's program no longer applies.
    device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleList, 1, triangle, sizeof(Vertex));
    device->EndScene();

    // Points into the log's own entries, so nothing may be drawn while these pointers are in use.
    std::vector<const gfx::DrawLogEntry*> draws;
    for (const gfx::DrawLogEntry& e : device->GetDrawLog()->Entries())
        if (e.kind == gfx::DrawLogKind::Draw)
            draws.push_back(&e);
    ASSERT_EQ(draws.size(), 2u);
    ASSERT_NE(draws[0]->state.program, nullptr);
    // By now the effect has ended, so this holds because an entry keeps the state as it was at the
    // draw and not the device's present one.
    EXPECT_EQ(draws[0]->state.program, effect->PassProgram(effect->GetTechnique(0), 1));
    EXPECT_EQ(draws[0]->state.Get(gfx::RenderState::FillMode), gfx::Fill::Wireframe);
    EXPECT_EQ(draws[1]->state.program, nullptr);
}

// Tells the two kinds of failure apart: text that does not parse gives InvalidData with file and
// line, a file that cannot be found gives NotFound with its name. Both return an empty pointer.
TEST_F(EffectTest, LoadFailuresReturnNothingAndSayWhere)
{
    std::string messages;
    gfx::Result result = gfx::Result::Ok;
    auto broken = gfx::Effect::CreateFromText(*device, "#effect 1\n#param float\n", "broken.effect", &messages,
                                              &result);
    EXPECT_FALSE(broken);
    EXPECT_EQ(result, gfx::Result::InvalidData);
    EXPECT_NE(messages.find("broken.effect:2: error:"), std::string::npos) << messages;

    // Emptied so that the last check sees nothing but the text of the second load.
    messages.clear();
    auto missing = gfx::Effect::CreateFromFile(*device, "/nonexistent/missing.effect", &messages, &result);
    EXPECT_FALSE(missing);
    EXPECT_EQ(result, gfx::Result::NotFound);
    EXPECT_NE(messages.find("missing.effect"), std::string::npos);
}

}  // namespace
