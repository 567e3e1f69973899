#include "platform/gfx/gl/GLBackend.h"

#include "platform/gfx/DxtDecoder.h"
#include "platform/gfx/IndexBuffer.h"
#include "platform/gfx/ShaderProgram.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/VertexBuffer.h"
#include "platform/gfx/gl/FixedFunctionProgram.h"
#include "platform/gfx/gl/GLFormats.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace gfx {

namespace {

// A software rasteriser (llvmpipe) shades what it has been given only once the commands are flushed, and until
// then this thread alone transforms and bins the frame. Handing the frame over in parts of about this many
// triangles lets the rasteriser's threads shade each part while this thread goes on with the next.
constexpr uint32_t kPrimitivesPerFlush = 10000;

void ColorFromArgb(uint32_t argb, float out[4])
{
    out[0] = ((argb >> 16) & 0xFF) / 255.0f;
    out[1] = ((argb >> 8) & 0xFF) / 255.0f;
    out[2] = (argb & 0xFF) / 255.0f;
    out[3] = ((argb >> 24) & 0xFF) / 255.0f;
}

}  // namespace

struct GLBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    PresentParams params;
    bool haveS3tc = false;
    GLuint vao = 0;
    GLuint streamBuffer = 0;  // vertices of user-memory draws
    GLuint backFramebuffer = 0, backColor = 0, backDepth = 0;
    GLuint samplers[kMaxTextureStages] = {};
    // What each stage was last given, so a draw sets only what changed: a software rasteriser does real work
    // for every texture or sampler change it is told of, even one back to the value it had.
    struct StageBinding {
        GLuint texture = 0;
        bool textureKnown = false;
        GLint minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
        uint32_t border = 0;
        bool samplerKnown = false;
    };
    StageBinding stages[kMaxTextureStages];
    uint32_t enabledArrays = 0;   // a bit per attribute location whose array the last draw enabled
    bool colourIsWhite = false;  // the current colour, which vertices without colour take
    GLuint whiteTexture = 0;  // what a stage without a texture samples: white, which leaves colours as they are
    struct TargetFramebuffer {
        GLuint framebuffer = 0;
        GLuint depth = 0;  // each render target has a depth-stencil buffer of its own size
    };
    std::map<GLuint, TargetFramebuffer> targetFramebuffers;  // render-target texture -> its framebuffer
    // The render target drawn into (0: the back buffer). A texture target is drawn upside down (GL's first row is
    // the bottom one), so that its first row is the picture's top row, as in every other texture.
    GLuint target = 0;
    uint32_t targetWidth = 0, targetHeight = 0;
    FixedFunctionProgram fixedFunction;
    uint32_t primitivesSinceFlush = 0;

    bool MakeBackBuffer(std::string& error);
    void MakeWhiteTexture();
    void DestroyBackBuffer();
    void ApplyRenderStates(const DeviceState& state);
    void ApplyViewport(const DeviceState& state);
    bool BindTextures(const DeviceState& state);
    void BindStage(uint32_t stage, const Texture* texture, const DeviceState& state);
    // Texture work outside BindTextures binds on unit 0, the unit BindTextures leaves active.
    void ForgetUnitZero() { stages[0].textureKnown = false; }
    void BindAttributes(const DeviceState& state, const DrawCall& call);
    GLuint FramebufferFor(GLuint texture, uint32_t width, uint32_t height);
    // The framebuffer clears and draws go to, bound.
    void BindTarget();
    bool DrawingToTexture() const { return target != 0; }
    uint32_t TargetHeight() const { return DrawingToTexture() ? targetHeight : params.height; }
    // The GL row (from the bottom) of the lowest of `height` rows that start `top` rows below the target's top.
    GLint RowFromBottom(int32_t top, int32_t height) const
    {
        return DrawingToTexture() ? top : static_cast<GLint>(TargetHeight()) - (top + height);
    }
    // Tells the current program whether it draws into a texture (it then mirrors its output vertically).
    void SetFlip();
    // Several devices may each have a context; every call works on its own.
    void MakeCurrent() const
    {
        if (context != nullptr && SDL_GL_GetCurrentContext() != context)
            SDL_GL_MakeCurrent(window, context);
    }
};

