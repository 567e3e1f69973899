#include "core/Renderer/DirectX/DXRenderer.h"

#include "core/Math/MathConstants.h"

namespace tessel {

DXRenderer::DXRenderer(platform::Window* window, int width, int height, bool fullscreen)
    : m_window(window), m_width(width), m_height(height), m_fullscreen(fullscreen) {
    SetViewport(0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0.0f, 1.0f);
}

void DXRenderer::SetClearColor(const ColorRGB& colour) { m_clearColour = ColorRGBA(colour.r, colour.g, colour.b, 1.0f); }

void DXRenderer::SetViewport(unsigned x, unsigned y, unsigned width, unsigned height, float minZ, float maxZ) {
    m_viewport = ViewportRect{x, y, width, height, minZ, maxZ};
}

void DXRenderer::SetResolution(int width, int height) {
    if (height == 0) height = 1;
    m_width = width;
    m_height = height;
    SetViewport(0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0.0f, 1.0f);
    math::Matrix4PerspectiveRH(m_projection, math::PI / 3.0f, static_cast<float>(width) / static_cast<float>(height),
                               1.0f, 10000.0f);
}

}  // namespace tessel
