/*
 * Builds the two GL programs of an effect pass and keeps their uniforms in step with the effect's
 * values and the device state. Create links both variants and records where their uniforms sit;
 * after that, Apply picks one, makes it current and sends what is out of date. Each variant
 * carries its own record of sent values, because GL stores uniforms per program object. The values
 * are held by reference, so they must outlive the object made here.
 */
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
    // GL gives location -1 to a uniform the linked program does not use, so such built-ins are
    // skipped for good. The new value is recorded here, before the caller sends it, so a true
    // result must be followed by the matching glUniform call.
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
    std::unique_ptr<GLEffectProgram> result(new GLEffectProgram(std::move(name), values));
    std::string log;
    // The second link is not tried if the first fails. On either failure the early return destroys
    // the result, whose destructor deletes whatever did link.
    if (!Link(effect, pass, true, result->m_alphaTested, log) || !Link(effect, pass, false, result->m_plain, log)) {
        // The name has been moved into the object, so it is read back from there; the parameter is
        // no longer usable.
        messages += effect.path + ": error: pass " + result->m_name + " does not compile:\n" +
                    ShaderStageBuilder::PointIntoFile(log, effect.path);
        return nullptr;
    }
    return result;
}

GLEffectProgram::GLEffectProgram(std::string name, const EffectValues& values)
    : m_name(std::move(name)), m_values(values)
{
}

GLEffectProgram::~GLEffectProgram()
{
    for (const Linked* linked : {&m_alphaTested, &m_plain})
        if (linked->program != 0)
            glDeleteProgram(linked->program);
}

bool GLEffectProgram::Link(const EffectSource& effect, const EffectPassSource& pass, bool alphaTest, Linked& linked,
                           std::string& log)
{
    // Only the fragment stage is told about the alpha test; the vertex stage is built the same way
    // for both variants.
    linked.program = LinkProgram(ShaderStageBuilder::Build(effect, pass, ShaderStage::Vertex),
                                 ShaderStageBuilder::Build(effect, pass, ShaderStage::Fragment, alphaTest), log);
    if (linked.program == 0)
        return false;
    FindUniforms(effect, linked);
    return true;
}

void GLEffectProgram::FindUniforms(const EffectSource& effect, Linked& linked)
{
    const GLuint program = linked.program;
    // The sampler assignments below go to the current program, so it has to be bound first. The
    // caller's binding is not restored.
    glUseProgram(program);
    auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    linked.viewport.location = at("tessel_viewport");
    linked.toTexture.location = at("tessel_toTexture");
    linked.alphaTest.location = at("tessel_alphaTest");
    linked.alphaFunc.location = at("tessel_alphaFunc");
    linked.alphaRef.location = at("tessel_alphaRef");
    for (uint32_t i = 0; i < effect.parameters.size(); ++i) {
        const EffectParameterSource& p = effect.parameters[i];
        GLint location = glGetUniformLocation(program, p.desc.name.c_str());
        if (location < 0)
            continue;  // the stages do not read it
        if (p.desc.type == ParameterType::Texture) {
            // A sampler's unit is fixed here once. Texture parameters never enter the uniform
            // list, so Apply does not touch them.
            glUniform1i(location, static_cast<GLint>(p.textureUnit));
            continue;
        }
        // The element count is raised to at least 1, so a parameter declared with 0 elements still
        // uploads one value. The index i is kept because it also selects the parameter's bytes and
        // version in the shared values.
        linked.uniforms.push_back(Uniform{location, p.glslType, std::max<uint32_t>(1, p.desc.elements), i});
    }
    linked.uploaded.assign(linked.uniforms.size(), 0);
}

void GLEffectProgram::ForgetUploads() const
{
    for (const Linked* linked : {&m_alphaTested, &m_plain}) {
        // Version 0 marks an entry as not sent, so the next Apply uploads each uniform whose
        // version is not 0.
        std::fill(linked->uploaded.begin(), linked->uploaded.end(), 0);
        for (Builtin* builtin : {&linked->viewport, &linked->toTexture, &linked->alphaTest, &linked->alphaFunc,
                                 &linked->alphaRef})
            builtin->known = false;
    }
}

void GLEffectProgram::Upload(const Uniform& u) const
{
    // The bytes must hold the full count of elements, as GL reads them unchecked: a vec3 with 4
    // elements takes 4 x 12 = 48 bytes, a mat4 64 bytes per element.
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

void GLEffectProgram::ApplyBuiltins(const Linked& linked, const DeviceState& state, bool drawingToTexture)
{
    const math::Viewport& vp = state.viewport;
    const std::array<float, 4> viewport{static_cast<float>(vp.x), static_cast<float>(vp.y),
                                        static_cast<float>(vp.width), static_cast<float>(vp.height)};
    if (Changes(linked.viewport, viewport))
        glUniform4f(linked.viewport.location, viewport[0], viewport[1], viewport[2], viewport[3]);
    // Scalars are cached in the first of the four floats and the rest are zero, so one comparison
    // serves every built-in.
    if (Changes(linked.toTexture, {drawingToTexture ? 1.0f : 0.0f}))
        glUniform1i(linked.toTexture.location, drawingToTexture ? 1 : 0);
    const bool alphaTest = state.Get(RenderState::AlphaTestEnable) != 0;
    if (Changes(linked.alphaTest, {alphaTest ? 1.0f : 0.0f}))
        glUniform1i(linked.alphaTest.location, alphaTest ? 1 : 0);
    const uint32_t function = state.Get(RenderState::AlphaFunc);
    if (Changes(linked.alphaFunc, {static_cast<float>(function)}))
        glUniform1i(linked.alphaFunc.location, static_cast<GLint>(function));
    // Only the low byte counts, and it is sent on the 0 to 255 scale, not as a fraction: 0x180
    // becomes 128.0.
    const float reference = static_cast<float>(state.Get(RenderState::AlphaRef) & 0xFF);
    if (Changes(linked.alphaRef, {reference}))
        glUniform1f(linked.alphaRef.location, reference);
}

void GLEffectProgram::Apply(const DeviceState& state, bool drawingToTexture) const
{
    const Linked& linked = state.Get(RenderState::AlphaTestEnable) != 0 ? m_alphaTested : m_plain;
    // This must come before any upload, since glUniform calls write to whichever program is
    // current.
    glUseProgram(linked.program);
    ApplyBuiltins(linked, state, drawingToTexture);
    for (size_t i = 0; i < linked.uniforms.size(); ++i) {
        const uint64_t version = m_values.versions[linked.uniforms[i].parameter];
        // Suppose a parameter reaches version 5 while the alpha-tested variant is drawing. That
        // variant then holds 5 and the plain one still 4, so the next draw without the alpha test
        // uploads it there too.
        if (linked.uploaded[i] == version)
            continue;
        Upload(linked.uniforms[i]);
        linked.uploaded[i] = version;
    }
}

}  // namespace gfx
}  // namespace platform