void GLBackend::Impl::MakeWhiteTexture()
{
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

bool GLBackend::Impl::MakeBackBuffer(std::string& error)
{
    glGenFramebuffers(1, &backFramebuffer);
    glGenRenderbuffers(1, &backColor);
    glGenRenderbuffers(1, &backDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, backColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, static_cast<GLsizei>(params.width),
                          static_cast<GLsizei>(params.height));
    glBindRenderbuffer(GL_RENDERBUFFER, backDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(params.width),
                          static_cast<GLsizei>(params.height));
    glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, backColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, backDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the back-buffer framebuffer is incomplete";
        return false;
    }
    return true;
}

void GLBackend::Impl::DestroyBackBuffer()
{
    glDeleteFramebuffers(1, &backFramebuffer);
    glDeleteRenderbuffers(1, &backColor);
    glDeleteRenderbuffers(1, &backDepth);
    backFramebuffer = backColor = backDepth = 0;
}

GLBackend::GLBackend() : m_impl(std::make_unique<Impl>()) {}

GLBackend::~GLBackend()
{
    Impl& g = *m_impl;
    if (g.context == nullptr)
        return;
    SDL_GL_MakeCurrent(g.window, g.context);
    g.fixedFunction.Destroy();
    for (auto& entry : g.targetFramebuffers) {
        glDeleteFramebuffers(1, &entry.second.framebuffer);
        glDeleteRenderbuffers(1, &entry.second.depth);
    }
    glDeleteSamplers(kMaxTextureStages, g.samplers);
    glDeleteTextures(1, &g.whiteTexture);
    glDeleteBuffers(1, &g.streamBuffer);
    glDeleteVertexArrays(1, &g.vao);
    g.DestroyBackBuffer();
    SDL_GL_DeleteContext(g.context);
}

Result GLBackend::Open(void* nativeWindow, const PresentParams& params, std::string& error)
{
    Impl& g = *m_impl;
    g.window = static_cast<SDL_Window*>(nativeWindow);
    g.params = params;
    if (g.window == nullptr) {
        error = "OpenGL needs a window";
        return Result::NotAvailable;
    }
    g.context = SDL_GL_CreateContext(g.window);
    if (g.context == nullptr) {
        error = std::string("no OpenGL context: ") + SDL_GetError();
        return Result::NotAvailable;
    }
    SDL_GL_MakeCurrent(g.window, g.context);
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version());
        return Result::NotAvailable;
    }
    SDL_GL_SetSwapInterval(0);  // may fail (some X servers); presenting then waits for the display
    g.haveS3tc = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.streamBuffer);
    glGenSamplers(kMaxTextureStages, g.samplers);
    for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage)
        glBindSampler(stage, g.samplers[stage]);  // each stage keeps its own sampler for good
    g.MakeWhiteTexture();
    if (!g.MakeBackBuffer(error) || !g.fixedFunction.Create(error))
        return Result::NotAvailable;
    return Result::Ok;
}

namespace {

// Full screen at the back buffer's size: on the desktop as it is when that is the desktop's size, else in the
// display mode of that size. On the desktop the window also becomes a borderless one covering the screen, which is
// full screen even where no window manager acts on the request (a bare X server). A window goes back to the back
// buffer's size, with its border, at the top-left corner, when it leaves full screen.
void ApplyWindowMode(SDL_Window* window, const PresentParams& params)
{
    if (window == nullptr)
        return;
    int w = static_cast<int>(params.width), h = static_cast<int>(params.height);
    if (params.windowed) {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, w, h);
        SDL_SetWindowPosition(window, 0, 0);
        return;
    }
    SDL_DisplayMode desktop;
    int display = SDL_GetWindowDisplayIndex(window);
    bool onDesktop = SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &desktop) == 0 && desktop.w == w &&
                     desktop.h == h;
    if (onDesktop) {
        SDL_Rect bounds;
        SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds);
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, w, h);
        SDL_RaiseWindow(window);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_DisplayMode mode = desktop;
    mode.w = w;
    mode.h = h;
    SDL_SetWindowDisplayMode(window, &mode);
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
}

}  // namespace

Result GLBackend::Reset(const PresentParams& params)
{
    m_impl->MakeCurrent();
    Impl& g = *m_impl;
    if (params.windowed != g.params.windowed)
        ApplyWindowMode(g.window, params);
    g.params = params;
    g.target = 0;
    g.DestroyBackBuffer();
    std::string error;
    return g.MakeBackBuffer(error) ? Result::Ok : Result::NotAvailable;
}

DeviceCaps GLBackend::Caps() const
{
    m_impl->MakeCurrent();
    DeviceCaps caps;
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    caps.maxSimultaneousTextures = units < static_cast<GLint>(kMaxTextureStages) ? static_cast<uint32_t>(units)
                                                                                : kMaxTextureStages;
    return caps;
}

