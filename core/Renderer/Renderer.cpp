/*
 * Keeps the state that renderers share and works out the default projection from the resolution.
 * SetResolution goes through the virtual Resize and SetProjection, and Resize through the virtual
 * SetViewport, so an override of those is told of the change too. LookThrough takes the camera's
 * matrices once, so it has to be called again after the camera moves.
 */
#include "core/Renderer/Renderer.h"

#include "core/Math/Camera.h"

namespace tessel {

namespace {
constexpr float kDefaultFieldOfView = 1.0471975f;  // a third of pi
constexpr float kDefaultNear = 1.0f;
constexpr float kDefaultFar = 10000.0f;
}  // namespace

Renderer::Renderer(int width, int height, bool fullscreen)
    : m_width(width), m_height(height), m_fullscreen(fullscreen),
      m_viewport(0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0.0f, 1.0f)
{
}

Renderer::~Renderer() = default;

void Renderer::SetResolution(int width, int height)
{
    // The height divides the width for the aspect ratio below (800 by 600 gives 1.333), so it must
    // not be zero.
    if (height == 0)
        height = 1;
    m_width = width;
    m_height = height;
    Resize(width, height);
    math::Matrix4 projection;
    math::Matrix4PerspectiveRH(projection, kDefaultFieldOfView, static_cast<float>(width) / static_cast<float>(height),
                               kDefaultNear, kDefaultFar);
    SetProjection(projection);
}

void Renderer::Resize(int width, int height)
{
    m_viewport.width = static_cast<unsigned>(width);
    m_viewport.height = static_cast<unsigned>(height);
    SetViewport(m_viewport);
}

void Renderer::ToggleWindowed()
{
    m_fullscreen = !m_fullscreen;
}

void Renderer::SetProjection(const math::Matrix4& projection)
{
    m_projection = projection;
}

void Renderer::SetView(const math::Matrix4& view)
{
    m_view = view;
}

void Renderer::SetViewport(const math::Viewport& viewport)
{
    m_viewport = viewport;
}

void Renderer::LookThrough(math::Camera* camera)
{
    // The camera itself is kept for culling, so it must outlive its use here.
    SetCamera(camera);
    SetView(camera->GetViewMatrix());
    SetProjection(camera->GetProjection());
}

void Renderer::SetWorld(const math::Matrix4& world)
{
    m_world = world;
}

void Renderer::SetFog(float start, float end, const ColorRGBA& colour)
{
    m_fogStart = start;
    m_fogEnd = end;
    m_fogColour = colour;
}

}  // namespace tessel
