/*
 * Serializes an Image as an uncompressed DDS file: Encode checks the image, then appends the
 * magic, a 124-byte header and the levels from largest to smallest as stored, and WriteFile puts
 * the result on disk. The header is written strictly in sequence, so each Put must keep its place
 * for DdsReader to find the fields.
 */
#include "platform/gfx/DdsWriter.h"

#include <cstdio>

namespace platform {
namespace gfx {

namespace {

constexpr uint32_t kFlagsBasic = 0x1 | 0x2 | 0x4 | 0x1000;  // caps, height, width, pixel format
constexpr uint32_t kFlagPitch = 0x8;
constexpr uint32_t kFlagMipCount = 0x20000;
constexpr uint32_t kCapsTexture = 0x1000;
constexpr uint32_t kCapsComplexMipmap = 0x8 | 0x400000;

// Low byte first on every host: 124 becomes 7C 00 00 00.
void Put(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

struct PixelFormatFields {
    uint32_t flags, bits, r, g, b, a;
};

// Doubles as the list of writable formats, since Encode refuses whatever gets false here.
bool FieldsFor(Format format, PixelFormatFields& f)
{
    switch (format) {
    case Format::A8R8G8B8: f = {0x40 | 0x1, 32, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}; return true;
    case Format::X8R8G8B8: f = {0x40, 32, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0}; return true;
    case Format::L8: f = {0x20000, 8, 0xFF, 0, 0, 0}; return true;
    case Format::A8: f = {0x2, 8, 0, 0, 0, 0xFF}; return true;
    default: return false;
    }
}

}  // namespace

Result DdsWriter::Encode(const Image& image, std::vector<uint8_t>& bytes)
{
    PixelFormatFields pf{};
    if (image.levels.empty() || !FieldsFor(image.format, pf))
        return Result::InvalidCall;
    // Checked before `bytes` is cleared, so a refused image leaves the caller's buffer as it was.
    for (const ImageLevel& level : image.levels)
        if (level.data.size() != LevelSize(image.format, level.width, level.height))
            return Result::InvalidCall;
    bool mips = image.levels.size() > 1;
    bytes.clear();
    bytes.insert(bytes.end(), {'D', 'D', 'S', ' '});
    Put(bytes, 124);
    Put(bytes, kFlagsBasic | kFlagPitch | (mips ? kFlagMipCount : 0));
    Put(bytes, image.Height());
    Put(bytes, image.Width());
    Put(bytes, RowPitch(image.format, image.Width()));
    Put(bytes, 0);  // depth
    Put(bytes, static_cast<uint32_t>(image.levels.size()));
    // These reserved words put the pixel format 72 bytes after the magic, where ParseHeader looks
    // for it.
    for (int i = 0; i < 11; ++i)
        Put(bytes, 0);
    Put(bytes, 32);
    Put(bytes, pf.flags);
    Put(bytes, 0);  // no FourCC
    Put(bytes, pf.bits);
    Put(bytes, pf.r);
    Put(bytes, pf.g);
    Put(bytes, pf.b);
    Put(bytes, pf.a);
    Put(bytes, kCapsTexture | (mips ? kCapsComplexMipmap : 0));
    // The header now stands at 31 words, 124 bytes, and pixel data starts at byte 128.
    for (int i = 0; i < 4; ++i)
        Put(bytes, 0);  // caps2..4, reserved
    for (const ImageLevel& level : image.levels)
        bytes.insert(bytes.end(), level.data.begin(), level.data.end());
    return Result::Ok;
}

Result DdsWriter::WriteFile(const Image& image, const std::string& path, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!Succeeded(Encode(image, bytes))) {
        error = "\"" + path + "\": the image cannot be written as DDS";
        return Result::InvalidCall;
    }
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        error = "\"" + path + "\": cannot be created";
        return Result::NotFound;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose comes first in the expression so the file is closed even after a short write. Its
    // result counts too, because buffered data may fail to reach the disk only then.
    written = std::fclose(out) == 0 && written;
    if (!written) {
        error = "\"" + path + "\": could not be written";
        return Result::InvalidData;
    }
    return Result::Ok;
}

}  // namespace gfx
}  // namespace platform
