/*
 * Joins GLSL string pieces into one vertex and one fragment stage, links them, and on each Use
 * copies the device state into the program's uniforms. Create has to succeed before Use, because
 * it looks up the uniform locations that Use writes to, and both need the owning GL context
 * current. The prelude and alpha-test pieces are also handed out, so that other shader stages
 * follow the same position and alpha rules. The uniform tessel_toTexture is not set here: the
 * backend sets it right after Use, on the program Use left current.
 */
#include "platform/gfx/gl/FixedFunctionProgram.h"

#include "platform/gfx/VertexLayout.h"

#include <vector>

namespace platform {
namespace gfx {

namespace {

// Holds the #version line, so it must come first in a vertex source. The half pixel added to a
// pre-transformed position moves it to the pixel's centre: in a viewport 800 wide at x 0, pixel 0
// gives 0.5 / 800 * 2 - 1 = -0.99875. Multiplying by w cancels GL's later divide while keeping
// perspective-correct interpolation; a reciprocal w of 0 counts as w = 1.
const char* kPrelude = R"(#version 330 core
uniform vec4 tessel_viewport;  // x, y, width, height of the viewport in pixels, y from the top
// Set while drawing into a texture: the picture is mirrored vertically so that the texture's first row is its top.
uniform bool tessel_toTexture;
// Clip depth of 0..1 (w-scaled) into GL's -1..1.
vec4 tessel_clip(vec4 p) { return vec4(p.x, tessel_toTexture ? -p.y : p.y, 2.0 * p.z - p.w, p.w); }
// A pre-transformed position (pixels, integer values at pixel centres, z 0..1, reciprocal w) into clip space.
vec4 tessel_pretransformed(vec4 p)
{
    float w = p.w != 0.0 ? 1.0 / p.w : 1.0;
    vec2 ndc = vec2((p.x - tessel_viewport.x + 0.5) / tessel_viewport.z * 2.0 - 1.0,
                    1.0 - (p.y - tessel_viewport.y + 0.5) / tessel_viewport.w * 2.0);
    if (tessel_toTexture)
        ndc.y = -ndc.y;
    return vec4(ndc * w, (2.0 * p.z - 1.0) * w, w);
}
)";

// The attribute locations must agree with VertexLayout::LocationOf, which the backend uses to
// point the arrays. The transformed path ignores aPosition.w and puts 1 in its place; the
// pre-transformed path reads it as the reciprocal w.
const char* kVertexBody = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aTexCoord0;
uniform mat4 uWorld;
uniform mat4 uView;
uniform mat4 uProjection;
uniform bool uPretransformed;
out vec4 vColor;
out vec2 vTexCoord;
void main()
{
    vColor = aColor;
    vTexCoord = aTexCoord0;
    if (uPretransformed)
        gl_Position = tessel_pretransformed(aPosition);
    else
        gl_Position = tessel_clip(uProjection * (uView * (uWorld * vec4(aPosition.xyz, 1.0))));
}
)";

// The alpha test of a pass, for every fragment stage: a fragment whose alpha (as a byte) fails the compare
// with the reference is dropped.
const char* kAlphaTest = R"(
uniform bool tessel_alphaTest;
uniform int tessel_alphaFunc;   // the compare, numbered as the device's states number it
uniform float tessel_alphaRef;  // 0..255
bool tessel_alphaPasses(float alpha)
{
    float a = floor(alpha * 255.0 + 0.5);
    if (tessel_alphaFunc == 1) return false;
    if (tessel_alphaFunc == 2) return a < tessel_alphaRef;
    if (tessel_alphaFunc == 3) return a == tessel_alphaRef;
    if (tessel_alphaFunc == 4) return a <= tessel_alphaRef;
    if (tessel_alphaFunc == 5) return a > tessel_alphaRef;
    if (tessel_alphaFunc == 6) return a != tessel_alphaRef;
    if (tessel_alphaFunc == 7) return a >= tessel_alphaRef;
    return true;
}
)";

