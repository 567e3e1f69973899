// The effect container's reader: what a well-formed file yields, and that every malformed one fails with the
// file and the line of its fault.
#include "platform/gfx/EffectParser.h"

#include <gtest/gtest.h>

namespace {

namespace gfx = platform::gfx;

const char* kGoodEffect = R"(#effect 1
// a comment line outside code
#param mat4  wvp        : WorldViewProjection
#param vec3  sunDir     : sundirection
#param float fog
#param int   count      : counter
#param bool  flag       : toggle @reserved=1
#param mat4  bones[22]  : transformarray
#param tex2d texture0   : texture  sampler(min=linear, mag=point, mip=none, u=clamp, v=mirror)
#param tex2d detail
#common
float twice(float x) { return 2.0 * x; }
#technique SHADER_2_0_LOD_HIGH
#pass main
#state cull=ccw ztest=on zwrite=off   // trailing comment
#state blend=srcalpha,invsrcalpha zfunc=lessequal
#vertex
void main() { gl_Position = tessel_clip(wvp * vec4(0.0, 0.0, 0.0, 1.0)); }
#fragment
out vec4 fragColor;
void main() { fragColor = vec4(twice(fog)); }
#pass second
#use SHADER_2_0_LOD_HIGH.main
#technique SHADER_1_1_LOD_LOW
#pass only
#state cull=none blend=off
#use SHADER_2_0_LOD_HIGH.main
)";

// Checks the parameters in declaration order, so entry i of the table belongs to the i-th #param
// line.
TEST(EffectParserTest, ReadsParametersWithTheirClassTypeAndSize)
{
    gfx::EffectSource effect;
    std::string messages;
    ASSERT_TRUE(gfx::EffectParser::Parse(kGoodEffect, "good.effect", effect, messages)) << messages;
    // A successful parse leaves no message behind, not even for the comment lines or the @reserved
    // annotation in the text.
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(effect.parameters.size(), 8u);

    // An element count of 0 marks a parameter that is not an array. Bytes are the size of the
    // whole value: a vec3 takes 3 * 4 = 12, a mat4 takes 64 and the 22 bones take 22 * 64 = 1408.
    // A texture has no value bytes, and a bool takes 4 like an int.
    struct Expected {
        const char* name;
        const char* semantic;
        gfx::ParameterClass parameterClass;
        gfx::ParameterType type;
        uint32_t columns, elements, bytes;
    } const expected[] = {
        {"wvp", "WorldViewProjection", gfx::ParameterClass::MatrixRows, gfx::ParameterType::Float, 4, 0, 64},
        {"sunDir", "sundirection", gfx::ParameterClass::Vector, gfx::ParameterType::Float, 3, 0, 12},
        {"fog", "", gfx::ParameterClass::Scalar, gfx::ParameterType::Float, 1, 0, 4},
        {"count", "counter", gfx::ParameterClass::Scalar, gfx::ParameterType::Int, 1, 0, 4},
        {"flag", "toggle", gfx::ParameterClass::Scalar, gfx::ParameterType::Bool, 1, 0, 4},
        {"bones", "transformarray", gfx::ParameterClass::MatrixRows, gfx::ParameterType::Float, 4, 22, 22 * 64},
        {"texture0", "texture", gfx::ParameterClass::Object, gfx::ParameterType::Texture, 1, 0, 0},
        {"detail", "", gfx::ParameterClass::Object, gfx::ParameterType::Texture, 1, 0, 0},
    };
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(expected[i].name);
        const gfx::ParameterDesc& d = effect.parameters[i].desc;
        EXPECT_EQ(d.name, expected[i].name);
        EXPECT_EQ(d.semantic, expected[i].semantic);
        EXPECT_EQ(d.parameterClass, expected[i].parameterClass);
        EXPECT_EQ(d.type, expected[i].type);
        EXPECT_EQ(d.columns, expected[i].columns);
        EXPECT_EQ(d.elements, expected[i].elements);
        EXPECT_EQ(d.bytes, expected[i].bytes);
    }
    // Units count textures alone: the parameters at positions 6 and 7 get units 0 and 1.
    EXPECT_EQ(effect.parameters[6].textureUnit, 0u);
    EXPECT_EQ(effect.parameters[7].textureUnit, 1u);
    const gfx::SamplerSettings& s = effect.parameters[6].sampler;
    EXPECT_EQ(s.minFilter, gfx::Filter::Linear);
    EXPECT_EQ(s.magFilter, gfx::Filter::Point);
    EXPECT_EQ(s.mipFilter, gfx::Filter::None);
    EXPECT_EQ(s.addressU, gfx::Address::Clamp);
    EXPECT_EQ(s.addressV, gfx::Address::Mirror);
    // A texture declared without a sampler clause keeps the unset marker, which differs from
    // having chosen a filter.
    EXPECT_EQ(effect.parameters[7].sampler.minFilter, gfx::SamplerSettings::kUnset);
}

