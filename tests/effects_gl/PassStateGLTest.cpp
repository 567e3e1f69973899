// What an effect pass's alpha test and colour write mask do to the picture, that a stage without a texture
// samples white, and that a program uploading only what changed still draws every value it was given: across
// its own draws, after another program drew with the same values, and after the viewport moved.
#include "GLFixture.h"

#include "platform/gfx/Effect.h"

namespace effectsgl {
namespace {

std::string FlatEffect(const std::string& states)
{
    return std::string(R"(#effect 1
#param vec4  colour
#param tex2d texture0 : texture sampler(min=point, mag=point, u=clamp, v=clamp)
#technique T
#pass flat
#state ztest=off cull=none blend=off )") +
           states + R"(
#vertex
layout(location = ATTR_POSITIONT) in vec4 aPos;
layout(location = ATTR_TEXCOORD0) in vec2 aUv;
out vec2 vUv;
void main() { vUv = aUv; gl_Position = tessel_pretransformed(aPos); }
#fragment
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = colour * texture(texture0, vUv); }
#pass other
#state ztest=off cull=none blend=off
#use T.flat
)";
}

class PassStateGLTest : public GLTest {
protected:
    std::unique_ptr<gfx::Effect> Make(const std::string& states)
    {
        std::string messages;
        auto effect = gfx::Effect::CreateFromText(*device, FlatEffect(states), "flat.effect", &messages);
        EXPECT_TRUE(effect) << messages;
        return effect;
    }

    // Draws a quad in the colour through the pass.
    void Draw(gfx::Effect& effect, uint32_t pass, const math::Vector4& colour, float left, float top)
    {
        effect.SetVector(effect.GetParameterByName("colour"), colour);
        effect.Begin(nullptr);
        effect.BeginPass(pass);
        DrawScreenQuad(left, top, left + 10, top + 10);
        effect.End();
    }

