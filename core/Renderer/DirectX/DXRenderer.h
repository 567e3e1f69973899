#pragma once
// The renderer of a program's window, on the graphics device layer: OpenGL on a window, the null device without
// one (the display-less server, most tests). It owns the device, the present parameters and the two display-mode
// records they are made from, the sprite batch every sprite is drawn with, the fonts, the queues of text and
// lines, and the objects of the glow post-process pass.
//
// A frame: cull the scene, clear, draw the 3-D list (batched by effect and by the material's first texture), the
// glow post-process, then with the depth test off the queued lines, the billboards, the screen sprites and the
// queued text, in that order; present. What was queued before the frame is drawn in it.
//
// Device loss: a lost frame draws nothing (and drops what was queued for it); the frame that finds the device
// ready to reset releases and rebuilds the device objects, the fonts, the sprite batch and every resource of the
// resource manager, keeping the windowed or full-screen mode.
#include "core/Renderer/Renderer.h"
#include "platform/gfx/Types.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {
class Window;
namespace gfx {
class Backend;
class Device;
class Font;
class SpriteBatch;
class Texture;
class VertexBuffer;
class VertexLayout;
}  // namespace gfx
}  // namespace platform

namespace tessel {

class RenderNode;
class ShaderEffect;

class DXRenderer : public Renderer {
public:
    // One text item of the queue: the font it was queued in, its pixel position, its text and colour.
    struct TextItem {
        int font = 0;
        int x = 0;
        int y = 0;
        std::string text;
        ColorRGBA colour;
    };
    struct LineVertex3D {
        float x, y, z;
        uint32_t colour;
    };
    struct LineVertex2D {
        float x, y, z, rhw;
        uint32_t colour;
    };
    // A display mode the device can be reset to.
    struct DisplayModeSettings {
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t refreshRate = 0;
        platform::gfx::Format backBufferFormat = platform::gfx::Format::Unknown;
        platform::gfx::Format depthStencilFormat = platform::gfx::Format::Unknown;
    };
    // The default font of every renderer: font 0, the current font at the start.
    static constexpr int kDefaultFontHeight = 18;
    static constexpr const char* kDefaultFontFace = "Arial";

    // The device the window asks for (see platform::gfx::Device::CreateForWindow).
    DXRenderer(platform::Window* window, int width, int height, bool fullscreen);
    // A device on the given backend (tests hand in a null backend with an adapter of their own).
    DXRenderer(platform::Window* window, int width, int height, bool fullscreen,
               std::unique_ptr<platform::gfx::Backend> backend);
    ~DXRenderer() override;

    void ToggleWindowed() override;
    void RenderFrame(Scene* scene) override;
    void InitEffects(Scene* scene) override;
    void UpdateEffects(float seconds) override;

    using Renderer::SetViewport;
    void SetProjection(const math::Matrix4& projection) override;
    void SetView(const math::Matrix4& view) override;
    void SetViewport(const math::Viewport& viewport) override;
    void SetWorld(const math::Matrix4& world) override;

    bool BeginScene() override;
    void EndScene() override;
    void ClearTarget(int x, int y, int w, int h) override;
    void ClearTarget() override;
    void ClearDepth(int x, int y, int w, int h) override;
    void ClearDepth() override;
    void ClearStencil(int x, int y, int w, int h) override;
    void ClearStencil() override;
    void ClearAll(int x, int y, int w, int h) override;
    void ClearAll() override;
    void Present() override;

    int CreateFont(int height, bool bold, bool italic, const char* face) override;
    void ReleaseFont(int index) override;
    // Refuses (false) a number that names no font; the current font then stays.
    bool SetFont(int index) override;
    int GetFont() const override { return m_currentFont; }
    int MeasureTextWidth(int font, const char* text) override;
    int MeasureTextHeight(int font, const char* text) override;
    void DrawText(int x, int y, const ColorRGBA& colour, const char* text) override;

    void SetCullMode(const int& mode) override;
    void SetWireframe(bool wireframe) override;

    using Renderer::DrawLine3D;
    void DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2, const ColorRGBA& colour) override;
    void DrawLine2D(float x1, float y1, float z1, float x2, float y2, float z2, const ColorRGBA& colour) override;