std::vector<DisplayMode> GLBackend::DisplayModes() const
{
    std::vector<DisplayMode> modes;
    int display = m_impl->window ? SDL_GetWindowDisplayIndex(m_impl->window) : 0;
    int count = SDL_GetNumDisplayModes(display < 0 ? 0 : display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display < 0 ? 0 : display, i, &mode) == 0)
            modes.push_back(DisplayMode{static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h), 0,
                                        Format::X8R8G8B8});
    }
    return modes;
}

bool GLBackend::SupportsDepthFormat(Format depth) const
{
    return depth == Format::D24S8 || depth == Format::D16;
}

// --- buffers ----------------------------------------------------------------------------------------------

BackendHandle GLBackend::CreateBuffer(bool, uint32_t size, bool dynamic)
{
    m_impl->MakeCurrent();
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, size, nullptr, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    return buffer;
}

void GLBackend::UpdateBuffer(BackendHandle buffer, bool, uint32_t offset, const void* data, uint32_t size,
                             bool discard, uint32_t totalSize)
{
    m_impl->MakeCurrent();
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (discard)
        glBufferData(GL_ARRAY_BUFFER, totalSize, nullptr, GL_DYNAMIC_DRAW);  // a fresh store; the old one drains
    glBufferSubData(GL_ARRAY_BUFFER, offset, size, data);
}

void GLBackend::DestroyBuffer(BackendHandle buffer)
{
    m_impl->MakeCurrent();
    GLuint name = buffer;
    glDeleteBuffers(1, &name);
}

// --- textures ---------------------------------------------------------------------------------------------

BackendHandle GLBackend::CreateTexture(const TextureDesc& desc)
{
    m_impl->MakeCurrent();
    GLTextureFormat format;
    if (!ToGLTextureFormat(desc.format, m_impl->haveS3tc, format))
        return 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    m_impl->ForgetUnitZero();
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(desc.levels) - 1);
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, format.swizzle);
    // Every level gets its storage now, so a texture whose levels are filled one lock at a time is complete
    // (and samples as zeros, like the CPU copy) from the start.
    for (uint32_t level = 0; level < desc.levels; ++level) {
        GLsizei w = static_cast<GLsizei>(std::max(1u, desc.width >> level));
        GLsizei h = static_cast<GLsizei>(std::max(1u, desc.height >> level));
        if (IsCompressed(desc.format) && m_impl->haveS3tc) {
            std::vector<uint8_t> zeros(LevelSize(desc.format, static_cast<uint32_t>(w), static_cast<uint32_t>(h)));
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), format.internalFormat, w, h, 0,
                                   static_cast<GLsizei>(zeros.size()), zeros.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(format.internalFormat), w, h, 0,
                         format.format, format.type, nullptr);
        }
    }
    return texture;
}

void GLBackend::UploadTextureLevel(BackendHandle texture, const TextureDesc& desc, uint32_t level,
                                   const ImageLevel& pixels)
{
    m_impl->MakeCurrent();
    GLTextureFormat format;
    if (texture == 0 || !ToGLTextureFormat(desc.format, m_impl->haveS3tc, format))
        return;
    m_impl->ForgetUnitZero();
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLsizei w = static_cast<GLsizei>(pixels.width), h = static_cast<GLsizei>(pixels.height);
    if (IsCompressed(desc.format) && m_impl->haveS3tc) {
        glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), format.internalFormat, w, h, 0,
                               static_cast<GLsizei>(pixels.data.size()), pixels.data.data());
    } else if (IsCompressed(desc.format)) {
        ImageLevel decoded = DxtDecoder::DecodeLevel(desc.format, pixels);
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(format.internalFormat), w, h, 0,
                     format.format, format.type, decoded.data.data());
    } else {
        // Row 0 of the image goes first, so v = 0 samples the top row.
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(format.internalFormat), w, h, 0,
                     format.format, format.type, pixels.data.data());
    }
}

void GLBackend::DestroyTexture(BackendHandle texture)
{
    m_impl->MakeCurrent();
    GLuint name = texture;
    auto fbo = m_impl->targetFramebuffers.find(name);
    if (fbo != m_impl->targetFramebuffers.end()) {
        glDeleteFramebuffers(1, &fbo->second.framebuffer);
        glDeleteRenderbuffers(1, &fbo->second.depth);
        m_impl->targetFramebuffers.erase(fbo);
    }
    if (m_impl->target == name)
        m_impl->target = 0;
    // GL unbinds a deleted texture, and may give its name to the next one made.
    for (Impl::StageBinding& bound : m_impl->stages)
        if (bound.texture == name)
            bound.textureKnown = false;
    glDeleteTextures(1, &name);
}

