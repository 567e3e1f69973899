/*
 * Stands in for a graphics device without drawing anything: it remembers the presentation
 * parameters and the last full clear colour. Reading the back buffer builds an image of the
 * current size filled with that colour.
 */
#include "platform/gfx/null/NullBackend.h"

#include <algorithm>

namespace platform {
namespace gfx {

NullBackend::NullBackend()
{
    m_modes = {{640, 480, 0, Format::X8R8G8B8}, {800, 600, 0, Format::X8R8G8B8}, {1024, 768, 0, Format::X8R8G8B8}};
    m_depthFormats = {Format::D24S8, Format::D16};
}

Result NullBackend::Open(void*, const PresentParams& params, std::string&)
{
    m_params = params;
    return Result::Ok;
}

Result NullBackend::Reset(const PresentParams& params)
{
    m_params = params;
    return Result::Ok;
}

bool NullBackend::SupportsDepthFormat(Format depth) const
{
    return std::find(m_depthFormats.begin(), m_depthFormats.end(), depth) != m_depthFormats.end();
}

void NullBackend::Clear(uint32_t flags, const Rect& rect, uint32_t argb, float, uint32_t, const DeviceState&)
{
    // The rectangle must cover the whole back buffer: at 800 x 600 a right edge of 799 is not
    // enough, and a partial clear leaves the remembered colour alone.
    bool whole = rect.left <= 0 && rect.top <= 0 && rect.right >= static_cast<int32_t>(m_params.width) &&
                 rect.bottom >= static_cast<int32_t>(m_params.height);
    if ((flags & ClearFlag::Target) != 0 && whole && m_target == 0)
        m_clearColor = argb;
}

Result NullBackend::ReadBackBuffer(Image& out)
{
    out = Image{};
    out.format = Format::A8R8G8B8;
    ImageLevel level;
    level.width = m_params.width;
    level.height = m_params.height;
    // Widening before the multiplication keeps large sizes from overflowing 32 bits.
    level.data.resize(static_cast<size_t>(level.width) * level.height * 4);
    for (size_t i = 0; i + 3 < level.data.size(); i += 4) {
        // Bytes go out as B, G, R, A, so 0xFF112233 is stored as 33 22 11 FF.
        level.data[i] = static_cast<uint8_t>(m_clearColor);
        level.data[i + 1] = static_cast<uint8_t>(m_clearColor >> 8);
        level.data[i + 2] = static_cast<uint8_t>(m_clearColor >> 16);
        level.data[i + 3] = static_cast<uint8_t>(m_clearColor >> 24);
    }
    out.levels.push_back(std::move(level));
    return Result::Ok;
}

}  // namespace gfx
}  // namespace platform
