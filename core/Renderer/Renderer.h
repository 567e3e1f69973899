#pragma once
// The engine's drawing interface. The application makes one renderer for its window and hands it the camera;
// once per frame it draws the scene with RenderFrame. Between frames everything else talks to it: the camera code
// sets the view and projection, draw callbacks the world matrix, the GUI, the console and the HUD queue text and
// screen lines and measure text, debug code queues world lines, and device-bound resources reach the graphics
// device through it. What is queued during a frame is drawn by the next RenderFrame.
//
// The base keeps the state every renderer shares (resolution, clear colour, display mode, matrices, viewport,
// camera, cull mode, fog); the drawing itself is the implementation's.
#include "core/Math/ColorRGB.h"
#include "core/Math/ColorRGBA.h"
#include "core/Math/Matrix4.h"
#include "core/Math/Viewport.h"

#include <cstdint>

namespace math {
class Camera;
}
namespace platform {
namespace gfx {
class Device;
class SpriteBatch;
}  // namespace gfx
}  // namespace platform

namespace tessel {

class ParticleSystemManager;
class Scene;

class Renderer {
public:
    // Which faces SetCullMode removes.
    enum CullMode { kCullCounterClockwise = 1, kCullClockwise = 2, kCullNone = 3 };
    // How the device runs vertex shaders.
    enum VertexProcessing { kHardwareVertexProcessing = 1, kMixedVertexProcessing = 2, kSoftwareVertexProcessing = 3 };
    // The passes of the full-screen post-process effect: the normal picture, and the one of a dead local hero.
    enum PostProcessPass { kNormalPass = 0, kDeadHeroPass = 2 };

    // A vertex shader version as the capability value codes it (1.1 is 0xFFFE0101).
    static constexpr uint32_t VertexShaderVersion(uint32_t major, uint32_t minor)
    {
        return 0xFFFE0000u | (major << 8) | minor;
    }

    Renderer(int width, int height, bool fullscreen);
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Stores the resolution (a zero height counts as 1), resizes the viewport and sets the default projection
    // (a third of pi wide, near 1, far 10000).
    virtual void SetResolution(int width, int height);
    // The viewport takes the size; the rest of it stays.
    virtual void Resize(int width, int height);
    // Switches between full screen and a window (the base only flips the flag).
    virtual void ToggleWindowed();

    // Culls the scene and draws one frame of it, with what was queued since the previous frame.
    virtual void RenderFrame(Scene* scene) = 0;
    // Takes the particle system manager for the scene (see GetParticleSystemManager).
    virtual void InitEffects(Scene* scene) = 0;
    virtual void UpdateEffects(float seconds) = 0;

    virtual void SetProjection(const math::Matrix4& projection);
    virtual void SetView(const math::Matrix4& view);
    virtual void SetViewport(const math::Viewport& viewport);
    void SetViewport(unsigned x, unsigned y, unsigned width, unsigned height, float minZ, float maxZ)
    {
        SetViewport(math::Viewport(x, y, width, height, minZ, maxZ));
    }
    virtual void SetWorld(const math::Matrix4& world);
    virtual const math::Matrix4& GetProjection() const { return m_projection; }
    virtual const math::Matrix4& GetView() const { return m_view; }
    virtual const math::Viewport& GetViewport() const { return m_viewport; }
    virtual const math::Matrix4& GetWorld() const { return m_world; }
    // Stores the colour the frame is cleared to (always opaque).
    virtual void SetClearColor(const ColorRGB& colour) { m_clearColour = colour; }

    // True when a scene began (the base always begins).
    virtual bool BeginScene() { return true; }
    virtual void EndScene() {}
    // Clears one rectangle (x, y to x + w - 1, y + h - 1) or the whole target: colour, depth (to 1), stencil (to 0).
    virtual void ClearTarget(int x, int y, int w, int h) = 0;
    virtual void ClearTarget() = 0;
    virtual void ClearDepth(int x, int y, int w, int h) = 0;
    virtual void ClearDepth() = 0;
    virtual void ClearStencil(int x, int y, int w, int h) = 0;
    virtual void ClearStencil() = 0;
    virtual void ClearAll(int x, int y, int w, int h) = 0;
    virtual void ClearAll() = 0;
    virtual void Present() = 0;