// --- drawing ----------------------------------------------------------------------------------------------

void GLBackend::Impl::ApplyViewport(const DeviceState& state)
{
    const math::Viewport& vp = state.viewport;
    GLint y = RowFromBottom(static_cast<int32_t>(vp.y), static_cast<int32_t>(vp.height));
    glViewport(static_cast<GLint>(vp.x), y, static_cast<GLsizei>(vp.width), static_cast<GLsizei>(vp.height));
    glDepthRange(vp.minZ, vp.maxZ);
}

void GLBackend::Impl::ApplyRenderStates(const DeviceState& s)
{
    auto enable = [](GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); };
    enable(GL_DEPTH_TEST, s.Get(RenderState::ZEnable) != 0);
    glDepthMask(s.Get(RenderState::ZWriteEnable) != 0 ? GL_TRUE : GL_FALSE);
    glDepthFunc(ToGLCompare(s.Get(RenderState::ZFunc)));

    // Faces are judged as they appear on screen in both conventions, so the one that is kept is named front.
    // A texture target is drawn mirrored, which turns every face's winding round.
    uint32_t cull = s.Get(RenderState::CullMode);
    enable(GL_CULL_FACE, cull == Cull::Clockwise || cull == Cull::CounterClockwise);
    bool keepClockwise = (cull == Cull::CounterClockwise) != DrawingToTexture();
    glFrontFace(keepClockwise ? GL_CW : GL_CCW);
    glCullFace(GL_BACK);

    uint32_t fill = s.Get(RenderState::FillMode);
    glPolygonMode(GL_FRONT_AND_BACK, fill == Fill::Wireframe ? GL_LINE : fill == Fill::Point ? GL_POINT : GL_FILL);

    enable(GL_BLEND, s.Get(RenderState::AlphaBlendEnable) != 0);
    glBlendFunc(ToGLBlend(s.Get(RenderState::SrcBlend)), ToGLBlend(s.Get(RenderState::DestBlend)));
    glBlendEquation(ToGLBlendEquation(s.Get(RenderState::BlendOp)));

    enable(GL_STENCIL_TEST, s.Get(RenderState::StencilEnable) != 0);
    glStencilFunc(ToGLCompare(s.Get(RenderState::StencilFunc)), static_cast<GLint>(s.Get(RenderState::StencilRef)),
                  s.Get(RenderState::StencilMask));
    glStencilMask(s.Get(RenderState::StencilWriteMask));
    glStencilOp(ToGLStencilOp(s.Get(RenderState::StencilFail)), ToGLStencilOp(s.Get(RenderState::StencilZFail)),
                ToGLStencilOp(s.Get(RenderState::StencilPass)));

    uint32_t mask = s.Get(RenderState::ColorWriteEnable);
    glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);

    bool scissor = s.Get(RenderState::ScissorTestEnable) != 0;
    enable(GL_SCISSOR_TEST, scissor);
    if (scissor) {
        const Rect& r = s.scissorRect;
        glScissor(r.left, RowFromBottom(r.top, r.bottom - r.top), r.right - r.left, r.bottom - r.top);
    }
    ApplyViewport(s);
}

bool GLBackend::Impl::BindTextures(const DeviceState& s)
{
    for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage)
        BindStage(stage, s.textures[stage], s);
    return s.textures[0] != nullptr && s.textures[0]->Handle() != 0;
}

void GLBackend::Impl::BindStage(uint32_t stage, const Texture* texture, const DeviceState& s)
{
    StageBinding& bound = stages[stage];
    const GLuint name = texture ? texture->Handle() : whiteTexture;
    if (!bound.textureKnown || bound.texture != name) {
        glActiveTexture(GL_TEXTURE0 + stage);
        glBindTexture(GL_TEXTURE_2D, name);
        glActiveTexture(GL_TEXTURE0);
        bound.texture = name;
        bound.textureKnown = true;
    }
    const bool mipmapped = texture && texture->LevelCount() > 1;
    const GLint minFilter = ToGLMinFilter(s.Get(stage, SamplerState::MinFilter),
                                          mipmapped ? s.Get(stage, SamplerState::MipFilter) : Filter::None);
    const GLint magFilter = ToGLMagFilter(s.Get(stage, SamplerState::MagFilter));
    const GLint wrapS = ToGLAddress(s.Get(stage, SamplerState::AddressU));
    const GLint wrapT = ToGLAddress(s.Get(stage, SamplerState::AddressV));
    const uint32_t border = s.Get(stage, SamplerState::BorderColor);
    if (bound.samplerKnown && bound.minFilter == minFilter && bound.magFilter == magFilter &&
        bound.wrapS == wrapS && bound.wrapT == wrapT && bound.border == border)
        return;
    const GLuint sampler = samplers[stage];
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magFilter);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrapS);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrapT);
    float colour[4];
    ColorFromArgb(border, colour);
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, colour);
    bound = StageBinding{bound.texture, bound.textureKnown, minFilter, magFilter, wrapS, wrapT, border, true};
}

