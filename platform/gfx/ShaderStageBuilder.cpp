/*
 * Builds the GLSL source of one shader stage as a single string and makes compiler messages about
 * it readable. Build appends the pieces to one stream in dependency order: prelude and defines
 * first, then uniforms, then the shared code and the pass's own code that use them. Each block of
 * effect code is preceded by its original line number, and PointIntoFile relies on those numbers
 * to turn a compiler log into file positions.
 */
#include "platform/gfx/ShaderStageBuilder.h"

#include "platform/gfx/VertexLayout.h"
#include "platform/gfx/gl/FixedFunctionProgram.h"

#include <regex>
#include <sstream>

namespace platform {
namespace gfx {

namespace {

void AttributeMacros(std::ostringstream& out)
{
    namespace L = AttributeLocation;
    // The numbers come from the AttributeLocation constants, so shader code that uses these macros
    // follows any change to them. ATTR_POSITION and ATTR_POSITIONT share one location.
    const struct {
        const char* name;
        uint32_t location;
    } macros[] = {{"ATTR_POSITION", L::Position},     {"ATTR_POSITIONT", L::Position},
                  {"ATTR_NORMAL", L::Normal},         {"ATTR_COLOR0", L::Color0},
                  {"ATTR_COLOR1", L::Color1},         {"ATTR_TEXCOORD0", L::TexCoord0},
                  {"ATTR_TEXCOORD1", L::TexCoord0 + 1}, {"ATTR_TEXCOORD2", L::TexCoord0 + 2},
                  {"ATTR_TEXCOORD3", L::TexCoord0 + 3}, {"ATTR_BLENDWEIGHT", L::BlendWeight},
                  {"ATTR_BLENDINDICES", L::BlendIndices}, {"ATTR_TANGENT", L::Tangent}};
    for (const auto& m : macros)
        out << "#define " << m.name << " " << m.location << "\n";
}

void Uniforms(std::ostringstream& out, const EffectSource& effect)
{
    for (const EffectParameterSource& p : effect.parameters) {
        out << "uniform " << p.glslType << " " << p.desc.name;
        // Zero elements means a plain uniform; a count of 1 still declares an array, "[1]".
        if (p.desc.elements > 0)
            out << "[" << p.desc.elements << "]";
        out << ";\n";
    }
}

void Code(std::ostringstream& out, const ShaderCode& code)
{
    // A first line of 0 marks a block the effect does not have, so not even a #line is written.
    if (code.firstLine == 0)
        return;
    // A directive must begin its own line, so whatever was written before this has to end in a
    // newline.
    out << "#line " << code.firstLine << "\n" << code.text;
}

// The colour output a fragment stage declares ("out vec4 name;"), or empty when it declares none.
std::string ColourOutput(const EffectSource& effect, const EffectPassSource& pass)
{
    static const std::regex output(R"(\bout\s+(?:(?:lowp|mediump|highp)\s+)?vec4\s+([A-Za-z_]\w*)\s*;)");
    // The pass's own code is searched before the shared code, so its declaration wins when both
    // have one; within a block the first match is taken.
    for (const ShaderCode* code : {&pass.fragment, &effect.common}) {
        std::smatch match;
        if (std::regex_search(code->text, match, output))
            return match[1].str();
    }
    return std::string();
}

// The pass's own fragment code runs as a function; the stage's main then applies the alpha test to its colour.
void FragmentWithAlphaTest(std::ostringstream& out, const EffectSource& effect, const EffectPassSource& pass)
{
    const std::string colour = ColourOutput(effect, pass);
    // Without a vec4 output there is no alpha to test, so the code goes out unwrapped.
    if (colour.empty()) {
        Code(out, pass.fragment);
        return;
    }
    // The macro renames the pass's main, and the #undef must come before the real main or that
    // would be renamed too. An early return in the pass's code only leaves tessel_pass_main, so
    // the alpha test still runs after it.
    out << "#define main tessel_pass_main\n";
    Code(out, pass.fragment);
    out << "\n#undef main\n"
        << "void main()\n{\n    tessel_pass_main();\n"
        << "    if (tessel_alphaTest && !tessel_alphaPasses(" << colour << ".a))\n        discard;\n}\n";
}

}  // namespace

std::string ShaderStageBuilder::Build(const EffectSource& effect, const EffectPassSource& pass, ShaderStage stage,
                                      bool alphaTest)
{
    std::ostringstream out;
    // GLSL wants the version line ahead of all other code, so this prelude opens fragment stages
    // as well as vertex ones.
    out << FixedFunctionProgram::VertexPrelude();
    out << (stage == ShaderStage::Vertex ? "#define TESSEL_VERTEX_STAGE 1\n" : "#define TESSEL_FRAGMENT_STAGE 1\n");
    if (stage == ShaderStage::Fragment)
        out << FixedFunctionProgram::FragmentAlphaTest();
    AttributeMacros(out);
    Uniforms(out, effect);
    Code(out, effect.common);
    if (stage == ShaderStage::Vertex)
        Code(out, pass.vertex);
    else if (alphaTest)
        FragmentWithAlphaTest(out, effect, pass);
    else
        Code(out, pass.fragment);
    return out.str();
}

// Works line by line and rewrites the first position found in each. With the path "a.fx",
// "0:12(5): error: x" becomes "a.fx:12: error: x", and "ERROR: 0:12: x" becomes "a.fx:12: ERROR:
// x". Lines that match neither form pass through unchanged.
std::string ShaderStageBuilder::PointIntoFile(const std::string& log, const std::string& path)
{
    // "0:12(5): error: ..." (Mesa) and "ERROR: 0:12: ..." (glslang) both carry the line #line gave.
    static const std::regex mesa(R"((\d+):(\d+)\(\d+\):\s*)");
    static const std::regex glslang(R"((ERROR|WARNING):\s*\d+:(\d+):\s*)");
    std::istringstream lines(log);
    std::string line, result;
    while (std::getline(lines, line)) {
        std::smatch match;
        if (std::regex_search(line, match, mesa))
            line = match.prefix().str() + path + ":" + match[2].str() + ": " + match.suffix().str();
        else if (std::regex_search(line, match, glslang))
            line = match.prefix().str() + path + ":" + match[2].str() + ": " + match[1].str() + ": " +
                   match.suffix().str();
        if (!line.empty())
            result += line + "\n";
    }
    return result;
}

}  // namespace gfx
}  // namespace platform
