#pragma once
// What the engine asks of a renderer: clear colour, matrices and viewport, resolution and display mode,
// one frame of a scene, and text and lines queued for the end of the frame.
#include "core/Math/ColorRGB.h"
#include "core/Math/ColorRGBA.h"
#include "core/Math/Matrix4.h"

namespace tessel {

class Scene;

class Renderer {
public:
    virtual ~Renderer() = default;

    // Stores the colour the frame is cleared to (always opaque).
    virtual void SetClearColor(const ColorRGB& colour) = 0;

    virtual void SetProjection(const math::Matrix4& projection) = 0;
    virtual void SetView(const math::Matrix4& view) = 0;
    virtual void SetViewport(unsigned x, unsigned y, unsigned width, unsigned height, float minZ, float maxZ) = 0;
    virtual const math::Matrix4& GetProjection() const = 0;
    virtual const math::Matrix4& GetView() const = 0;
    virtual const math::Matrix4& GetWorld() const = 0;

    // Stores the new resolution, resizes the viewport and sets a default projection; a zero height counts as 1.
    virtual void SetResolution(int width, int height) = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // Inverts the full-screen flag and resets the device for the new mode.
    virtual void ToggleWindowed() = 0;
    virtual bool IsFullscreen() const = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual bool IsDeviceLost() const = 0;

    // Draws one frame of the scene with the text and lines queued since the previous frame.
    virtual void RenderFrame(Scene* scene) = 0;
    // Queues a text item in the current font at pixel (x, y), drawn once at the end of the frame.
    virtual void DrawText(int x, int y, const ColorRGBA& colour, const char* text) = 0;
    // Queues a 3-D line for this frame.
    virtual void DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2, const ColorRGBA* colour) = 0;
};

}  // namespace tessel