void GLBackend::Impl::BindAttributes(const DeviceState& s, const DrawCall& call)
{
    glBindVertexArray(vao);
    if (call.kind == DrawKind::UserPrimitive) {
        uint32_t bytes = VertexCountFor(call.primitive, call.primitiveCount) * call.userStride;
        glBindBuffer(GL_ARRAY_BUFFER, streamBuffer);
        glBufferData(GL_ARRAY_BUFFER, bytes, call.userData, GL_STREAM_DRAW);
    }
    uint32_t wanted = 0;
    for (const VertexElement& e : s.layout->Elements()) {
        uint32_t location = VertexLayout::LocationOf(e);
        GLAttributeFormat f = ToGLAttribute(e.type);
        uintptr_t offset = e.offset;
        GLsizei stride = 0;
        if (call.kind == DrawKind::UserPrimitive) {
            if (e.stream != 0)
                continue;
            stride = static_cast<GLsizei>(call.userStride);
        } else {
            const StreamBinding& stream = s.streams[e.stream];
            glBindBuffer(GL_ARRAY_BUFFER, stream.buffer->Handle());
            offset += stream.offset;
            stride = static_cast<GLsizei>(stream.stride);
        }
        if ((enabledArrays & (1u << location)) == 0)
            glEnableVertexAttribArray(location);
        wanted |= 1u << location;
        if (f.integer)
            glVertexAttribIPointer(location, f.size, f.type, stride, reinterpret_cast<const void*>(offset));
        else
            glVertexAttribPointer(location, f.size, f.type, f.normalised, stride,
                                  reinterpret_cast<const void*>(offset));
    }
    // Arrays are switched on and off only as the layout changes: each switch costs a software rasteriser a
    // fresh look at every vertex input.
    for (GLuint location = 0; location < AttributeLocation::Count; ++location)
        if ((enabledArrays & ~wanted & (1u << location)) != 0)
            glDisableVertexAttribArray(location);
    enabledArrays = wanted;
    // Vertices without colour are white. A draw from a colour array leaves the current colour undefined.
    const uint32_t colour = 1u << AttributeLocation::Color0;
    if ((wanted & colour) != 0) {
        colourIsWhite = false;
    } else if (!colourIsWhite) {
        glVertexAttrib4f(AttributeLocation::Color0, 1.0f, 1.0f, 1.0f, 1.0f);
        colourIsWhite = true;
    }
}