TEST(EffectParserTest, ReadsTechniquesPassesStatesAndReusedStages)
{
    gfx::EffectSource effect;
    std::string messages;
    ASSERT_TRUE(gfx::EffectParser::Parse(kGoodEffect, "good.effect", effect, messages)) << messages;
    ASSERT_EQ(effect.techniques.size(), 2u);
    EXPECT_EQ(effect.techniques[0].name, "SHADER_2_0_LOD_HIGH");
    ASSERT_EQ(effect.techniques[0].passes.size(), 2u);
    EXPECT_EQ(effect.techniques[1].passes.size(), 1u);

    const gfx::EffectPassSource& main = effect.techniques[0].passes[0];
    using RS = gfx::RenderState;
    // Flattened into pairs so that one comparison covers the states, their values and their order.
    std::vector<std::pair<RS, uint32_t>> states;
    for (const gfx::RenderStateSetting& s : main.states)
        states.emplace_back(s.state, s.value);
    // Five settings on two #state lines give seven entries, because blend=srcalpha,invsrcalpha
    // expands into switching blending on, the source factor and the destination factor. The order
    // is that of the text, with zfunc last.
    std::vector<std::pair<RS, uint32_t>> expected = {
        {RS::CullMode, gfx::Cull::CounterClockwise}, {RS::ZEnable, 1},
        {RS::ZWriteEnable, 0},                       {RS::AlphaBlendEnable, 1},
        {RS::SrcBlend, gfx::Blend::SrcAlpha},        {RS::DestBlend, gfx::Blend::InvSrcAlpha},
        {RS::ZFunc, gfx::Compare::LessEqual}};
    EXPECT_EQ(states, expected);

    EXPECT_EQ(effect.common.firstLine, 12);
    EXPECT_EQ(main.vertex.firstLine, 18);
    EXPECT_EQ(main.fragment.firstLine, 20);
    EXPECT_NE(main.fragment.text.find("fragColor = vec4(twice(fog))"), std::string::npos);

    // A pass with #use takes over the text of both stages and also their line numbers, so a
    // message about the reused code still points to where it was written. Its states are its own:
    // cull=none and blend=off make two entries, none of the seven from the named pass.
    const gfx::EffectPassSource& reused = effect.techniques[1].passes[0];
    EXPECT_EQ(reused.vertex.text, main.vertex.text);
    EXPECT_EQ(reused.fragment.firstLine, main.fragment.firstLine);
    ASSERT_EQ(reused.states.size(), 2u);
    EXPECT_EQ(reused.states[1].state, RS::AlphaBlendEnable);
    // Switching blending off gives this single entry, without blend factors.
    EXPECT_EQ(reused.states[1].value, 0u);
}

// The container's directives and GLSL's both begin with #. Inside a code block the parser has to
// leave #define, #if and #endif in the text and not report them as unknown directives; #version is
// the exception, refused in the table of malformed texts below.
TEST(EffectParserTest, GlslPreprocessorLinesStayInTheCode)
{
    const char* text = "#effect 1\n#technique T\n#pass p\n#vertex\n#define SCALE 2.0\nvoid main() {}\n"
                       "#fragment\n#if 1\nvoid main() {}\n#endif\n";
    gfx::EffectSource effect;
    std::string messages;
    ASSERT_TRUE(gfx::EffectParser::Parse(text, "pp.effect", effect, messages)) << messages;
    EXPECT_NE(effect.techniques[0].passes[0].vertex.text.find("#define SCALE"), std::string::npos);
    EXPECT_NE(effect.techniques[0].passes[0].fragment.text.find("#endif"), std::string::npos);
}

// One malformed text with the place and the words its message must have. The line is counted from
// 1. The pointers are borrowed, so composed texts live in namespace-scope strings that last as
// long as the tests. The label in what also becomes the test's name.
struct BadEffect {
    const char* what;
    const char* text;
    int line;
    const char* says;
};

const char* const kPass = "#technique T\n#pass p\n#vertex\nvoid main() {}\n#fragment\nvoid main() {}\n";

class EffectParserErrorTest : public ::testing::TestWithParam<BadEffect> {};

// The position must have the exact form "bad.effect:4: error: ", while the expected words may
// appear anywhere in the messages.
TEST_P(EffectParserErrorTest, FailsWithFileAndLine)
{
    const BadEffect& bad = GetParam();
    gfx::EffectSource effect;
    std::string messages;
    EXPECT_FALSE(gfx::EffectParser::Parse(bad.text, "bad.effect", effect, messages));
    std::string where = "bad.effect:" + std::to_string(bad.line) + ": error: ";
    EXPECT_NE(messages.find(where), std::string::npos) << messages;
    EXPECT_NE(messages.find(bad.says), std::string::npos) << messages;
}