    bool IsDeviceLost() const override { return m_deviceLost; }
    // Releases what does not survive a reset: every resource's device objects, the batch's and fonts', and the
    // post-process objects.
    void OnLostDevice();
    // Resets the device with the present parameters and makes everything OnLostDevice released again.
    void ResetDevice();

    platform::gfx::Device* GetDevice() const override { return m_device.get(); }
    platform::gfx::SpriteBatch* GetSpriteBatch() const override { return m_spriteBatch.get(); }
    uint32_t GetVertexShaderVersion() const override { return m_vertexShaderVersion; }

    platform::Window* GetWindow() const { return m_window; }
    const DisplayModeSettings& GetFullscreenMode() const { return m_fullscreenMode; }
    const DisplayModeSettings& GetWindowedMode() const { return m_windowedMode; }
    const platform::gfx::PresentParams& GetPresentParams() const { return m_presentParams; }
    platform::gfx::Result GetLastResult() const { return m_lastResult; }
    const std::vector<TextItem>& GetTextQueue() const { return m_textQueue; }
    const std::vector<LineVertex3D>& GetLineQueue3D() const { return m_lines3D; }
    const std::vector<LineVertex2D>& GetLineQueue2D() const { return m_lines2D; }
    // The nodes the last frame collected as glow sources.
    const std::vector<RenderNode*>& GetGlowSources() const { return m_glowSources; }
    const platform::gfx::Texture* GetGlowTexture() const { return m_glowTexture.get(); }

private:
    void Construct(std::unique_ptr<platform::gfx::Backend> backend);
    void CreateDevice(std::unique_ptr<platform::gfx::Backend> backend);
    void SelectDisplayMode(uint32_t width, uint32_t height);
    platform::gfx::Format FirstDepthFormat() const;
    void ApplyMode(const DisplayModeSettings& mode, bool fullscreen);
    void SetDefaultStates();
    void CreatePostProcessTargets();
    void ReleasePostProcessTargets();

    // The scene's nodes in their drawing order, and among them the glow sources.
    void CollectDrawSet(Scene* scene);
    void DrawScene(Scene* scene);
    // Whether the post-process has its effect and objects (the effect is looked for once).
    bool PostProcessReady();
    void ApplyGlow();
    void AcquireGlowEffects();
    void RenderGlowSources();
    void DrawScreenQuad(ShaderEffect& effect);
    void FlushLines();
    void DrawBillboards(Scene* scene);
    void DrawSprites(Scene* scene);
    void FlushText();
    void DropQueues();
    void Clear(uint32_t flags, const int* rect);

    platform::gfx::Font* FontAt(int index) const;
    platform::gfx::Rect TextBox(int font, const char* text, int x, int y) const;

    platform::Window* m_window;
    std::unique_ptr<platform::gfx::Device> m_device;
    platform::gfx::PresentParams m_presentParams;
    std::unique_ptr<platform::gfx::SpriteBatch> m_spriteBatch;
    std::vector<TextItem> m_textQueue;
    std::vector<std::unique_ptr<platform::gfx::Font>> m_fonts;  // a released font leaves its slot empty
    int m_currentFont = -1;
    std::vector<LineVertex3D> m_lines3D;
    std::vector<LineVertex2D> m_lines2D;
    uint32_t m_vertexShaderVersion = 0;
    bool m_deviceLost = false;
    platform::gfx::Result m_lastResult = platform::gfx::Result::Ok;
    DisplayModeSettings m_fullscreenMode;
    DisplayModeSettings m_windowedMode;
    std::multiset<RenderNode*> m_drawSet;
    std::vector<RenderNode*> m_glowSources;
    std::unique_ptr<platform::gfx::Texture> m_glowTexture;        // the frame's picture for the post-process
    std::unique_ptr<platform::gfx::Texture> m_glowSourceTexture;  // the glow sources drawn alone
    std::unique_ptr<platform::gfx::VertexBuffer> m_screenQuad;
    std::shared_ptr<const platform::gfx::VertexLayout> m_screenQuadLayout;
    bool m_glowEffectsAcquired = false;
    ShaderEffect* m_postProcess = nullptr;
    ShaderEffect* m_glowSourceEffect = nullptr;
    bool m_passReported = false;
};

}  // namespace tessel
