#pragma once
// A 2-D texture with its mip levels. Managed and system-memory textures keep every level on the CPU, so locks
// (read-only ones too) work on every backend; render targets live only in the backend and cannot be locked.
#include "platform/gfx/Backend.h"
#include "platform/gfx/DeviceResource.h"
#include "platform/gfx/Image.h"

#include <cstdint>
#include <vector>

namespace platform {
namespace gfx {

struct LockedRect {
    int32_t pitch = 0;  // bytes from one row (a row of 4x4 blocks when compressed) to the next
    void* bits = nullptr;
};

struct SurfaceDesc {
    Format format = Format::Unknown;
    uint32_t usage = Usage::None;
    Pool pool = Pool::Managed;
    uint32_t width = 0;
    uint32_t height = 0;
};

class Texture : public DeviceResource {
public:
    // levels: the number of mip levels wanted, 0 for the full chain down to 1 x 1.
    Texture(Device& device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
            Pool pool);
    ~Texture() override;

    uint32_t Width() const { return m_desc.width; }
    uint32_t Height() const { return m_desc.height; }
    uint32_t LevelCount() const { return m_desc.levels; }
    Format GetFormat() const { return m_desc.format; }
    bool IsRenderTarget() const { return (m_desc.usage & Usage::RenderTarget) != 0; }
    Result GetLevelDesc(uint32_t level, SurfaceDesc& out) const;
    const TextureDesc& Desc() const { return m_desc; }

    // The level's pixels for reading or writing; rect (optional) selects a part, in pixels (block-aligned when
    // compressed). Fails for render targets, a level out of range, an already locked level, or a lost device.
    Result LockRect(uint32_t level, LockedRect& out, const Rect* rect, uint32_t flags);
    Result UnlockRect(uint32_t level);

    // The CPU copy of a level (null for render targets).
    const ImageLevel* Level(uint32_t level) const;
    // Replaces the levels the image provides (same format and sizes) and mirrors them to the backend.
    Result SetImage(const Image& image);
    BackendHandle Handle() const { return m_handle; }

protected:
    void ReleaseBackendObject() override;

private:
    void Upload(uint32_t level);

    TextureDesc m_desc;
    std::vector<ImageLevel> m_levels;  // empty for render targets
    std::vector<uint32_t> m_lockFlags;  // per level; 0xFFFFFFFF when not locked
    BackendHandle m_handle = 0;
};

}  // namespace gfx
}  // namespace platform