const std::string kHeader = "#effect 1\n";
// A std::string copy, because a string literal and a plain char pointer cannot be joined with +,
// as the text with the wrong version needs.
const std::string kTech = kPass;
const std::string kUnknownType = kHeader + "#param mat3 m\n" + kTech;
const std::string kZeroArray = kHeader + "#param mat4 m[0]\n" + kTech;
const std::string kHugeArray = kHeader + "#param mat4 m[257]\n" + kTech;
const std::string kTwice = kHeader + "#param float a\n#param vec4 a\n" + kTech;
const std::string kBadState = kHeader + "#technique T\n#pass p\n#state sparkle=on\n";
const std::string kBadBlend = kHeader + "#technique T\n#pass p\n#state blend=srcalpha\n";
const std::string kBadCull = kHeader + "#technique T\n#pass p\n#state cull=sideways\n";
const std::string kNoFragment = kHeader + "#technique T\n#pass p\n#vertex\nvoid main() {}\n#technique U\n";
const std::string kNoPass = kHeader + "#technique T\n#technique U\n#pass p\n";
const std::string kMissingUse = kHeader + kTech + "#technique U\n#pass q\n#use T.nothing\n";
const std::string kOutside = kHeader + "void main() {}\n" + kTech;
const std::string kVersion = kHeader + "#technique T\n#pass p\n#vertex\n#version 330 core\n";
const std::string kNineTextures = kHeader +
                                  "#param tex2d t0\n#param tex2d t1\n#param tex2d t2\n#param tex2d t3\n"
                                  "#param tex2d t4\n#param tex2d t5\n#param tex2d t6\n#param tex2d t7\n"
                                  "#param tex2d t8\n" + kTech;
const std::string kSamplerOnVector = kHeader + "#param vec4 c sampler(min=linear)\n" + kTech;
const std::string kBadSampler = kHeader + "#param tex2d t sampler(u=sideways)\n" + kTech;
const std::string kParamAfterTechnique = kHeader + kTech + "#param float late\n";
const std::string kNoTechnique = kHeader + "#param float a\n";
const std::string kBadVersion = "#effect 2\n" + kTech;
const std::string kReservedName = kHeader + "#param float gl_Position\n" + kTech;
const std::string kSecondVertex = kHeader + "#technique T\n#pass p\n#vertex\n\n#vertex\n";

INSTANTIATE_TEST_SUITE_P(
    Malformed, EffectParserErrorTest,
    ::testing::Values(BadEffect{"no header", "#technique T\n", 1, "#effect 1"},
                      BadEffect{"bad version", kBadVersion.c_str(), 1, "version"},
                      BadEffect{"unknown type", kUnknownType.c_str(), 2, "mat3"},
                      BadEffect{"empty array", kZeroArray.c_str(), 2, "1 to 256"},
                      BadEffect{"huge array", kHugeArray.c_str(), 2, "257"},
                      BadEffect{"declared twice", kTwice.c_str(), 3, "twice"},
                      BadEffect{"unknown state", kBadState.c_str(), 4, "sparkle"},
                      BadEffect{"half a blend", kBadBlend.c_str(), 4, "blend"},
                      BadEffect{"bad cull", kBadCull.c_str(), 4, "sideways"},
                      BadEffect{"no fragment", kNoFragment.c_str(), 3, "#fragment"},
                      BadEffect{"technique without pass", kNoPass.c_str(), 2, "no pass"},
                      BadEffect{"use of nothing", kMissingUse.c_str(), 9, "T.nothing"},
                      BadEffect{"text outside code", kOutside.c_str(), 2, "outside"},
                      BadEffect{"own version line", kVersion.c_str(), 5, "#version"},
                      BadEffect{"nine textures", kNineTextures.c_str(), 10, "more than 8"},
                      BadEffect{"sampler on a vector", kSamplerOnVector.c_str(), 2, "only texture"},
                      BadEffect{"bad sampler value", kBadSampler.c_str(), 2, "sideways"},
                      BadEffect{"parameter after technique", kParamAfterTechnique.c_str(), 8, "before"},
                      BadEffect{"no technique", kNoTechnique.c_str(), 2, "no technique"},
                      BadEffect{"reserved name", kReservedName.c_str(), 2, "gl_Position"},
                      BadEffect{"second vertex block", kSecondVertex.c_str(), 6, "second #vertex"}),
    [](const ::testing::TestParamInfo<BadEffect>& info) {
        // GoogleTest accepts letters, digits and underscores in such names, so "no header" becomes
        // no_header. Two labels must therefore still differ after the replacement. The cast is
        // needed because isalnum is undefined for negative char values.
        std::string name = info.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// No line exists to report, so the message is checked for the path alone.
TEST(EffectParserTest, AMissingFileFailsWithItsName)
{
    gfx::EffectSource effect;
    std::string messages;
    EXPECT_FALSE(gfx::EffectParser::ParseFile("/nonexistent/none.effect", effect, messages));
    EXPECT_NE(messages.find("/nonexistent/none.effect"), std::string::npos);
}

}  // namespace