void GLBackend::Clear(uint32_t flags, const Rect& rect, uint32_t argb, float z, uint32_t stencil,
                      const DeviceState&)
{
    m_impl->MakeCurrent();
    Impl& g = *m_impl;
    g.BindTarget();
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.left, g.RowFromBottom(rect.top, rect.bottom - rect.top), rect.right - rect.left,
              rect.bottom - rect.top);
    GLbitfield mask = 0;
    if (flags & ClearFlag::Target) {
        float c[4];
        ColorFromArgb(argb, c);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(c[0], c[1], c[2], c[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & ClearFlag::ZBuffer) {
        glDepthMask(GL_TRUE);
        glClearDepth(z);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & ClearFlag::Stencil) {
        glStencilMask(0xFF);
        glClearStencil(static_cast<GLint>(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
}

void GLBackend::Draw(const DrawCall& call, const DeviceState& state)
{
    m_impl->MakeCurrent();
    Impl& g = *m_impl;
    g.BindTarget();
    g.ApplyRenderStates(state);
    bool hasTexture = g.BindTextures(state);
    if (state.program != nullptr) {
        state.program->Apply(state, g.DrawingToTexture());
    } else {
        g.fixedFunction.Use(state, hasTexture);
        g.SetFlip();
    }
    g.BindAttributes(state, call);
    GLenum mode = ToGLPrimitive(call.primitive);
    GLsizei count = static_cast<GLsizei>(VertexCountFor(call.primitive, call.primitiveCount));
    if (call.kind == DrawKind::IndexedPrimitive) {
        const IndexBuffer* indices = state.indices;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->Handle());
        GLenum type = indices->IndexSize() == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
        uintptr_t offset = static_cast<uintptr_t>(call.startIndex) * indices->IndexSize();
        glDrawElementsBaseVertex(mode, count, type, reinterpret_cast<const void*>(offset), call.baseVertex);
    } else {
        glDrawArrays(mode, static_cast<GLint>(call.kind == DrawKind::Primitive ? call.startVertex : 0), count);
    }
    g.primitivesSinceFlush += call.primitiveCount;
    if (g.primitivesSinceFlush >= kPrimitivesPerFlush) {
        glFlush();
        g.primitivesSinceFlush = 0;
    }
}

Result GLBackend::Present()
{
    m_impl->MakeCurrent();
    Impl& g = *m_impl;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(g.window, &w, &h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.backFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, static_cast<GLint>(g.params.width), static_cast<GLint>(g.params.height), 0, 0, w, h,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    SDL_GL_SwapWindow(g.window);
    g.primitivesSinceFlush = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, g.backFramebuffer);
    return Result::Ok;
}

GLuint GLBackend::Impl::FramebufferFor(GLuint texture, uint32_t width, uint32_t height)
{
    auto found = targetFramebuffers.find(texture);
    if (found != targetFramebuffers.end())
        return found->second.framebuffer;
    TargetFramebuffer made;
    glGenFramebuffers(1, &made.framebuffer);
    glGenRenderbuffers(1, &made.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, made.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(width),
                          static_cast<GLsizei>(height));
    glBindFramebuffer(GL_FRAMEBUFFER, made.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, made.depth);
    targetFramebuffers[texture] = made;
    return made.framebuffer;
}

void GLBackend::Impl::BindTarget()
{
    glBindFramebuffer(GL_FRAMEBUFFER,
                      DrawingToTexture() ? FramebufferFor(target, targetWidth, targetHeight) : backFramebuffer);
}

void GLBackend::Impl::SetFlip()
{
    // Looked up per draw: program names are reused once effects free theirs, so a cached location could be stale.
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    GLint location = glGetUniformLocation(static_cast<GLuint>(program), "tessel_toTexture");
    if (location >= 0)
        glUniform1i(location, DrawingToTexture() ? 1 : 0);
}

void GLBackend::SetRenderTarget(BackendHandle texture, const TextureDesc* desc)
{
    m_impl->MakeCurrent();
    Impl& g = *m_impl;
    g.target = desc != nullptr ? texture : 0;
    g.targetWidth = desc != nullptr ? desc->width : 0;
    g.targetHeight = desc != nullptr ? desc->height : 0;
}

Result GLBackend::CopyBackBufferTo(BackendHandle texture, const TextureDesc& desc)
{
    m_impl->MakeCurrent();
    Impl& g = *m_impl;
    if (texture == 0)
        return Result::InvalidCall;
    GLuint destination = g.FramebufferFor(texture, desc.width, desc.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.backFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    glDisable(GL_SCISSOR_TEST);
    // GL keeps the bottom row first; the texture must hold the top row first, as images do.
    glBlitFramebuffer(0, 0, static_cast<GLint>(g.params.width), static_cast<GLint>(g.params.height), 0,
                      static_cast<GLint>(desc.height), static_cast<GLint>(desc.width), 0, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, g.backFramebuffer);
    return Result::Ok;
}

Result GLBackend::ReadBackBuffer(Image& out)
{
    m_impl->MakeCurrent();
    Impl& g = *m_impl;
    uint32_t w = g.params.width, h = g.params.height;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.backFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h), GL_BGRA, GL_UNSIGNED_BYTE,
                 bottomUp.data());
    out = Image{};
    out.format = Format::A8R8G8B8;
    ImageLevel level;
    level.width = w;
    level.height = h;
    level.data.resize(bottomUp.size());
    size_t pitch = static_cast<size_t>(w) * 4;
    for (uint32_t y = 0; y < h; ++y)
        std::memcpy(level.data.data() + y * pitch, bottomUp.data() + (h - 1 - y) * pitch, pitch);
    out.levels.push_back(std::move(level));
    return Result::Ok;
}

}  // namespace gfx
}  // namespace platform