// Has no #version line and uses names from kAlphaTest, so both must precede it. Colour and alpha
// are combined separately, each with its own operation and arguments. The scaled and added results
// are capped at 1: operation 5 on 0.75 and 0.75 gives 1.125, hence 1. An operation outside 2 to 7
// yields the vertex colour, as does drawing without a texture.
const char* kFragment = R"(
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D uTexture0;
uniform bool uHasTexture0;
uniform int uColorOp, uColorArg1, uColorArg2, uAlphaOp, uAlphaArg1, uAlphaArg2;
uniform vec4 uTextureFactor;
out vec4 fragColor;

vec4 argument(int which, vec4 texel)
{
    if (which == 2) return texel;
    if (which == 3) return uTextureFactor;
    return vColor;  // diffuse, and the current colour of the first stage
}

vec4 combine(int op, vec4 a, vec4 b)
{
    if (op == 2) return a;
    if (op == 3) return b;
    if (op == 4) return a * b;
    if (op == 5) return min(a * b * 2.0, 1.0);
    if (op == 6) return min(a * b * 4.0, 1.0);
    if (op == 7) return min(a + b, 1.0);
    return vColor;
}

void main()
{
    vec4 result = vColor;
    if (uHasTexture0) {
        vec4 texel = texture(uTexture0, vTexCoord);
        result.rgb = combine(uColorOp, argument(uColorArg1, texel), argument(uColorArg2, texel)).rgb;
        result.a = combine(uAlphaOp, argument(uAlphaArg1, texel), argument(uAlphaArg2, texel)).a;
    }
    if (tessel_alphaTest && !tessel_alphaPasses(result.a))
        discard;
    fragColor = result;
}
)";

// The info log of a shader or a program, read through the matching pair of GL functions.
template <class GetIv, class GetLog>
std::string InfoLog(GLuint object, GetIv getIv, GetLog getLog)
{
    // The extra byte keeps the buffer non-empty and terminated even when GL reports a length of 0.
    GLint length = 0;
    getIv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
    getLog(object, length, nullptr, log.data());
    return log.data();
}

// Appends to `error` rather than replacing it, so the messages of both stages can add up. On
// success the caller owns the shader; on failure it is already deleted.
GLuint CompileStage(GLenum kind, const std::string& source, std::string& error)
{
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    error += (kind == GL_VERTEX_SHADER ? "vertex stage: " : "fragment stage: ") +
             InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

// Both stages are compiled even if the first fails, so one call reports the errors of both.
GLuint LinkProgram(const std::string& vertex, const std::string& fragment, std::string& error)
{
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertex, error);
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragment, error);
    if (vs == 0 || fs == 0) {
        // GL ignores a delete of name 0, so the stage that did compile is freed without a check.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; GL frees it when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE)
        return program;
    // The log has to be read before the program is deleted.
    error += "link: " + InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(program);
    return 0;
}

const char* FixedFunctionProgram::VertexPrelude()
{
    return kPrelude;
}

// This piece has no #version line; the including source must supply one ahead of it.
const char* FixedFunctionProgram::FragmentAlphaTest()
{
    return kAlphaTest;
}

bool FixedFunctionProgram::Create(std::string& error)
{
    // On failure m_program stays 0, which Destroy accepts.
    m_program = LinkProgram(std::string(kPrelude) + kVertexBody,
                            std::string("#version 330 core\n") + kAlphaTest + kFragment, error);
    if (m_program == 0)
        return false;
    // A name that is not an active uniform gives -1, and GL silently ignores writes to that
    // location.
    auto at = [this](const char* name) { return glGetUniformLocation(m_program, name); };
    m_world = at("uWorld");
    m_view = at("uView");
    m_projection = at("uProjection");
    m_pretransformed = at("uPretransformed");
    m_viewport = at("tessel_viewport");
    m_hasTexture = at("uHasTexture0");
    m_colorOp = at("uColorOp");
    m_colorArg1 = at("uColorArg1");
    m_colorArg2 = at("uColorArg2");
    m_alphaOp = at("uAlphaOp");
    m_alphaArg1 = at("uAlphaArg1");
    m_alphaArg2 = at("uAlphaArg2");
    m_textureFactor = at("uTextureFactor");
    m_alphaTest = at("tessel_alphaTest");
    m_alphaFunc = at("tessel_alphaFunc");
    m_alphaRef = at("tessel_alphaRef");
    m_sampler = at("uTexture0");
    return true;
}

