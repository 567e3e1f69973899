/*
 * Turns the bytes of a DDS file into an Image with one level per mip and an ImageInfo that
 * describes the file. Read drives the work: the header becomes plain integers, Identify turns its
 * pixel format into a Layout, and the byte count that Layout implies is compared with the bytes
 * present before CopyLevel touches a pixel. File sizes and image sizes are kept apart throughout,
 * because a 24-bit file pixel grows to four bytes in memory. No state is kept between calls.
 */
#include "platform/gfx/DdsReader.h"

#include <cstring>

namespace platform {
namespace gfx {

namespace {

constexpr size_t kHeaderBytes = 128;  // magic + 124-byte header
constexpr uint32_t kMaxDimension = 16384;

constexpr uint32_t kFlagMipCount = 0x20000;
constexpr uint32_t kPixelAlphaPixels = 0x1;
constexpr uint32_t kPixelAlpha = 0x2;
constexpr uint32_t kPixelFourCC = 0x4;
constexpr uint32_t kPixelRgb = 0x40;
constexpr uint32_t kPixelLuminance = 0x20000;
constexpr uint32_t kCaps2CubeMap = 0x200;
constexpr uint32_t kCaps2Volume = 0x200000;

// Builds the value from single bytes, low byte first, so it works at any alignment and on any host
// byte order. The caller must have checked that four bytes are there.
uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Goes through ReadU32 so that a code compares equal to a header field read the same way: "DXT1"
// gives 0x31545844 on every host. The string needs at least four characters.
uint32_t FourCC(const char* code)
{
    return ReadU32(reinterpret_cast<const uint8_t*>(code));
}

struct PixelFormat {
    uint32_t size, flags, fourCC, bits, rMask, gMask, bMask, aMask;
};

struct Header {
    uint32_t size, flags, height, width, pitch, depth, mipCount;
    PixelFormat pf;
    uint32_t caps, caps2;
};

// Needs kHeaderBytes readable bytes, which Read checks first. Offsets count from the end of the
// magic, and no value is judged here.
Header ParseHeader(const uint8_t* data)
{
    const uint8_t* h = data + 4;
    Header header{};
    header.size = ReadU32(h + 0);
    header.flags = ReadU32(h + 4);
    header.height = ReadU32(h + 8);
    header.width = ReadU32(h + 12);
    header.pitch = ReadU32(h + 16);
    header.depth = ReadU32(h + 20);
    header.mipCount = ReadU32(h + 24);
    // Seven 4-byte fields (28 bytes) and eleven reserved words (44 bytes) come before the pixel
    // format, hence 72.
    const uint8_t* pf = h + 72;
    header.pf = PixelFormat{ReadU32(pf), ReadU32(pf + 4), ReadU32(pf + 8), ReadU32(pf + 12),
                            ReadU32(pf + 16), ReadU32(pf + 20), ReadU32(pf + 24), ReadU32(pf + 28)};
    header.caps = ReadU32(h + 104);
    header.caps2 = ReadU32(h + 108);
    return header;
}

// The byte a mask selects within a pixel, or -1 when the mask is not one whole byte.
int MaskByte(uint32_t mask)
{
    // 0x00FF0000 matches at i = 2, so the channel is byte 2 of the pixel. A 5-bit mask such as
    // 0xF800 matches nothing and gives -1.
    for (int i = 0; i < 4; ++i)
        if (mask == (0xFFu << (8 * i)))
            return i;
    return -1;
}

// How the file's pixels map to ours.
struct Layout {
    // fileFormat is what ImageInfo reports and imageFormat is what the levels hold. They differ
    // for 24-bit files, which are widened to 32 bits.
    Format fileFormat = Format::Unknown;
    Format imageFormat = Format::Unknown;
    uint32_t fileBytesPerPixel = 0;  // 0 for compressed
    int r = -1, g = -1, b = -1, a = -1;  // byte of each channel in a file pixel
};

bool IdentifyRgb(const PixelFormat& pf, Layout& out)
{
    if (pf.bits != 32 && pf.bits != 24)
        return false;
    out.r = MaskByte(pf.rMask);
    out.g = MaskByte(pf.gMask);
    out.b = MaskByte(pf.bMask);
    // Alpha needs both the flag and a mask. With either one absent the pixel counts as having no
    // alpha, and CopyLevel fills in 0xFF.
    bool hasAlpha = (pf.flags & kPixelAlphaPixels) != 0 && pf.aMask != 0;
    out.a = hasAlpha ? MaskByte(pf.aMask) : -1;
    if (out.r < 0 || out.g < 0 || out.b < 0 || (hasAlpha && out.a < 0))
        return false;
    out.fileBytesPerPixel = pf.bits / 8;
    if (pf.bits == 24) {
        // A 24-bit pixel has bytes 0 to 2. A mask naming byte 3 would make CopyLevel read into the
        // next pixel, and past the data at the last one.
        if (hasAlpha || out.r > 2 || out.g > 2 || out.b > 2)
            return false;
        out.fileFormat = Format::R8G8B8;
        out.imageFormat = Format::X8R8G8B8;
        return true;
    }
    // Any byte order gets the same format name here, because CopyLevel reorders the channels to
    // match it.
    out.fileFormat = hasAlpha ? Format::A8R8G8B8 : Format::X8R8G8B8;
    out.imageFormat = out.fileFormat;
    return true;
}

bool Identify(const PixelFormat& pf, Layout& out)
{
    // The FourCC flag is tested first, so it wins when a header sets the RGB flag as well.
    if ((pf.flags & kPixelFourCC) != 0) {
        if (pf.fourCC == FourCC("DXT1"))
            out.fileFormat = Format::DXT1;
        else if (pf.fourCC == FourCC("DXT3"))
            out.fileFormat = Format::DXT3;
        else if (pf.fourCC == FourCC("DXT5"))
            out.fileFormat = Format::DXT5;
        else
            return false;
        out.imageFormat = out.fileFormat;
        return true;
    }
    if ((pf.flags & kPixelRgb) != 0)
        return IdentifyRgb(pf, out);
    // The one-byte formats leave r, g, b and a at -1. That works because CopyLevel takes its
    // straight copy for them and never uses those as indices.
    if ((pf.flags & kPixelLuminance) != 0 && pf.bits == 8 && pf.rMask == 0xFF &&
        (pf.flags & kPixelAlphaPixels) == 0) {
        out.fileFormat = out.imageFormat = Format::L8;
        out.fileBytesPerPixel = 1;
        return true;
    }
    if ((pf.flags & kPixelAlpha) != 0 && pf.bits == 8 && pf.aMask == 0xFF) {
        out.fileFormat = out.imageFormat = Format::A8;
        out.fileBytesPerPixel = 1;
        return true;
    }
    return false;
}

// Rows are taken as tightly packed, and the header's pitch is not consulted. The largest accepted
// level, 16384 x 16384 at 4 bytes, is 2^30 bytes and fits 32 bits.
uint32_t FileLevelSize(const Layout& layout, uint32_t w, uint32_t h)
{
    if (IsCompressed(layout.fileFormat))
        return LevelSize(layout.fileFormat, w, h);
    return w * h * layout.fileBytesPerPixel;
}

void CopyLevel(const Layout& layout, const uint8_t* src, ImageLevel& level)
{
    uint32_t size = LevelSize(layout.imageFormat, level.width, level.height);
    level.data.resize(size);
    // Blue, green, red, alpha is the order the image itself uses, so such pixels can be copied
    // whole. The copy length comes from LevelSize while Read checked FileLevelSize, so the two
    // must agree for every layout accepted here.
    bool sameBytes = IsCompressed(layout.fileFormat) || layout.fileBytesPerPixel == 1 ||
                     (layout.fileBytesPerPixel == 4 && layout.b == 0 && layout.g == 1 && layout.r == 2 &&
                      (layout.a == 3 || layout.a < 0));
    if (sameBytes) {
        std::memcpy(level.data.data(), src, size);
        // The fourth byte carries no meaning in the file, so it is set to opaque.
        if (layout.imageFormat == Format::X8R8G8B8)
            for (size_t i = 3; i < level.data.size(); i += 4)
                level.data[i] = 0xFF;
        return;
    }
    // Layouts that get here have a 4-byte image pixel. A 24-bit pixel 10 20 30 with b = 0, g = 1,
    // r = 2 becomes 10 20 30 FF.
    size_t pixels = static_cast<size_t>(level.width) * level.height;
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* s = src + i * layout.fileBytesPerPixel;
        uint8_t* d = level.data.data() + i * 4;
        d[0] = s[layout.b];
        d[1] = s[layout.g];
        d[2] = s[layout.r];
        d[3] = layout.a >= 0 ? s[layout.a] : 0xFF;
    }
}

std::string Describe(uint32_t value)
{
    return std::to_string(value);
}

}  // namespace

bool DdsReader::HasDdsMagic(const uint8_t* data, size_t size)
{
    return size >= 4 && std::memcmp(data, "DDS ", 4) == 0;
}

// `info` is written just on success, and `error` just on failure.
Result DdsReader::Read(const uint8_t* data, size_t size, Image& image, ImageInfo& info, std::string& error)
{
    image = Image{};
    if (!HasDdsMagic(data, size)) {
        error = "not a DDS file (no \"DDS \" magic)";
        return Result::InvalidData;
    }
    if (size < kHeaderBytes) {
        error = "DDS header is cut short (" + Describe(static_cast<uint32_t>(size)) + " bytes)";
        return Result::InvalidData;
    }
    Header h = ParseHeader(data);
    if (h.size != 124 || h.pf.size != 32) {
        error = "DDS header has a bad size field";
        return Result::InvalidData;
    }
    // The upper limit also keeps the level sizes computed below within 32 bits.
    if (h.width == 0 || h.height == 0 || h.width > kMaxDimension || h.height > kMaxDimension) {
        error = "DDS image size " + Describe(h.width) + "x" + Describe(h.height) + " is not usable";
        return Result::InvalidData;
    }
    if ((h.caps2 & (kCaps2CubeMap | kCaps2Volume)) != 0) {
        error = "DDS cube maps and volume textures are not supported";
        return Result::InvalidData;
    }
    Layout layout;
    if (!Identify(h.pf, layout)) {
        error = "DDS pixel format is not supported";
        return Result::InvalidData;
    }
    uint32_t full = FullMipChainLength(h.width, h.height);
    // A count without its flag, or a count of zero, means the top level alone.
    uint32_t mips = ((h.flags & kFlagMipCount) != 0 && h.mipCount > 0) ? h.mipCount : 1;
    if (mips > full) {
        error = "DDS mip count " + Describe(mips) + " is more than a " + Describe(h.width) + "x" +
                Describe(h.height) + " image can have";
        return Result::InvalidData;
    }
    // Each side halves and stops at 1. A 24-bit 4x2 image with three mips needs 24 + 6 + 3 = 33
    // bytes.
    uint64_t needed = 0;
    for (uint32_t i = 0, w = h.width, hh = h.height; i < mips; ++i, w = w > 1 ? w / 2 : 1, hh = hh > 1 ? hh / 2 : 1)
        needed += FileLevelSize(layout, w, hh);
    // The subtraction cannot wrap, since a size below kHeaderBytes has already been refused. Extra
    // bytes after the last level are accepted.
    if (size - kHeaderBytes < needed) {
        error = "DDS data is cut short: " + Describe(static_cast<uint32_t>(size - kHeaderBytes)) +
                " bytes for the " + Describe(static_cast<uint32_t>(needed)) + " its header describes";
        return Result::InvalidData;
    }
    image.format = layout.imageFormat;
    const uint8_t* src = data + kHeaderBytes;
    for (uint32_t i = 0, w = h.width, hh = h.height; i < mips; ++i, w = w > 1 ? w / 2 : 1, hh = hh > 1 ? hh / 2 : 1) {
        ImageLevel level;
        level.width = w;
        level.height = hh;
        CopyLevel(layout, src, level);
        // Steps by the size in the file, not by level.data.size(), which is larger for 24-bit
        // files.
        src += FileLevelSize(layout, w, hh);
        image.levels.push_back(std::move(level));
    }
    info = ImageInfo{};
    info.width = h.width;
    info.height = h.height;
    info.depth = 1;
    info.mipLevels = mips;
    info.format = layout.fileFormat;
    info.fileFormat = ImageFileFormat::Dds;
    return Result::Ok;
}

}  // namespace gfx
}  // namespace platform
