#pragma once
// The backend of a machine with no display: it draws nothing and keeps no GPU objects. The back buffer it reads
// back is the colour of the last full clear of the back buffer, so code that reads pixels still gets a
// well-defined picture.
// Its adapter (desktop format, display modes, depth formats) can be set, for tests of mode selection.
#include "platform/gfx/Backend.h"

#include <vector>

namespace platform {
namespace gfx {

class NullBackend : public Backend {
public:
    NullBackend();

    void SetDesktopFormat(Format format) { m_desktopFormat = format; }
    void SetDisplayModes(std::vector<DisplayMode> modes) { m_modes = std::move(modes); }
    void SetDepthFormats(std::vector<Format> formats) { m_depthFormats = std::move(formats); }
    void SetCaps(const DeviceCaps& caps) { m_caps = caps; }

    BackendKind Kind() const override { return BackendKind::Null; }
    Result Open(void* nativeWindow, const PresentParams& params, std::string& error) override;
    Result Reset(const PresentParams& params) override;
    DeviceCaps Caps() const override { return m_caps; }
    Format DesktopFormat() const override { return m_desktopFormat; }
    std::vector<DisplayMode> DisplayModes() const override { return m_modes; }
    bool SupportsDepthFormat(Format depth) const override;

    BackendHandle CreateBuffer(bool indexBuffer, uint32_t size, bool dynamic) override { return ++m_nextHandle; }
    void UpdateBuffer(BackendHandle, bool, uint32_t, const void*, uint32_t, bool, uint32_t) override {}
    void DestroyBuffer(BackendHandle) override {}
    BackendHandle CreateTexture(const TextureDesc&) override { return ++m_nextHandle; }
    void UploadTextureLevel(BackendHandle, const TextureDesc&, uint32_t, const ImageLevel&) override {}
    void DestroyTexture(BackendHandle) override {}

    void SetRenderTarget(BackendHandle texture, const TextureDesc*) override { m_target = texture; }
    void Clear(uint32_t flags, const Rect& rect, uint32_t argb, float z, uint32_t stencil,
               const DeviceState& state) override;
    void Draw(const DrawCall&, const DeviceState&) override {}
    Result Present() override { return Result::Ok; }
    Result CopyBackBufferTo(BackendHandle, const TextureDesc&) override { return Result::Ok; }
    Result ReadBackBuffer(Image& out) override;

private:
    PresentParams m_params;
    DeviceCaps m_caps;
    Format m_desktopFormat = Format::X8R8G8B8;
    std::vector<DisplayMode> m_modes;
    std::vector<Format> m_depthFormats;
    BackendHandle m_nextHandle = 0;
    uint32_t m_clearColor = 0xFF000000u;
    BackendHandle m_target = 0;  // 0: the back buffer
};

}  // namespace gfx
}  // namespace platform
