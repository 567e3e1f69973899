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
        if (p.desc.elements > 0)
            out << "[" << p.desc.elements << "]";
        out << ";\n";
    }
}

void Code(std::ostringstream& out, const ShaderCode& code)
{
    if (code.firstLine == 0)
        return;
    out << "#line " << code.firstLine << "\n" << code.text;
}

}  // namespace

std::string ShaderStageBuilder::Build(const EffectSource& effect, const EffectPassSource& pass, ShaderStage stage)
{
    std::ostringstream out;
    out << FixedFunctionProgram::VertexPrelude();
    out << (stage == ShaderStage::Vertex ? "#define TESSEL_VERTEX_STAGE 1\n" : "#define TESSEL_FRAGMENT_STAGE 1\n");
    AttributeMacros(out);
    Uniforms(out, effect);
    Code(out, effect.common);
    Code(out, stage == ShaderStage::Vertex ? pass.vertex : pass.fragment);
    return out.str();
}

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
