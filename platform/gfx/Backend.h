#pragma once
// What a device needs from the system it draws on. The device keeps every piece of state and every CPU copy;
// a backend mirrors buffers and textures into its own objects and turns draw calls into its own calls.
// The null backend does nothing at all, the OpenGL backend draws.
#include "platform/gfx/DeviceState.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
namespace gfx {

using BackendHandle = uint32_t;  // 0 is "no object"

struct TextureDesc {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t levels = 1;
    Format format = Format::Unknown;
    uint32_t usage = Usage::None;
    Pool pool = Pool::Managed;
};

enum class DrawKind : uint8_t { Primitive, IndexedPrimitive, UserPrimitive };

struct DrawCall {
    DrawKind kind = DrawKind::Primitive;
    PrimitiveType primitive = PrimitiveType::TriangleList;
    uint32_t primitiveCount = 0;
    uint32_t startVertex = 0;     // Primitive
    int32_t baseVertex = 0;       // IndexedPrimitive
    uint32_t minIndex = 0;
    uint32_t numVertices = 0;
    uint32_t startIndex = 0;
    const void* userData = nullptr;  // UserPrimitive: vertices in the caller's memory
    uint32_t userStride = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual BackendKind Kind() const = 0;
    // Prepares drawing on the window (an SDL_Window* for OpenGL; ignored by the null backend).
    virtual Result Open(void* nativeWindow, const PresentParams& params, std::string& error) = 0;
    virtual Result Reset(const PresentParams& params) = 0;

    virtual DeviceCaps Caps() const = 0;
    virtual Format DesktopFormat() const = 0;
    virtual std::vector<DisplayMode> DisplayModes() const = 0;
    virtual bool SupportsDepthFormat(Format depth) const = 0;

    virtual BackendHandle CreateBuffer(bool indexBuffer, uint32_t size, bool dynamic) = 0;
    virtual void UpdateBuffer(BackendHandle buffer, bool indexBuffer, uint32_t offset, const void* data,
                              uint32_t size, bool discard, uint32_t totalSize) = 0;
    virtual void DestroyBuffer(BackendHandle buffer) = 0;

    virtual BackendHandle CreateTexture(const TextureDesc& desc) = 0;
    virtual void UploadTextureLevel(BackendHandle texture, const TextureDesc& desc, uint32_t level,
                                    const ImageLevel& pixels) = 0;
    virtual void DestroyTexture(BackendHandle texture) = 0;

    // Later clears and draws go to the render-target texture (0: the back buffer; desc is then null).
    virtual void SetRenderTarget(BackendHandle texture, const TextureDesc* desc) = 0;
    // rect: the area to clear in target pixels (top-left origin), already clipped to the viewport.
    virtual void Clear(uint32_t flags, const Rect& rect, uint32_t argb, float z, uint32_t stencil,
                       const DeviceState& state) = 0;
    virtual void Draw(const DrawCall& call, const DeviceState& state) = 0;
    virtual Result Present() = 0;
    // Copies the whole back buffer into level 0 of a render-target texture, top row to top row.
    virtual Result CopyBackBufferTo(BackendHandle texture, const TextureDesc& desc) = 0;
    // The back buffer as A8R8G8B8, top row first.
    virtual Result ReadBackBuffer(Image& out) = 0;
};

}  // namespace gfx
}  // namespace platform
