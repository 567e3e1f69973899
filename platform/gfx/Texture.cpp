/*
 * Keeps the CPU copy of a texture's mip levels and mirrors it to a backend texture. LockRect hands
 * out a pointer into the CPU copy and records the lock, and UnlockRect sends the level to the
 * backend unless the lock was read-only; SetImage replaces whole levels the same way. Render
 * targets have no CPU levels, so these paths refuse them.
 */
#include "platform/gfx/Texture.h"

#include "platform/gfx/Device.h"

#include <algorithm>

namespace platform {
namespace gfx {

namespace {

// Marks a free level in m_lockFlags, which otherwise holds the caller's lock flags; a lock must
// never pass this value as its flags.
constexpr uint32_t kNotLocked = 0xFFFFFFFFu;


}  // namespace

Texture::Texture(Device& device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                 Pool pool)
    : DeviceResource(device, pool)
{
    width = std::max(1u, width);
    height = std::max(1u, height);
    uint32_t full = FullMipChainLength(width, height);
    if ((usage & Usage::RenderTarget) != 0)
        levels = 1;
    m_desc.width = width;
    m_desc.height = height;
    // An 8 x 4 texture has the levels 8 x 4, 4 x 2, 2 x 1 and 1 x 1, so a request for 0 or for 9
    // levels gives 4.
    m_desc.levels = (levels == 0 || levels > full) ? full : levels;
    m_desc.format = format;
    m_desc.usage = usage;
    m_desc.pool = pool;
    if (!IsRenderTarget()) {
        uint32_t w = width, h = height;
        for (uint32_t i = 0; i < m_desc.levels; ++i) {
            ImageLevel level;
            level.width = w;
            level.height = h;
            level.data.assign(LevelSize(format, w, h), 0);
            m_levels.push_back(std::move(level));
            w = std::max(1u, w / 2);
            h = std::max(1u, h / 2);
        }
    }
    m_lockFlags.assign(m_desc.levels, kNotLocked);
    m_handle = device.GetBackend().CreateTexture(m_desc);
}

Texture::~Texture()
{
    // Once the device is gone there is nothing to unbind or destroy. Otherwise the texture is
    // unbound first, so the device does not keep a binding to it.
    if (GetDevice() != nullptr) {
        GetDevice()->Unbind(this);
        ReleaseBackendObject();
    }
}

void Texture::ReleaseBackendObject()
{
    if (m_handle != 0 && GetDevice() != nullptr)
        GetDevice()->GetBackend().DestroyTexture(m_handle);
    // Clearing the handle makes a repeated release harmless and turns later uploads into no-ops.
    m_handle = 0;
}

Result Texture::GetLevelDesc(uint32_t level, SurfaceDesc& out) const
{
    if (level >= m_desc.levels)
        return Result::InvalidCall;
    out.format = m_desc.format;
    out.usage = m_desc.usage;
    out.pool = m_desc.pool;
    // Each side stops at 1 on its own: level 3 of a 16 x 4 texture is 2 x 1.
    out.width = std::max(1u, m_desc.width >> level);
    out.height = std::max(1u, m_desc.height >> level);
    return Result::Ok;
}

const ImageLevel* Texture::Level(uint32_t level) const
{
    return level < m_levels.size() ? &m_levels[level] : nullptr;
}

Result Texture::LockRect(uint32_t level, LockedRect& out, const Rect* rect, uint32_t flags)
{
    // Cleared first, so a refused lock leaves a null pointer behind.
    out = LockedRect{};
    if (GetDevice() == nullptr || IsRenderTarget() || level >= m_levels.size() || m_lockFlags[level] != kNotLocked)
        return Result::InvalidCall;
    ImageLevel& data = m_levels[level];
    uint32_t pitch = RowPitch(m_desc.format, data.width);
    uint32_t x = 0, y = 0;
    if (rect != nullptr) {
        if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<int32_t>(data.width) ||
            rect->bottom > static_cast<int32_t>(data.height) || rect->left >= rect->right ||
            rect->top >= rect->bottom)
            return Result::InvalidCall;
        x = static_cast<uint32_t>(rect->left);
        y = static_cast<uint32_t>(rect->top);
        if (IsCompressed(m_desc.format)) {
            if (x % 4 != 0 || y % 4 != 0)
                return Result::InvalidCall;
            // Compressed data is addressed in blocks: with 8-byte blocks, pixel (8, 4) lies 16
            // bytes into block row 1.
            x = x / 4 * BytesPerBlock(m_desc.format);
            y /= 4;
        } else {
            x *= BytesPerPixel(m_desc.format);
        }
    }
    // Recorded only after all checks, so a refused rectangle leaves the level unlocked.
    m_lockFlags[level] = flags;
    out.pitch = static_cast<int32_t>(pitch);
    out.bits = data.data.data() + y * pitch + x;
    return Result::Ok;
}

Result Texture::UnlockRect(uint32_t level)
{
    if (level >= m_lockFlags.size() || m_lockFlags[level] == kNotLocked)
        return Result::InvalidCall;
    uint32_t flags = m_lockFlags[level];
    m_lockFlags[level] = kNotLocked;
    // The whole level is uploaded, even if only a rectangle was locked.
    if ((flags & LockFlag::ReadOnly) == 0)
        Upload(level);
    return Result::Ok;
}

Result Texture::SetImage(const Image& image)
{
    if (image.format != m_desc.format || IsRenderTarget())
        return Result::InvalidCall;
    uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(image.levels.size()), m_desc.levels);
    // All levels are checked before any is replaced, so a mismatch changes nothing. Surplus image
    // levels are ignored, and levels the image lacks keep their content.
    for (uint32_t i = 0; i < count; ++i) {
        if (image.levels[i].width != m_levels[i].width || image.levels[i].height != m_levels[i].height ||
            image.levels[i].data.size() != m_levels[i].data.size())
            return Result::InvalidData;
    }
    for (uint32_t i = 0; i < count; ++i) {
        m_levels[i].data = image.levels[i].data;
        Upload(i);
    }
    return Result::Ok;
}

void Texture::Upload(uint32_t level)
{
    // Without a device or handle only the CPU copy holds the change.
    if (GetDevice() != nullptr && m_handle != 0)
        GetDevice()->GetBackend().UploadTextureLevel(m_handle, m_desc, level, m_levels[level]);
}

}  // namespace gfx
}  // namespace platform
