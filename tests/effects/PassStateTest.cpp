// The render states an effect pass may set, as the parser reads them and the device holds them during the pass.
#include "platform/gfx/Device.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/EffectParser.h"
#include "platform/gfx/null/NullBackend.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

namespace gfx = platform::gfx;
using States = std::vector<std::pair<gfx::RenderState, uint32_t>>;

std::string WithStates(const std::string& states)
{
    return "#effect 1\n#technique T\n#pass p\n#state " + states +
           "\n#vertex\nvoid main() {}\n#fragment\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
}

struct Good {
    const char* states;
    States expected;
};

class GoodPassStates : public ::testing::TestWithParam<Good> {};

TEST_P(GoodPassStates, BecomeTheRenderStatesTheyName)
{
    gfx::EffectSource effect;
    std::string messages;
    ASSERT_TRUE(gfx::EffectParser::Parse(WithStates(GetParam().states), "s.effect", effect, messages)) << messages;
    States read;
    // Settings are compared in the order they were read, with repeats kept: alpharef=0
    // alpharef=255 must give two AlphaRef entries, not just the last one.
    for (const gfx::RenderStateSetting& s : effect.techniques[0].passes[0].states)
        read.emplace_back(s.state, s.value);
    EXPECT_EQ(read, GetParam().expected);
}

using RS = gfx::RenderState;
// Channel letters add up as r = 1, g = 2, b = 4 and a = 8, so RB gives 1 + 4 = 0x5 and rgba gives
// 0xF. The AlphaTest and RB cases also show that names and channel letters are read in either
// case.
INSTANTIATE_TEST_SUITE_P(
    Parser, GoodPassStates,
    ::testing::Values(Good{"alphatest=on", {{RS::AlphaTestEnable, 1}}},
                      Good{"AlphaTest=off", {{RS::AlphaTestEnable, 0}}},
                      Good{"alphafunc=greaterequal", {{RS::AlphaFunc, gfx::Compare::GreaterEqual}}},
                      Good{"alpharef=0 alpharef=255", {{RS::AlphaRef, 0}, {RS::AlphaRef, 255}}},
                      Good{"colorwrite=rgba", {{RS::ColorWriteEnable, 0xF}}},
                      Good{"colorwrite=RB", {{RS::ColorWriteEnable, 0x5}}},
                      Good{"colorwrite=a", {{RS::ColorWriteEnable, 0x8}}},
                      Good{"colorwrite=none", {{RS::ColorWriteEnable, 0}}},
                      Good{"alphatest=on alphafunc=greater alpharef=128 zwrite=off",
                           {{RS::AlphaTestEnable, 1}, {RS::AlphaFunc, gfx::Compare::Greater},
                            {RS::AlphaRef, 128}, {RS::ZWriteEnable, 0}}}));

class BadPassStates : public ::testing::TestWithParam<const char*> {};

TEST_P(BadPassStates, AreRefusedWithTheFileAndLine)
{
    gfx::EffectSource effect;
    std::string messages;
    EXPECT_FALSE(gfx::EffectParser::Parse(WithStates(GetParam()), "s.effect", effect, messages));
    EXPECT_NE(messages.find("s.effect:4: error:"), std::string::npos) << messages;
}

// alpharef takes a plain decimal number from 0 to 255: 256 and -1 lie just outside, and 0x10 would
// be in range but is not decimal. In colorwrite=all the a is a channel but the l is not, so the
// whole word is refused.
INSTANTIATE_TEST_SUITE_P(Parser, BadPassStates,
                         ::testing::Values("alphatest=maybe", "alphafunc=bigger", "alpharef=256", "alpharef=-1",
                                           "alpharef=0x10", "alpharef=", "colorwrite=rgbx", "colorwrite=",
                                           "colorwrite=all"));

TEST(PassStates, HoldDuringThePassAndArePutBackByEnd)
{
    std::string error;
    auto device = gfx::Device::CreateWithBackend(std::make_unique<gfx::NullBackend>(), nullptr, gfx::PresentParams{},
                                                 &error);
    ASSERT_TRUE(device) << error;
    std::string messages;
    auto effect = gfx::Effect::CreateFromText(
        *device, WithStates("alphatest=on alphafunc=less alpharef=40 colorwrite=g"), "s.effect", &messages);
    ASSERT_TRUE(effect) << messages;
    // The mask is read before the pass starts, so the last check holds whatever mask a new device
    // begins with.
    const uint32_t mask = device->GetRenderState(RS::ColorWriteEnable);
    effect->Begin(nullptr);
    effect->BeginPass(0);
    EXPECT_EQ(device->GetRenderState(RS::AlphaTestEnable), 1u);
    EXPECT_EQ(device->GetRenderState(RS::AlphaFunc), gfx::Compare::Less);
    EXPECT_EQ(device->GetRenderState(RS::AlphaRef), 40u);
    EXPECT_EQ(device->GetRenderState(RS::ColorWriteEnable), 0x2u);
    effect->EndPass();
    effect->End();
    // These checks come after both EndPass and End, so they do not tell which of the two calls
    // puts the states back.
    EXPECT_EQ(device->GetRenderState(RS::AlphaTestEnable), 0u);
    EXPECT_EQ(device->GetRenderState(RS::ColorWriteEnable), mask);
}

}  // namespace