    uint32_t Rgb(const gfx::Image& image, uint32_t x, uint32_t y) { return image.PixelArgb(x, y) & 0x00FFFFFFu; }
};

TEST_F(PassStateGLTest, TheAlphaTestDropsFragmentsWhoseAlphaFailsTheCompare)
{
    auto effect = Make("alphatest=on alphafunc=greater alpharef=128");
    ASSERT_TRUE(effect);
    ClearTo(0xFF000000u);
    Draw(*effect, 0, math::Vector4(1, 0, 0, 0.25f), 0, 0);  // alpha 64: dropped
    Draw(*effect, 0, math::Vector4(0, 1, 0, 0.75f), 20, 0);  // alpha 191: kept
    Draw(*effect, 1, math::Vector4(0, 0, 1, 0.25f), 40, 0);  // the other pass tests nothing
    gfx::Image image = ReadBack();
    EXPECT_TRUE(Near(Rgb(image, 5, 5), 0x000000u));
    EXPECT_TRUE(Near(Rgb(image, 25, 5), 0x00FF00u));
    EXPECT_TRUE(Near(Rgb(image, 45, 5), 0x0000FFu));
    EXPECT_EQ(device->GetRenderState(gfx::RenderState::AlphaTestEnable), 0u) << "End puts the state back";
}

TEST_F(PassStateGLTest, APassWithoutAnAlphaTestOfItsOwnFollowsTheDevicesWithTheValuesItWasGiven)
{
    // The pass is linked with and without the alpha test; each draw goes through the one the state asks for,
    // and each has the value that was set while the other one drew.
    auto effect = Make("");
    ASSERT_TRUE(effect);
    ClearTo(0xFF000000u);
    device->SetRenderState(gfx::RenderState::AlphaFunc, gfx::Compare::Greater);
    device->SetRenderState(gfx::RenderState::AlphaRef, 128);
    const math::Vector4 faint(0, 1, 0, 0.25f);  // alpha 64
    device->SetRenderState(gfx::RenderState::AlphaTestEnable, 1);
    Draw(*effect, 0, faint, 0, 0);
    device->SetRenderState(gfx::RenderState::AlphaTestEnable, 0);
    Draw(*effect, 0, faint, 20, 0);
    device->SetRenderState(gfx::RenderState::AlphaTestEnable, 1);
    Draw(*effect, 0, faint, 40, 0);
    device->SetRenderState(gfx::RenderState::AlphaTestEnable, 0);
    gfx::Image image = ReadBack();
    EXPECT_TRUE(Near(Rgb(image, 5, 5), 0x000000u)) << "dropped by the device's alpha test";
    EXPECT_TRUE(Near(Rgb(image, 25, 5), 0x00FF00u)) << "kept without it";
    EXPECT_TRUE(Near(Rgb(image, 45, 5), 0x000000u)) << "dropped again";
}

TEST_F(PassStateGLTest, TheColourWriteMaskKeepsTheChannelsItLeavesOut)
{
    auto effect = Make("colorwrite=rb");
    ASSERT_TRUE(effect);
    ClearTo(0xFF204060u);
    Draw(*effect, 0, math::Vector4(1, 1, 1, 1), 0, 0);
    gfx::Image image = ReadBack();
    EXPECT_TRUE(Near(Rgb(image, 5, 5), 0xFF40FFu));
    EXPECT_TRUE(Near(Rgb(image, 15, 5), 0x204060u));
}

TEST_F(PassStateGLTest, AStageWithoutATextureSamplesWhite)
{
    auto effect = Make("");
    ASSERT_TRUE(effect);
    ClearTo(0xFF000000u);
    Draw(*effect, 0, math::Vector4(0.5f, 0.25f, 1.0f, 1.0f), 0, 0);
    gfx::Image image = ReadBack();
    EXPECT_TRUE(Near(Rgb(image, 5, 5), 0x8040FFu));
}

TEST_F(PassStateGLTest, EveryProgramDrawsTheValuesLatestSetWhoeverUploadedThemBefore)
{
    auto effect = Make("");
    ASSERT_TRUE(effect);
    ClearTo(0xFF000000u);
    // The same value drawn by both passes, then a value that changes back and forth between them.
    Draw(*effect, 0, math::Vector4(1, 0, 0, 1), 0, 0);
    Draw(*effect, 1, math::Vector4(1, 0, 0, 1), 20, 0);
    Draw(*effect, 0, math::Vector4(0, 1, 0, 1), 40, 0);
    Draw(*effect, 1, math::Vector4(1, 0, 0, 1), 60, 0);
    Draw(*effect, 0, math::Vector4(1, 0, 0, 1), 0, 20);
    Draw(*effect, 0, math::Vector4(1, 0, 0, 1), 20, 20);  // nothing changed since this program last drew
    gfx::Image image = ReadBack();
    EXPECT_TRUE(Near(Rgb(image, 5, 5), 0xFF0000u));
    EXPECT_TRUE(Near(Rgb(image, 25, 5), 0xFF0000u));
    EXPECT_TRUE(Near(Rgb(image, 45, 5), 0x00FF00u));
    EXPECT_TRUE(Near(Rgb(image, 65, 5), 0xFF0000u));
    EXPECT_TRUE(Near(Rgb(image, 5, 25), 0xFF0000u));
    EXPECT_TRUE(Near(Rgb(image, 25, 25), 0xFF0000u));
}

TEST_F(PassStateGLTest, TwoEffectsOfOneFileKeepTheirOwnValues)
{
    auto red = Make("");
    auto green = Make("");
    ASSERT_TRUE(red && green);
    ClearTo(0xFF000000u);
    Draw(*red, 0, math::Vector4(1, 0, 0, 1), 0, 0);
    Draw(*green, 0, math::Vector4(0, 1, 0, 1), 20, 0);
    red->Begin(nullptr);
    red->BeginPass(0);
    DrawScreenQuad(40, 0, 50, 10);  // red's value, set before green drew
    red->End();
    gfx::Image image = ReadBack();
    EXPECT_TRUE(Near(Rgb(image, 25, 5), 0x00FF00u));
    EXPECT_TRUE(Near(Rgb(image, 45, 5), 0xFF0000u));
}

TEST_F(PassStateGLTest, AMovedViewportReachesAProgramWhoseValuesDidNotChange)
{
    auto effect = Make("");
    ASSERT_TRUE(effect);
    ClearTo(0xFF000000u);
    Draw(*effect, 0, math::Vector4(1, 1, 1, 1), 0, 0);
    device->SetViewport(math::Viewport(40, 20, 40, 40, 0.0f, 1.0f));
    Draw(*effect, 0, math::Vector4(1, 1, 1, 1), 40, 20);  // the same pixels: positions are the screen's
    device->SetViewport(math::Viewport(0, 0, kWidth, kHeight, 0.0f, 1.0f));
    gfx::Image image = ReadBack();
    EXPECT_TRUE(Near(Rgb(image, 45, 25), 0xFFFFFFu));
    EXPECT_TRUE(Near(Rgb(image, 35, 25), 0x000000u));
}

}  // namespace
}  // namespace effectsgl
