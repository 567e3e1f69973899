/*
 * Gives printable names to results and formats, and does the size arithmetic for textures and
 * draws. The size functions build on each other: LevelSize multiplies RowPitch by RowCount, and
 * both ask IsCompressed whether to count in pixels or in 4x4 blocks. Nothing here holds state, and
 * a format without a known size yields 0 bytes instead of an error.
 */
#include "platform/gfx/Types.h"

namespace platform {
namespace gfx {

const char* ResultName(Result r)
{
    switch (r) {
    case Result::Ok: return "ok";
    case Result::InvalidCall: return "invalid call";
    case Result::DeviceLost: return "device lost";
    case Result::DeviceNotReset: return "device not reset";
    case Result::NotAvailable: return "not available";
    case Result::InvalidData: return "invalid data";
    case Result::NotFound: return "not found";
    }
    // Reached only by a value outside the enum, such as a cast number. With no default label
    // above, a compiler can warn when a new enumerator is left out.
    return "unknown result";
}

const char* FormatName(Format f)
{
    switch (f) {
    case Format::Unknown: return "Unknown";
    case Format::A8R8G8B8: return "A8R8G8B8";
    case Format::X8R8G8B8: return "X8R8G8B8";
    case Format::R8G8B8: return "R8G8B8";
    case Format::L8: return "L8";
    case Format::A8: return "A8";
    case Format::DXT1: return "DXT1";
    case Format::DXT3: return "DXT3";
    case Format::DXT5: return "DXT5";
    case Format::D24S8: return "D24S8";
    case Format::D16: return "D16";
    case Format::Index16: return "Index16";
    case Format::Index32: return "Index32";
    }
    return "Unknown";
}

bool IsCompressed(Format f)
{
    return f == Format::DXT1 || f == Format::DXT3 || f == Format::DXT5;
}

uint32_t BytesPerPixel(Format f)
{
    switch (f) {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
    case Format::D24S8:
    case Format::Index32: return 4;
    case Format::R8G8B8: return 3;
    case Format::D16:
    case Format::Index16: return 2;
    case Format::L8:
    case Format::A8: return 1;
    default: return 0;
    }
}

uint32_t BytesPerBlock(Format f)
{
    if (f == Format::DXT1)
        return 8;
    if (f == Format::DXT3 || f == Format::DXT5)
        return 16;
    return 0;
}

uint32_t RowPitch(Format f, uint32_t width)
{
    // Block counts round up, as a partly covered block is stored whole: a DXT1 row 5 pixels wide
    // takes (5 + 3) / 4 = 2 blocks, so 16 bytes.
    if (IsCompressed(f))
        return ((width + 3) / 4) * BytesPerBlock(f);
    return width * BytesPerPixel(f);
}

uint32_t RowCount(Format f, uint32_t height)
{
    return IsCompressed(f) ? (height + 3) / 4 : height;
}

uint32_t LevelSize(Format f, uint32_t width, uint32_t height)
{
    // For DXT5 at 10 x 6 this is 3 blocks of 16 bytes times 2 block rows, 96 bytes.
    return RowPitch(f, width) * RowCount(f, height);
}

uint32_t VertexCountFor(PrimitiveType type, uint32_t primitiveCount)
{
    // Counted in 64 bits so that n * 3 cannot wrap before the range test at the end.
    uint64_t n = primitiveCount;
    uint64_t count = 0;
    switch (type) {
    case PrimitiveType::PointList: count = n; break;
    case PrimitiveType::LineList: count = n * 2; break;
    case PrimitiveType::LineStrip: count = n + 1; break;
    case PrimitiveType::TriangleList: count = n * 3; break;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan: count = n + 2; break;
    }
    // A count that does not fit would wrap to a small one and pass every range check; no draw can be that large.
    return (primitiveCount == 0 || count > UINT32_MAX) ? 0 : static_cast<uint32_t>(count);
}

}  // namespace gfx
}  // namespace platform
