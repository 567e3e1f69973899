#include "platform/gfx/gl/GLEffectProgram.h"

#include "platform/gfx/DeviceState.h"
#include "platform/gfx/ShaderStageBuilder.h"
#include "platform/gfx/gl/FixedFunctionProgram.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace platform {
namespace gfx {

namespace {

// True when the built-in uniform must be set to `value` (it exists and holds something else).
template <class Builtin>
bool Changes(Builtin& builtin, const std::array<float, 4>& value)
{
    if (builtin.location < 0 || (builtin.known && builtin.value == value))
        return false;
    builtin.value = value;
    builtin.known = true;
    return true;
}

}  // namespace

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
    auto at = [this](const char* name) { return glGetUniformLocation(m_program, name); };
    m_viewport.location = at("tessel_viewport");
    m_toTexture.location = at("tessel_toTexture");
    m_alphaTest.location = at("tessel_alphaTest");
    m_alphaFunc.location = at("tessel_alphaFunc");
    m_alphaRef.location = at("tessel_alphaRef");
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
    m_uploaded.assign(m_uniforms.size(), 0);
}

void GLEffectProgram::ForgetUploads() const
{
    std::fill(m_uploaded.begin(), m_uploaded.end(), 0);
    for (Builtin* builtin : {&m_viewport, &m_toTexture, &m_alphaTest, &m_alphaFunc, &m_alphaRef})
        builtin->known = false;
}

void GLEffectProgram::Upload(const Uniform& u) const
{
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

void GLEffectProgram::ApplyBuiltins(const DeviceState& state, bool drawingToTexture) const
{
    const math::Viewport& vp = state.viewport;
    const std::array<float, 4> viewport{static_cast<float>(vp.x), static_cast<float>(vp.y),
                                        static_cast<float>(vp.width), static_cast<float>(vp.height)};
    if (Changes(m_viewport, viewport))
        glUniform4f(m_viewport.location, viewport[0], viewport[1], viewport[2], viewport[3]);
    if (Changes(m_toTexture, {drawingToTexture ? 1.0f : 0.0f}))
        glUniform1i(m_toTexture.location, drawingToTexture ? 1 : 0);
    const bool alphaTest = state.Get(RenderState::AlphaTestEnable) != 0;
    if (Changes(m_alphaTest, {alphaTest ? 1.0f : 0.0f}))
        glUniform1i(m_alphaTest.location, alphaTest ? 1 : 0);
    const uint32_t function = state.Get(RenderState::AlphaFunc);
    if (Changes(m_alphaFunc, {static_cast<float>(function)}))
        glUniform1i(m_alphaFunc.location, static_cast<GLint>(function));
    const float reference = static_cast<float>(state.Get(RenderState::AlphaRef) & 0xFF);
    if (Changes(m_alphaRef, {reference}))
        glUniform1f(m_alphaRef.location, reference);
}

void GLEffectProgram::Apply(const DeviceState& state, bool drawingToTexture) const
{
    glUseProgram(m_program);
    ApplyBuiltins(state, drawingToTexture);
    for (size_t i = 0; i < m_uniforms.size(); ++i) {
        const uint64_t version = m_values.versions[m_uniforms[i].parameter];
        if (m_uploaded[i] == version)
            continue;
        Upload(m_uniforms[i]);
        m_uploaded[i] = version;
    }
}

}  // namespace gfx
}  // namespace platform
