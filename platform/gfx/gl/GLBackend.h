#pragma once
// The OpenGL 3.3 core backend, on a context it makes for an SDL window (functions loaded through libepoxy).
// It draws into its own framebuffer object, the back buffer, so read-backs and copies do not depend on the
// window being visible; Present blits that to the window and swaps. Render-target textures get framebuffers of
// their own (with a depth-stencil buffer each) when first drawn into or copied to. Outside effect passes, draws go through a
// built-in program that does what the fixed-function pipeline did for the layouts the engine uses (positions,
// pre-transformed positions, vertex colour, one texture stage with its colour and alpha operations, alpha test).
#include "platform/gfx/Backend.h"

#include <map>
#include <memory>
#include <string>

namespace platform {
namespace gfx {

class GLBackend : public Backend {
public:
    GLBackend();
    ~GLBackend() override;

    BackendKind Kind() const override { return BackendKind::OpenGL; }
    Result Open(void* nativeWindow, const PresentParams& params, std::string& error) override;
    Result Reset(const PresentParams& params) override;
    DeviceCaps Caps() const override;
    Format DesktopFormat() const override { return Format::X8R8G8B8; }
    std::vector<DisplayMode> DisplayModes() const override;
    bool SupportsDepthFormat(Format depth) const override;

    BackendHandle CreateBuffer(bool indexBuffer, uint32_t size, bool dynamic) override;
    void UpdateBuffer(BackendHandle buffer, bool indexBuffer, uint32_t offset, const void* data, uint32_t size,
                      bool discard, uint32_t totalSize) override;
    void DestroyBuffer(BackendHandle buffer) override;

    BackendHandle CreateTexture(const TextureDesc& desc) override;
    void UploadTextureLevel(BackendHandle texture, const TextureDesc& desc, uint32_t level,
                            const ImageLevel& pixels) override;
    void DestroyTexture(BackendHandle texture) override;

    void SetRenderTarget(BackendHandle texture, const TextureDesc* desc) override;
    void Clear(uint32_t flags, const Rect& rect, uint32_t argb, float z, uint32_t stencil,
               const DeviceState& state) override;
    void Draw(const DrawCall& call, const DeviceState& state) override;
    Result Present() override;
    Result CopyBackBufferTo(BackendHandle texture, const TextureDesc& desc) override;
    Result ReadBackBuffer(Image& out) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace gfx
}  // namespace platform
