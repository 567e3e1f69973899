/*
 * Draws whole frames through one graphics device and carries that device through loss, reset and
 * mode changes. RenderFrame culls the scene, clears, opens the device's scene, draws the collected
 * nodes and the particles, applies the glow, and then puts lines, billboards, sprites and text on
 * top. Lines and text are only queued when asked for and reach the device at the end of the frame.
 * BeginScene is where a lost device is noticed and reset: OnLostDevice has to release the device's
 * objects before ResetDevice, whose call to SetDefaultStates brings back the states and the
 * post-process targets.
 */
#include "core/Renderer/DirectX/DXRenderer.h"

#include "core/Renderer/DirectX/D3DColor.h"
#include "core/Renderer/DirectX/DecalRenderer.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/DrawCallbacks.h"
#include "core/Renderer/ParticleSystemManager.h"
#include "core/Renderer/RenderNode.h"
#include "core/Renderer/Scene.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/SpriteBatch.h"
#include "platform/window/Window.h"

#include <cstdio>

namespace tessel {

namespace gfx = platform::gfx;

namespace {

// Room set aside at the start for 128 texts and 128 line vertices, which is 64 lines; the queues
// still grow past it.
constexpr uint32_t kQueueReserve = 128;
// With all four channels on, the mask is 15; taking this bit out leaves 7, which writes red, green
// and blue only.
constexpr uint32_t kAlphaChannel = 8;  // of the colour-write mask
constexpr const char* kPostProcessEffect = "postProcess";
constexpr const char* kGlowSourceEffect = "renderGlowSource";
// The name the particle system manager is shared under.
constexpr const char* kParticleSystemName = "SUPERCALIFRAGALISTICEXPIALADOCIOUS";

// The corners of the full-screen quad the post-process draws: pre-transformed, with one texture coordinate
// in each of two sets.
struct ScreenQuadVertex {
    // The position fills bytes 0 to 15 and the two coordinate pairs start at 16 and 24.
    // CreatePostProcessTargets repeats these offsets in the vertex layout, so the two must change
    // together.
    float x, y, z, rhw;
    float u0, v0;
    float u1, v1;
};
static_assert(sizeof(ScreenQuadVertex) == 32, "the screen quad's vertices are 32 bytes");

// The sizes a full screen falls back to, in order, when the adapter has no mode of the requested size.
const uint32_t kFallbackSizes[][2] = {{1024, 768}, {800, 600}, {640, 480}};
// Tried in this order. D16, the second choice, has no stencil bits.
const gfx::Format kDepthFormats[] = {gfx::Format::D24S8, gfx::Format::D16};

// Null while no manager exists, which the callers take as nothing to do. Asking Exists first keeps
// them from calling Instance without one.
ResourceManager* ProgramResources()
{
    return Singleton<ResourceManager>::Exists() ? &Singleton<ResourceManager>::Instance() : nullptr;
}

// Every value but the two windings turns culling off; SetCullMode lets only values within the
// enumerated range get this far.
uint32_t DeviceCullMode(int mode)
{
    switch (mode) {
    case Renderer::kCullCounterClockwise: return gfx::Cull::CounterClockwise;
    case Renderer::kCullClockwise: return gfx::Cull::Clockwise;
    default: return gfx::Cull::None;
    }
}

}  // namespace

// --- construction ---------------------------------------------------------------------------------------------

DXRenderer::DXRenderer(platform::Window* window, int width, int height, bool fullscreen)
    : Renderer(width, height, fullscreen), m_window(window)
{
    Construct(nullptr);
}

DXRenderer::DXRenderer(platform::Window* window, int width, int height, bool fullscreen,
                       std::unique_ptr<gfx::Backend> backend)
    : Renderer(width, height, fullscreen), m_window(window)
{
    Construct(std::move(backend));
}

// Shared by both constructors; a null backend means the device is made for the window. Without a
// device the fonts, states and sprite batch are skipped, which is why the other methods test
// m_device first.
void DXRenderer::Construct(std::unique_ptr<gfx::Backend> backend)
{
    CreateDevice(std::move(backend));
    if (!m_device)
        return;
    // When it can be made, this font takes index 0, the one FontAt falls back to.
    m_currentFont = CreateFont(kDefaultFontHeight, false, false, kDefaultFontFace);
    m_textQueue.reserve(kQueueReserve);
    m_lines3D.reserve(kQueueReserve);
    SetDefaultStates();
    m_spriteBatch = std::make_unique<gfx::SpriteBatch>(*m_device);
}

DXRenderer::~DXRenderer()
{
    // Resources reach the device through the manager's renderer; a renderer that goes takes itself away.
    if (ResourceManager* resources = ProgramResources()) {
        if (resources->GetRenderer() == this)
            resources->SetRenderer(nullptr);
        // Compared first, so a device that another renderer has registered in the meantime stays
        // in place.
        if (m_device && resources->GetDevice() == m_device.get())
            resources->SetDevice(nullptr);
    }
    // Fonts, sprite batch and targets were made from the device, so they go first and the device
    // last.
    for (size_t i = 0; i < m_fonts.size(); ++i)
        ReleaseFont(static_cast<int>(i));
    m_spriteBatch.reset();
    ReleasePostProcessTargets();
    m_device.reset();
}

void DXRenderer::CreateDevice(std::unique_ptr<gfx::Backend> backend)
{
    gfx::PresentParams params;
    params.width = static_cast<uint32_t>(m_width);
    params.height = static_cast<uint32_t>(m_height);
    void* native = m_window != nullptr ? m_window->NativeHandle() : nullptr;
    std::string error;
    m_device = backend ? gfx::Device::CreateWithBackend(std::move(backend), native, params, &error)
                       : gfx::Device::CreateForWindow(native, params, &error);
    // An error text does not mean that there is no device: one can come back along with it, so the
    // null test below decides separately.
    if (!error.empty())
        std::fprintf(stderr, "Renderer: %s%s\n", error.c_str(), m_device ? "; nothing will be drawn" : "");
    if (!m_device)
        return;
    const gfx::DeviceCaps& caps = m_device->Caps();
    m_simultaneousTextures = caps.maxSimultaneousTextures;
    m_vertexShaderVersion = VertexShaderVersion(caps.vertexShaderMajor, caps.vertexShaderMinor);
    SelectDisplayMode(params.width, params.height);
    // The windowed mode keeps the requested size, while full screen may have been given a
    // fallback. A request for 1000 x 700 can thus become 1024 x 768 in full screen and still be
    // 1000 x 700 in a window.
    m_windowedMode = DisplayModeSettings{params.width, params.height, 0, m_device->DesktopFormat(), FirstDepthFormat()};
    ApplyMode(m_fullscreen ? m_fullscreenMode : m_windowedMode, m_fullscreen);
    // Versions are compared for equality, so a device with any version but 2.0, 3.0 and 1.1 gets
    // software vertex processing.
    if (m_vertexShaderVersion == VertexShaderVersion(2, 0) || m_vertexShaderVersion == VertexShaderVersion(3, 0))
        m_vertexProcessing = kHardwareVertexProcessing;
    else if (m_vertexShaderVersion == VertexShaderVersion(1, 1))
        m_vertexProcessing = kMixedVertexProcessing;
    else
        m_vertexProcessing = kSoftwareVertexProcessing;
    // The device was created before the full-screen mode was chosen, and this reset makes it take
    // that mode. Nothing has to be released first, because Construct makes the fonts, targets and
    // sprite batch only afterwards.
    if (m_fullscreen)
        m_lastResult = m_device->Reset(m_presentParams);
}

// Unknown when the adapter accepts neither format; that value then goes into the present
// parameters as it is.
gfx::Format DXRenderer::FirstDepthFormat() const
{
    for (gfx::Format depth : kDepthFormats)
        if (m_device->CheckDepthFormat(depth))
            return depth;
    return gfx::Format::Unknown;
}

// Looks for the full-screen mode: first the requested size with each depth format, then the
// fallback sizes, all of them with D24S8 before any with D16. If 1280 x 1024 is asked for and the
// adapter lists only 800 x 600 and 640 x 480, the result is 800 x 600, with D24S8 if that is
// supported.
void DXRenderer::SelectDisplayMode(uint32_t width, uint32_t height)
{
    const gfx::Format desktop = m_device->DesktopFormat();
    const std::vector<gfx::DisplayMode> modes = m_device->DisplayModes();
    auto offered = [&](uint32_t w, uint32_t h, gfx::Format depth) {
        if (!m_device->CheckDepthFormat(depth))
            return false;
        // A mode counts only in the desktop's format, since choose gives the back buffer that
        // format.
        for (const gfx::DisplayMode& mode : modes)
            if (mode.width == w && mode.height == h && mode.format == desktop)
                return true;
        return false;
    };
    auto choose = [&](uint32_t w, uint32_t h, gfx::Format depth) {
        m_fullscreenMode = DisplayModeSettings{w, h, 0, desktop, depth};
    };
    for (gfx::Format depth : kDepthFormats)
        if (offered(width, height, depth))
            return choose(width, height, depth);
    for (gfx::Format depth : kDepthFormats)
        for (const auto& size : kFallbackSizes)
            if (offered(size[0], size[1], depth))
                return choose(size[0], size[1], depth);
    // Nothing matched: the requested size is kept without a depth format, so m_fullscreenMode is
    // filled in on every path.
    choose(width, height, gfx::Format::Unknown);
}

// Only fills in the parameters; the device takes them at the next Reset.
void DXRenderer::ApplyMode(const DisplayModeSettings& mode, bool fullscreen)
{
    m_presentParams.width = mode.width;
    m_presentParams.height = mode.height;
    m_presentParams.backBufferFormat = mode.backBufferFormat;
    m_presentParams.depthStencilFormat = mode.depthStencilFormat;
    m_presentParams.windowed = !fullscreen;
}

// Runs once after the device is made and again after each reset. The setters are handed the
// renderer's own stored values, which sends them to the device once more without changing them.
void DXRenderer::SetDefaultStates()
{
    if (!m_device)
        return;
    m_device->SetRenderState(gfx::RenderState::ZEnable, 1);
    m_device->SetRenderState(gfx::RenderState::Lighting, 0);
    SetCullMode(m_cullMode);
    SetView(m_view);
    SetWorld(m_world);
    // A reset returns every device state to its default, so the projection and viewport go back as well (else
    // lines and billboards would be drawn without a projection until the next resolution change).
    SetProjection(m_projection);
    SetViewport(m_viewport);
    m_device->SetRenderState(gfx::RenderState::StencilMask, 0xFFFFFFFFu);
    CreatePostProcessTargets();
}

void DXRenderer::CreatePostProcessTargets()
{
    const uint32_t w = static_cast<uint32_t>(m_width), h = static_cast<uint32_t>(m_height);
    // Both display modes carry the desktop's format, so the windowed mode's format also suits the
    // targets in full screen.
    m_glowTexture = m_device->CreateRenderTarget(w, h, m_windowedMode.backBufferFormat, &m_lastResult);
    m_glowSourceTexture = m_device->CreateRenderTarget(w, h, m_windowedMode.backBufferFormat, &m_lastResult);
    m_screenQuad = m_device->CreateVertexBuffer(4 * sizeof(ScreenQuadVertex),
                                                gfx::Usage::Dynamic | gfx::Usage::WriteOnly, 0,
                                                gfx::Pool::Default, &m_lastResult);
    m_screenQuadLayout = gfx::VertexLayout::FromElements({
        {0, 0, gfx::DeclType::Float4, gfx::DeclUsage::PositionT, 0},
        {0, 16, gfx::DeclType::Float2, gfx::DeclUsage::TexCoord, 0},
        {0, 24, gfx::DeclType::Float2, gfx::DeclUsage::TexCoord, 1},
    });
    if (!m_screenQuad)
        return;
    auto* corners = static_cast<ScreenQuadVertex*>(m_screenQuad->Lock(0, 0, gfx::LockFlag::Discard));
    if (corners == nullptr)
        return;
    // Direct3D 9 puts pixel centres on whole coordinates and texel centres on halves, so the quad
    // is moved by half a pixel to lay each texel on its pixel. At 800 x 600 it runs from -0.5 to
    // 799.5 across and from -0.5 to 599.5 down. The corners go top left, top right, bottom left,
    // bottom right, the order a two-triangle strip needs.
    const float right = static_cast<float>(m_width) - 0.5f, bottom = static_cast<float>(m_height) - 0.5f;
    corners[0] = {-0.5f, -0.5f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    corners[1] = {right, -0.5f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f};
    corners[2] = {-0.5f, bottom, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f};
    corners[3] = {right, bottom, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    m_screenQuad->Unlock();
}

// A Direct3D 9 device cannot be reset while render targets and default-pool buffers are alive, so
// OnLostDevice calls this before a reset and SetDefaultStates makes them again after it.
void DXRenderer::ReleasePostProcessTargets()
{
    m_glowTexture.reset();
    m_glowSourceTexture.reset();
    m_screenQuad.reset();
    m_screenQuadLayout.reset();
}

// --- matrices, scene, clears -----------------------------------------------------------------------------------

void DXRenderer::SetProjection(const math::Matrix4& projection)
{
    // Stored even without a device, and SetDefaultStates reads the stored value to send it again
    // after a reset. The view, viewport, world and cull setters work the same way.
    Renderer::SetProjection(projection);
    if (m_device)
        m_device->SetTransform(gfx::TransformState::Projection, projection);
}

void DXRenderer::SetView(const math::Matrix4& view)
{
    Renderer::SetView(view);
    if (m_device)
        m_device->SetTransform(gfx::TransformState::View, view);
}

void DXRenderer::SetViewport(const math::Viewport& viewport)
{
    Renderer::SetViewport(viewport);
    if (m_device)
        m_device->SetViewport(viewport);
}

void DXRenderer::SetWorld(const math::Matrix4& world)
{
    Renderer::SetWorld(world);
    if (m_device)
        m_device->SetTransform(gfx::TransformState::World, world);
}

void DXRenderer::SetCullMode(const int& mode)
{
    Renderer::SetCullMode(mode);
    // Relies on kCullCounterClockwise being the lowest mode and kCullNone the highest. For a value
    // outside them the device keeps the culling it had.
    if (m_device && mode >= kCullCounterClockwise && mode <= kCullNone)
        m_device->SetRenderState(gfx::RenderState::CullMode, DeviceCullMode(mode));
}

void DXRenderer::SetWireframe(bool wireframe)
{
    if (wireframe == m_wireframe)
        return;
    Renderer::SetWireframe(wireframe);
    if (m_device)
        m_device->SetRenderState(gfx::RenderState::FillMode, wireframe ? gfx::Fill::Wireframe : gfx::Fill::Solid);
}

// False means that nothing can be drawn this frame: there is no device, it is lost, or it is still
// lost after a reset. The result of the device's own BeginScene goes to m_lastResult only.
bool DXRenderer::BeginScene()
{
    if (!m_device)
        return false;
    switch (m_device->TestCooperativeLevel()) {
    case gfx::CooperativeLevel::Lost:
        // The flag makes the release happen once, on the first frame that finds the device lost;
        // later frames just return until it can be reset.
        if (!m_deviceLost) {
            m_deviceLost = true;
            OnLostDevice();
        }
        return false;
    case gfx::CooperativeLevel::NotReset:
        // A device that is ready to reset without having been seen lost still has its objects: release them first.
        if (!m_deviceLost)
            OnLostDevice();
        ResetDevice();
        // The reset may have failed, so the device is asked again. If it is still lost the flag
        // stays up, and the next attempt resets without releasing everything a second time.
        m_deviceLost = m_device->IsLost();
        if (m_deviceLost)
            return false;
        break;
    case gfx::CooperativeLevel::Ok:
        break;
    }
    m_lastResult = m_device->BeginScene();
    return true;
}

void DXRenderer::EndScene()
{
    if (m_device)
        m_lastResult = m_device->EndScene();
}

void DXRenderer::Clear(uint32_t flags, const int* rect)
{
    if (!m_device)
        return;
    // Alpha is forced to 255 whatever the clear colour holds; RenderFrame counts on this when it
    // leaves the glow pass out. A clear colour of (0.5, 0, 0) gives 0xFF7F0000, as 127.5 is
    // truncated to 127.
    uint32_t argb = 0xFF000000u | (ColorToD3DTruncated(ColorRGBA(m_clearColour.r, m_clearColour.g,
                                                                  m_clearColour.b, 1.0f)) & 0x00FFFFFFu);
    if (rect == nullptr) {
        m_lastResult = m_device->Clear(flags, nullptr, 0, argb, 1.0f, 0);
        return;
    }
    // The callers pass x, y, width and height, while the device wants edges: {10, 20, 100, 50}
    // becomes left 10, top 20, right 110, bottom 70.
    gfx::Rect area{rect[0], rect[1], rect[0] + rect[2], rect[1] + rect[3]};
    m_lastResult = m_device->Clear(flags, &area, 1, argb, 1.0f, 0);
}

void DXRenderer::ClearTarget(int x, int y, int w, int h)
{
    const int rect[4] = {x, y, w, h};
    Clear(gfx::ClearFlag::Target, rect);
}

void DXRenderer::ClearTarget()
{
    Clear(gfx::ClearFlag::Target, nullptr);
}

void DXRenderer::ClearDepth(int x, int y, int w, int h)
{
    const int rect[4] = {x, y, w, h};
    Clear(gfx::ClearFlag::ZBuffer, rect);
}

void DXRenderer::ClearDepth()
{
    Clear(gfx::ClearFlag::ZBuffer, nullptr);
}

void DXRenderer::ClearStencil(int x, int y, int w, int h)
{
    const int rect[4] = {x, y, w, h};
    Clear(gfx::ClearFlag::Stencil, rect);
}

void DXRenderer::ClearStencil()
{
    Clear(gfx::ClearFlag::Stencil, nullptr);
}

void DXRenderer::ClearAll(int x, int y, int w, int h)
{
    const int rect[4] = {x, y, w, h};
    Clear(gfx::ClearFlag::Target | gfx::ClearFlag::ZBuffer | gfx::ClearFlag::Stencil, rect);
}

void DXRenderer::ClearAll()
{
    Clear(gfx::ClearFlag::Target | gfx::ClearFlag::ZBuffer | gfx::ClearFlag::Stencil, nullptr);
}

void DXRenderer::Present()
{
    if (m_device)
        m_lastResult = m_device->Present();
}

// --- the frame -------------------------------------------------------------------------------------------------

void DXRenderer::RenderFrame(Scene* scene)
{
    // Culling comes before any look at the device, so it also happens in frames that cannot be
    // drawn.
    if (scene != nullptr)
        scene->Cull(m_camera);
    // Has to be read before BeginScene, which may reset the device and so change the answer.
    const bool clearable = m_device && !m_device->IsLost();
    ClearAll();
    BeginScene();
    if (!m_device || m_deviceLost) {
        // Nothing of a lost frame is drawn; what was queued for it goes, so a long loss cannot pile it up.
        DropQueues();
        return;
    }
    // The frame that reset the device cleared the lost one: its new buffers hold nothing defined yet.
    if (!clearable)
        ClearAll();
    CollectDrawSet(scene);
    // The normal pass over no glow source would copy the picture back as drawn, only opaque: the frame keeps
    // the cleared (opaque) alpha instead and leaves the pass out, which spares a copy, two clears and a
    // full-screen pass of ten texture reads a pixel (a good part of the frame on a software rasteriser).
    const bool postProcess = PostProcessReady();
    const bool onlyOpaque = m_postProcessPass == kNormalPass && m_glowSources.empty();
    // Kept so that the same mask can go back once the nodes and particles are drawn; both would
    // otherwise write over the cleared alpha.
    const uint32_t channels = m_device->GetRenderState(gfx::RenderState::ColorWriteEnable);
    if (postProcess && onlyOpaque)
        m_device->SetRenderState(gfx::RenderState::ColorWriteEnable, channels & ~kAlphaChannel);
    DrawScene(scene);
    if (m_particles != nullptr)
        m_particles->Render();
    m_device->SetRenderState(gfx::RenderState::ColorWriteEnable, channels);
    if (postProcess && !onlyOpaque)
        ApplyGlow();
    // From here on everything covers the picture whatever its depth, in the order of the calls. It
    // comes after ApplyGlow, which clears the back buffer and redraws it from a copy, so the
    // overlay itself is not run through the post-process.
    m_device->SetRenderState(gfx::RenderState::ZEnable, 0);
    FlushLines();
    DrawBillboards(scene);
    DrawSprites(scene);
    FlushText();
    // DrawScene needs depth testing in the next frame, and SetDefaultStates turns it on only after
    // creation or a reset.
    m_device->SetRenderState(gfx::RenderState::ZEnable, 1);
    EndScene();
    Present();
}

void DXRenderer::CollectDrawSet(Scene* scene)
{
    // Emptied before the scene is tested, so a null scene leaves no nodes of the last frame
    // behind.
    m_drawSet.clear();
    m_glowSources.clear();
    if (scene == nullptr)
        return;
    for (RenderNode* node : scene->GetRenderList()) {
        // The default is stored in the node, so it is looked up once and not every frame.
        if (node->drawCallback == nullptr)
            node->drawCallback = DefaultDrawCallback(node->kind);
        m_drawSet.insert(node);
        if (node->glowSource)
            m_glowSources.push_back(node);
    }
}

void DXRenderer::DrawScene(Scene* scene)
{
    if (scene == nullptr)
        return;
    // The effect that is open now. It stays open over neighbouring nodes that share it and is
    // ended only when the next node has another effect or none, or after the last node.
    ShaderEffect* current = nullptr;
    TextureFromFile* boundTexture = nullptr;
    DecalRenderer* decals = scene->GetDecalRenderer();
    for (RenderNode* node : m_drawSet) {
        if (node->castsShadow && decals != nullptr) {
            const math::Vector3& at = node->GetPosition();
            // The shadow is placed below the node by its clamp offset: a node at height 10 with an
            // offset of 1.5 gets its shadow at 8.5. The decals are rendered after all the nodes.
            decals->AddBlobShadow(math::Vector3(at.x, at.y - node->clampOffset, at.z), node->shadowRadius, 1);
        }
        // A node without an effect must not draw inside the one left open, so that is ended first.
        // Setting current to null makes the next node with an effect begin it again, even if it is
        // the same one.
        if (node->effect == nullptr) {
            if (current != nullptr)
                current->End();
            current = nullptr;
            node->Render(this);
            continue;
        }
        if (node->effect != current) {
            if (current != nullptr)
                current->End();
            current = node->effect;
            current->SelectTechnique();
            current->Begin();
        }
        if (current->GetMaterialTexture(0) != boundTexture) {
            boundTexture = current->GetMaterialTexture(0);
            current->BindMaterialTextures();
        }
        node->Render(this);
    }
    if (current != nullptr)
        current->End();
    // Drawing the nodes may have left another world matrix set; the decals start from the
    // identity.
    SetWorld(math::Matrix4());
    if (decals != nullptr)
        decals->Render();
}

// --- glow and post-process ------------------------------------------------------------------------------------

void DXRenderer::AcquireGlowEffects()
{
    // Raised before the lookup, so a missing manager or effect is not searched for, or reported,
    // again every frame.
    m_glowEffectsAcquired = true;
    ResourceManager* resources = ProgramResources();
    if (resources == nullptr)
        return;
    m_postProcess = resources->Get<ShaderEffect>(kPostProcessEffect, false);
    m_glowSourceEffect = resources->Get<ShaderEffect>(kGlowSourceEffect, false);
    if (m_postProcess == nullptr)
        std::fprintf(stderr, "Renderer: no \"%s\" effect, so frames are drawn without their post-process\n",
                     kPostProcessEffect);
}

bool DXRenderer::PostProcessReady()
{
    // Looked up at the first frame that asks, not at construction.
    if (!m_glowEffectsAcquired)
        AcquireGlowEffects();
    // Without its effect (or its objects) the pass is left out whole: the picture stays as drawn.
    // A stand-in (the default material in place of a broken one) would draw a mesh's effect over the screen.
    return m_postProcess != nullptr && m_postProcess->GetEffect() != nullptr && !m_postProcess->IsStandIn() &&
           m_glowTexture && m_screenQuad && m_screenQuadLayout;
}

void DXRenderer::ApplyGlow()
{
    // The picture is complete at this point, so the scene is closed, the back buffer copied and
    // the glow sources drawn to their own texture. A new scene then clears the back buffer and
    // draws the copy through the effect; RenderFrame's EndScene closes that one.
    EndScene();
    m_lastResult = m_device->CopyBackBufferTo(*m_glowTexture);
    RenderGlowSources();
    BeginScene();
    ClearAll();
    DrawScreenQuad(*m_postProcess);
}

void DXRenderer::RenderGlowSources()
{
    if (!m_glowSourceTexture || !gfx::Succeeded(m_device->SetRenderTarget(m_glowSourceTexture.get())))
        return;
    // Calls the device directly, because this class's BeginScene also tests for loss and could
    // reset the device in the middle of the pass.
    m_device->BeginScene();
    // Done before looking for sources, so without any the effect reads plain black and not the
    // glow of an earlier frame.
    m_device->Clear(gfx::ClearFlag::Target | gfx::ClearFlag::ZBuffer, nullptr, 0, 0xFF000000u, 1.0f, 0);
    if (m_glowSourceEffect != nullptr && m_glowSourceEffect->GetEffect() != nullptr && !m_glowSources.empty()) {
        m_glowSourceEffect->SelectTechnique();
        m_glowSourceEffect->Begin();
        // Each source draws itself as it always does, only through the glow effect.
        for (RenderNode* node : m_glowSources) {
            ShaderEffect* own = node->effect;
            node->effect = m_glowSourceEffect;
            node->Render(this);
            // Put back at once, because DrawScene picks the effect from this field in the next
            // frame.
            node->effect = own;
        }
        m_glowSourceEffect->End();
    }
    m_device->EndScene();
    m_device->SetRenderTarget(nullptr);
    // Changing the render target in Direct3D 9 sets the viewport to the whole target, so the
    // stored one has to be sent again after returning to the back buffer.
    SetViewport(m_viewport);
}

void DXRenderer::DrawScreenQuad(ShaderEffect& shader)
{
    // PostProcessReady has tested that this effect exists before ApplyGlow gets here; another
    // caller would have to do the same.
    gfx::Effect& effect = *shader.GetEffect();
    effect.SetTexture(effect.GetParameterByName("texture0"), m_glowTexture.get());
    effect.SetTexture(effect.GetParameterByName("texture1"), m_glowSourceTexture.get());
    m_device->SetVertexLayout(m_screenQuadLayout);
    uint32_t passes = shader.Begin();
    uint32_t pass = m_postProcessPass;
    // An effect with two passes and a chosen pass of 3 draws pass 0. The message appears once, not
    // every frame, and an effect with no passes at all draws nothing.
    if (pass >= passes) {
        if (!m_passReported)
            std::fprintf(stderr, "Renderer: the post-process effect has no pass %u; pass 0 is drawn\n", pass);
        m_passReported = true;
        pass = 0;
    }
    if (passes > 0) {
        shader.BeginPass(pass);
        m_device->SetStreamSource(0, m_screenQuad.get(), 0, sizeof(ScreenQuadVertex));
        m_lastResult = m_device->DrawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2);
        shader.EndPass();
    }
    shader.End();
}

// --- lines, billboards, sprites --------------------------------------------------------------------------------

void DXRenderer::DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2, const ColorRGBA& colour)
{
    uint32_t argb = ColorToD3D(colour);
    // Two vertices are pushed per line, and FlushLines counts on this when it halves the vertex
    // count. The points are in world space, as the flush sets an identity world matrix.
    m_lines3D.push_back(LineVertex3D{x1, y1, z1, argb});
    m_lines3D.push_back(LineVertex3D{x2, y2, z2, argb});
}

void DXRenderer::DrawLine2D(float x1, float y1, float z1, float x2, float y2, float z2, const ColorRGBA& colour)
{
    uint32_t argb = ColorToD3D(colour);
    // The 1.0 is the reciprocal w of a pre-transformed vertex: x and y are screen pixels, and no
    // matrix is applied to them.
    m_lines2D.push_back(LineVertex2D{x1, y1, z1, 1.0f, argb});
    m_lines2D.push_back(LineVertex2D{x2, y2, z2, 1.0f, argb});
}

void DXRenderer::FlushLines()
{
    // Without a shader program the lines go through the fixed pipeline, which takes position and
    // colour from the vertex format set below.
    m_device->SetShaderProgram(nullptr);
    if (!m_lines3D.empty()) {
        m_device->SetFvf(gfx::Fvf::XYZ | gfx::Fvf::Diffuse);
        SetWorld(math::Matrix4());
        m_device->SetTexture(0, nullptr);
        // The count is in lines, not vertices: six queued vertices make three lines. Direct3D 9
        // has finished with the caller's memory when this call returns, so the queue can be
        // cleared right after it.
        m_lastResult = m_device->DrawPrimitiveUP(gfx::PrimitiveType::LineList,
                                                 static_cast<uint32_t>(m_lines3D.size() / 2), m_lines3D.data(),
                                                 sizeof(LineVertex3D));
        m_lines3D.clear();
    }
    if (!m_lines2D.empty()) {
        m_device->SetFvf(gfx::Fvf::XYZRHW | gfx::Fvf::Diffuse);
        m_device->SetTexture(0, nullptr);
        m_lastResult = m_device->DrawPrimitiveUP(gfx::PrimitiveType::LineList,
                                                 static_cast<uint32_t>(m_lines2D.size() / 2), m_lines2D.data(),
                                                 sizeof(LineVertex2D));
        m_lines2D.clear();
    }
}

void DXRenderer::DrawBillboards(Scene* scene)
{
    SetWorld(math::Matrix4());
    if (scene == nullptr || scene->GetBillboardList().empty() || !m_spriteBatch)
        return;
    // SetWorld above has stored the identity in m_world, so billboard positions are taken as world
    // coordinates; the view is what the sprites are turned to face.
    m_spriteBatch->SetWorldViewRH(&m_world, &m_view);
    // Sorting by texture saves texture changes but does not keep the order of the list.
    m_spriteBatch->Begin(gfx::SpriteFlag::Billboard | gfx::SpriteFlag::AlphaBlend | gfx::SpriteFlag::SortTexture);
    for (RenderNode* node : scene->GetBillboardList()) {
        if (node->drawCallback == nullptr)
            node->drawCallback = &DrawBillboardSprite;
        node->Render(this);
    }
    m_lastResult = m_spriteBatch->End();
}

void DXRenderer::DrawSprites(Scene* scene)
{
    if (scene == nullptr || scene->GetSpriteList().empty() || !m_spriteBatch)
        return;
    // Screen sprites stack by their depth, the larger in front: the menu picture (0) under its band (0.01), every
    // dialog (0.1) over both, the cursor (its 3-D depth, near 1) over the dialogs and the console's panel (1) on top.
    // Equal depths keep the scene's order.
    m_spriteBatch->Begin(gfx::SpriteFlag::AlphaBlend | gfx::SpriteFlag::SortDepthFrontToBack);
    for (RenderNode* node : scene->GetSpriteList()) {
        if (node->drawCallback == nullptr)
            node->drawCallback = &DrawScreenSprite;
        node->Render(this);
    }
    // The sprites are gathered since Begin and drawn here in sorted order.
    m_lastResult = m_spriteBatch->End();
}

// Covers only what callers queue in the renderer; billboards and sprites are read from the scene's
// lists each frame and need no dropping.
void DXRenderer::DropQueues()
{
    m_textQueue.clear();
    m_lines3D.clear();
    m_lines2D.clear();
}

// --- text ------------------------------------------------------------------------------------------------------

int DXRenderer::CreateFont(int height, bool bold, bool italic, const char* face)
{
    if (!m_device)
        return -1;
    constexpr uint32_t kDefaultCharset = 1, kDefaultPrecision = 0, kAntialiased = 4, kVariablePitch = 2;
    std::string error;
    // Weights 700 and 400 are the usual bold and normal; the width of 0 leaves it to the font
    // mapper to pick one that suits the height.
    auto font = gfx::Font::Create(*m_device, height, 0, bold ? 700 : 400, 0, italic, kDefaultCharset,
                                  kDefaultPrecision, kAntialiased, kVariablePitch, face != nullptr ? face : "",
                                  &error);
    if (!font) {
        std::fprintf(stderr, "Renderer: no font \"%s\" of height %d: %s\n", face != nullptr ? face : "", height,
                     error.c_str());
        return -1;
    }
    m_fonts.push_back(std::move(font));
    // The index remains valid for the renderer's whole life, since slots are never removed from
    // the list.
    return static_cast<int>(m_fonts.size()) - 1;
}

void DXRenderer::ReleaseFont(int index)
{
    // The slot is emptied and not erased, so the indices of the other fonts still hold. The
    // current font goes back to 0 whichever font is released.
    if (index >= 0 && static_cast<size_t>(index) < m_fonts.size())
        m_fonts[static_cast<size_t>(index)].reset();
    m_currentFont = 0;
}

bool DXRenderer::SetFont(int index)
{
    // Only the range is tested. The index of a released font is accepted, and FontAt then gives
    // font 0 in its place.
    if (index < 0 || static_cast<size_t>(index) >= m_fonts.size())
        return false;
    m_currentFont = index;
    return true;
}

gfx::Font* DXRenderer::FontAt(int index) const
{
    // An index out of range, such as the -1 of a failed CreateFont, or an emptied slot leads to
    // font 0. The result is null when there are no fonts or font 0 itself was released, so callers
    // must test it.
    if (index >= 0 && static_cast<size_t>(index) < m_fonts.size() && m_fonts[static_cast<size_t>(index)])
        return m_fonts[static_cast<size_t>(index)].get();
    return m_fonts.empty() ? nullptr : m_fonts[0].get();
}

// The box the text takes when it is measured bottom-aligned at (x, y), so that it ends at y, and then moved down
// by its own height: the text starts at y and ends one text height below it.
gfx::Rect DXRenderer::TextBox(int font, const char* text, int x, int y) const
{
    gfx::Font* face = FontAt(font);
    // Starts as an empty box at the point, which is also the answer when there is no font or no
    // text.
    gfx::Rect rect{x, y, x, y};
    if (face == nullptr || text == nullptr)
        return rect;
    face->DrawText(nullptr, text, -1, &rect, gfx::TextFormat::CalcRect | gfx::TextFormat::Bottom, 0);
    // For a text 16 pixels high at y = 100, measuring gives 84 to 100 and the shift turns that
    // into 100 to 116.
    const int height = rect.bottom - rect.top;
    rect.top += height;
    rect.bottom += height;
    return rect;
}

int DXRenderer::MeasureTextWidth(int font, const char* text)
{
    // Measured from the origin, so the right edge is the width; in the same way the bottom edge is
    // the height below, as the box moves from -16..0 to 0..16.
    return TextBox(font, text, 0, 0).right;
}

int DXRenderer::MeasureTextHeight(int font, const char* text)
{
    return TextBox(font, text, 0, 0).bottom;
}

void DXRenderer::DrawText(int x, int y, const ColorRGBA& colour, const char* text)
{
    // The current font is noted now, so a later SetFont does not change texts already queued. A
    // null text is ignored.
    if (text != nullptr)
        m_textQueue.push_back(TextItem{m_currentFont, x, y, text, colour});
}

void DXRenderer::FlushText()
{
    for (const TextItem& item : m_textQueue) {
        gfx::Font* font = FontAt(item.font);
        if (font == nullptr)
            continue;
        // Worked out with the same font and flags as the measuring, so the text, aligned to the
        // bottom of this box, starts at the requested y.
        gfx::Rect rect = TextBox(item.font, item.text.c_str(), item.x, item.y);
        font->DrawText(nullptr, item.text.c_str(), -1, &rect, gfx::TextFormat::Bottom,
                       ColorToD3DTruncated(item.colour));
    }
    m_textQueue.clear();
}

// --- effects, loss, reset, display mode ------------------------------------------------------------------------

void DXRenderer::InitEffects(Scene* scene)
{
    ResourceManager* resources = ProgramResources();
    if (resources == nullptr)
        return;
    // Stays null without a resource manager, and then RenderFrame and UpdateEffects leave the
    // particles out.
    m_particles = resources->Get<ParticleSystemManager>(kParticleSystemName, true);
    if (m_particles == nullptr)
        return;
    // The manager is given its renderer before its scene.
    m_particles->Init(this);
    m_particles->SetScene(scene);
}

void DXRenderer::UpdateEffects(float seconds)
{
    if (m_particles != nullptr)
        m_particles->Update(seconds, true);
}

// Makes everything that depends on the device let go of it, as a reset needs. Call it before each
// ResetDevice; the sprite batch and fonts stay as objects and are told again afterwards, while the
// post-process targets are destroyed.
void DXRenderer::OnLostDevice()
{
    if (ResourceManager* resources = ProgramResources())
        resources->OnLostDevice();
    if (m_spriteBatch)
        m_spriteBatch->OnLostDevice();
    for (auto& font : m_fonts)
        if (font)
            font->OnLostDevice();
    ReleasePostProcessTargets();
}

void DXRenderer::ResetDevice()
{
    if (!m_device)
        return;
    m_lastResult = m_device->Reset(m_presentParams);
    // The failure is reported but not returned; BeginScene learns of it by asking the device
    // whether it is still lost.
    if (!gfx::Succeeded(m_lastResult))
        std::fprintf(stderr, "Renderer: the device could not be reset (%s)\n", gfx::ResultName(m_lastResult));
    SetDefaultStates();
    if (m_spriteBatch)
        m_spriteBatch->OnResetDevice();
    // The manager returns the names of the resources it could not bring back, and each is reported
    // by itself.
    if (ResourceManager* resources = ProgramResources())
        for (const std::string& name : resources->OnResetDevice())
            std::fprintf(stderr, "Renderer: \"%s\" could not be rebuilt after the device reset\n", name.c_str());
    for (auto& font : m_fonts)
        if (font)
            font->OnResetDevice();
}

void DXRenderer::ToggleWindowed()
{
    Renderer::ToggleWindowed();
    // Read after the base class has done its part of the switch, so m_fullscreen tells the mode
    // being entered.
    const DisplayModeSettings& mode = m_fullscreen ? m_fullscreenMode : m_windowedMode;
    ApplyMode(mode, m_fullscreen);
    // Comes before the resets, because SetDefaultStates sizes the glow targets and the screen quad
    // from m_width and m_height.
    SetResolution(static_cast<int>(mode.width), static_cast<int>(mode.height));
    if (!m_device)
        return;
    OnLostDevice();
    ResetDevice();
    OnLostDevice();
    ResetDevice();
}

}  // namespace tessel