    // Text. Fonts are numbered in the order they were made; a released font leaves its number unused, and a
    // number that names no font draws and measures with font 0. CreateFont gives -1 when the face cannot be had.
    virtual int CreateFont(int height, bool bold, bool italic, const char* face) = 0;
    virtual void ReleaseFont(int index) = 0;
    virtual bool SetFont(int index) = 0;
    virtual int GetFont() const = 0;
    // The width of the text in pixels.
    virtual int MeasureTextWidth(int font, const char* text) = 0;
    // The height of the text (lines x the font's line height): how far below y the text that DrawText puts at
    // y ends.
    virtual int MeasureTextHeight(int font, const char* text) = 0;
    // Queues the text in the current font with its top edge at y.
    virtual void DrawText(int x, int y, const ColorRGBA& colour, const char* text) = 0;

    // One of CullMode; other values are only stored.
    virtual void SetCullMode(const int& mode) { m_cullMode = mode; }
    virtual void SetWireframe(bool wireframe) { m_wireframe = wireframe; }
    virtual bool IsWireframe() const { return m_wireframe; }

    // Lines queued for the end of the frame: in the world, and in screen pixels (z as depth).
    virtual void DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2, const ColorRGBA& colour) = 0;
    // The same; a null colour draws white.
    void DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2, const ColorRGBA* colour)
    {
        DrawLine3D(x1, y1, z1, x2, y2, z2, colour != nullptr ? *colour : ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
    }
    virtual void DrawLine2D(float x1, float y1, float z1, float x2, float y2, float z2, const ColorRGBA& colour) = 0;

    // True while the device is lost: frames then draw nothing until it is back.
    virtual bool IsDeviceLost() const = 0;

    // What device-bound resources draw and load through (null for a renderer without a device).
    virtual platform::gfx::Device* GetDevice() const { return nullptr; }
    // The sprite batch every sprite of the frame is drawn with (null without a device).
    virtual platform::gfx::SpriteBatch* GetSpriteBatch() const { return nullptr; }
    // The device's vertex shader version as VertexShaderVersion codes it (0 without a device); it decides the
    // shader techniques effects may use.
    virtual uint32_t GetVertexShaderVersion() const { return 0; }

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // The clear colour, opaque.
    ColorRGBA GetClearColor() const { return ColorRGBA(m_clearColour.r, m_clearColour.g, m_clearColour.b, 1.0f); }
    bool IsFullscreen() const { return m_fullscreen; }
    void SetFullscreen(bool fullscreen) { m_fullscreen = fullscreen; }
    uint32_t GetSimultaneousTextures() const { return m_simultaneousTextures; }
    int GetVertexProcessing() const { return m_vertexProcessing; }
    int GetCullMode() const { return m_cullMode; }
    // Scratch space for values computed on demand (the shader-semantic getters).
    math::Matrix4& GetScratchMatrix() { return m_scratch; }
    // The camera the scene is culled against (not owned).
    void SetCamera(math::Camera* camera) { m_camera = camera; }
    // Draws as the camera sees: culls against it and takes its view and projection now (not owned).
    void LookThrough(math::Camera* camera);
    math::Camera* GetCamera() const { return m_camera; }
    float GetFogStart() const { return m_fogStart; }
    float GetFogEnd() const { return m_fogEnd; }
    const ColorRGBA& GetFogColor() const { return m_fogColour; }
    void SetFog(float start, float end, const ColorRGBA& colour);
    // The pass of the full-screen post-process effect each frame ends with (PostProcessPass).
    void SetPostProcessPass(uint32_t pass) { m_postProcessPass = pass; }
    uint32_t GetPostProcessPass() const { return m_postProcessPass; }
    // The particle system manager of the scene, from InitEffects on (null before).
    ParticleSystemManager* GetParticleSystemManager() const { return m_particles; }

protected:
    int m_width;
    int m_height;
    ColorRGB m_clearColour;
    bool m_fullscreen;
    uint32_t m_simultaneousTextures = 0;
    int m_vertexProcessing = kSoftwareVertexProcessing;
    math::Matrix4 m_projection;
    math::Matrix4 m_view;
    math::Matrix4 m_world;
    math::Matrix4 m_scratch;
    math::Viewport m_viewport;
    math::Camera* m_camera = nullptr;
    int m_cullMode = kCullNone;
    bool m_wireframe = false;
    float m_fogStart = 20.0f;
    float m_fogEnd = 100.0f;
    ColorRGBA m_fogColour{0.0f, 0.0f, 0.0f, 1.0f};
    uint32_t m_postProcessPass = kNormalPass;
    ParticleSystemManager* m_particles = nullptr;
};

}  // namespace tessel
