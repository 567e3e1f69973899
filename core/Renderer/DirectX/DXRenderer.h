#pragma once
// The renderer of a program's window. For now it keeps the state the engine hands it and draws nothing.
#include "core/Renderer/Renderer.h"

namespace platform {
class Window;
}

namespace tessel {

class DXRenderer : public Renderer {
public:
    DXRenderer(platform::Window* window, int width, int height, bool fullscreen);

    void SetClearColor(const ColorRGB& colour) override;
    const ColorRGBA& GetClearColor() const { return m_clearColour; }

    void SetProjection(const math::Matrix4& projection) override { m_projection = projection; }
    void SetView(const math::Matrix4& view) override { m_view = view; }
    void SetViewport(unsigned x, unsigned y, unsigned width, unsigned height, float minZ, float maxZ) override;
    const math::Matrix4& GetProjection() const override { return m_projection; }
    const math::Matrix4& GetView() const override { return m_view; }
    const math::Matrix4& GetWorld() const override { return m_world; }

    void SetResolution(int width, int height) override;
    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }
    void ToggleWindowed() override { m_fullscreen = !m_fullscreen; }
    bool IsFullscreen() const override { return m_fullscreen; }
    void SetFullscreen(bool fullscreen) override { m_fullscreen = fullscreen; }
    bool IsDeviceLost() const override { return false; }

    void RenderFrame(Scene* scene) override {}
    void DrawText(int x, int y, const ColorRGBA& colour, const char* text) override {}
    void DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2, const ColorRGBA* colour) override {}

    platform::Window* GetWindow() const { return m_window; }

private:
    struct ViewportRect {
        unsigned x = 0, y = 0, width = 0, height = 0;
        float minZ = 0.0f, maxZ = 1.0f;
    };

    platform::Window* m_window;
    int m_width;
    int m_height;
    bool m_fullscreen;
    ColorRGBA m_clearColour{0.0f, 0.0f, 0.0f, 1.0f};
    math::Matrix4 m_projection;
    math::Matrix4 m_view;
    math::Matrix4 m_world;
    ViewportRect m_viewport;
};

}  // namespace tessel