void FixedFunctionProgram::Destroy()
{
    if (m_program != 0)
        glDeleteProgram(m_program);
    // Clearing the name makes a second call harmless.
    m_program = 0;
}

void FixedFunctionProgram::Use(const DeviceState& state, bool hasTexture0) const
{
    glUseProgram(m_program);
    // Row-vector matrices go in as they are: GLSL then reads their transpose, and M * v equals v x M.
    glUniformMatrix4fv(m_world, 1, GL_FALSE, state.Transform(TransformState::World).Data());
    glUniformMatrix4fv(m_view, 1, GL_FALSE, state.Transform(TransformState::View).Data());
    glUniformMatrix4fv(m_projection, 1, GL_FALSE, state.Transform(TransformState::Projection).Data());
    // Without a layout, positions go through the matrices.
    glUniform1i(m_pretransformed, state.layout && state.layout->IsPretransformed() ? 1 : 0);
    const math::Viewport& vp = state.viewport;
    glUniform4f(m_viewport, static_cast<float>(vp.x), static_cast<float>(vp.y), static_cast<float>(vp.width),
                static_cast<float>(vp.height));
    glUniform1i(m_hasTexture, hasTexture0 ? 1 : 0);
    // The stage values go in unconverted, so the numbers compared in kFragment must stay those of
    // the device's states.
    glUniform1i(m_colorOp, static_cast<GLint>(state.Get(0, TextureStageState::ColorOp)));
    glUniform1i(m_colorArg1, static_cast<GLint>(state.Get(0, TextureStageState::ColorArg1)));
    glUniform1i(m_colorArg2, static_cast<GLint>(state.Get(0, TextureStageState::ColorArg2)));
    glUniform1i(m_alphaOp, static_cast<GLint>(state.Get(0, TextureStageState::AlphaOp)));
    glUniform1i(m_alphaArg1, static_cast<GLint>(state.Get(0, TextureStageState::AlphaArg1)));
    glUniform1i(m_alphaArg2, static_cast<GLint>(state.Get(0, TextureStageState::AlphaArg2)));
    // The factor is packed as ARGB, while the uniform takes RGBA: 0x80FF4000 becomes about (1.0,
    // 0.251, 0.0, 0.502).
    uint32_t tf = state.Get(RenderState::TextureFactor);
    glUniform4f(m_textureFactor, ((tf >> 16) & 0xFF) / 255.0f, ((tf >> 8) & 0xFF) / 255.0f, (tf & 0xFF) / 255.0f,
                ((tf >> 24) & 0xFF) / 255.0f);
    glUniform1i(m_alphaTest, state.Get(RenderState::AlphaTestEnable) != 0 ? 1 : 0);
    glUniform1i(m_alphaFunc, static_cast<GLint>(state.Get(RenderState::AlphaFunc)));
    // Only the low byte counts, matching the shader's 0 to 255 scale: an alpha of 0.5 rounds to
    // 128 there and equals a reference of 128.
    glUniform1f(m_alphaRef, static_cast<float>(state.Get(RenderState::AlphaRef) & 0xFF));
    // Unit 0 is where the backend binds the texture of stage 0.
    glUniform1i(m_sampler, 0);
}

}  // namespace gfx
}  // namespace platform
