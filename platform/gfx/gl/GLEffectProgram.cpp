#include "platform/gfx/gl/GLEffectProgram.h"

#include "platform/gfx/DeviceState.h"
#include "platform/gfx/ShaderStageBuilder.h"
#include "platform/gfx/gl/FixedFunctionProgram.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace platform {
namespace gfx {

std::unique_ptr<GLEffectProgram> GLEffectProgram::Create(const EffectSource& effect, const EffectPassSource& pass,
                                                         std::string name, const EffectValues& values,
                                                         std::string& messages)
{
    std::string log;
    GLuint program = LinkProgram(ShaderStageBuilder::Build(effect, pass, ShaderStage::Vertex),
                                 ShaderStageBuilder::Build(effect, pass, ShaderStage::Fragment), log);
    if (program == 0) {
        messages += effect.path + ": error: pass " + name + " does not compile:\n" +
                    ShaderStageBuilder::PointIntoFile(log, effect.path);
        return nullptr;
    }
    std::unique_ptr<GLEffectProgram> result(new GLEffectProgram(program, std::move(name), values));
    result->FindUniforms(effect);
    return result;
}

GLEffectProgram::GLEffectProgram(uint32_t program, std::string name, const EffectValues& values)
    : m_program(program), m_name(std::move(name)), m_values(values)
{
}

GLEffectProgram::~GLEffectProgram()
{
    glDeleteProgram(m_program);
}

void GLEffectProgram::FindUniforms(const EffectSource& effect)
{
    glUseProgram(m_program);
    m_viewport = glGetUniformLocation(m_program, "tessel_viewport");
    for (uint32_t i = 0; i < effect.parameters.size(); ++i) {
        const EffectParameterSource& p = effect.parameters[i];
        GLint location = glGetUniformLocation(m_program, p.desc.name.c_str());
        if (location < 0)
            continue;  // the stages do not read it
        if (p.desc.type == ParameterType::Texture) {
            glUniform1i(location, static_cast<GLint>(p.textureUnit));
            continue;
        }
        m_uniforms.push_back(Uniform{location, p.glslType, std::max<uint32_t>(1, p.desc.elements), i});
    }
}

void GLEffectProgram::Apply(const DeviceState& state) const
{
    glUseProgram(m_program);
    const math::Viewport& vp = state.viewport;
    glUniform4f(m_viewport, static_cast<float>(vp.x), static_cast<float>(vp.y), static_cast<float>(vp.width),
                static_cast<float>(vp.height));
    for (const Uniform& u : m_uniforms) {
        const std::vector<uint8_t>& bytes = m_values.bytes[u.parameter];
        const auto* f = reinterpret_cast<const GLfloat*>(bytes.data());
        const auto* n = reinterpret_cast<const GLint*>(bytes.data());
        GLsizei count = static_cast<GLsizei>(u.count);
        if (u.glslType == "float")
            glUniform1fv(u.location, count, f);
        else if (u.glslType == "vec2")
            glUniform2fv(u.location, count, f);
        else if (u.glslType == "vec3")
            glUniform3fv(u.location, count, f);
        else if (u.glslType == "vec4")
            glUniform4fv(u.location, count, f);
        else if (u.glslType == "mat4")  // row-vector matrices as they are: GLSL M * v is v x M
            glUniformMatrix4fv(u.location, count, GL_FALSE, f);
        else
            glUniform1iv(u.location, count, n);  // int and bool
    }
}

}  // namespace gfx
}  // namespace platform
