/*
 * Turns the bytes of an image file, from disk or memory, into CPU pixels in the engine's byte
 * order. Loading from a path reads the whole file and hands it to the memory decoder, which picks
 * a decoder by signature: DDS goes to its own reader, which fills image and info itself, and the
 * rest goes through stb_image and a channel swap. Both routes report failure as a Result plus a
 * message that starts with the quoted name.
 */
#include "platform/gfx/ImageFile.h"

#include "platform/fs.h"
#include "platform/gfx/DdsReader.h"

#include <stb_image.h>

#include <cstring>
#include <memory>

namespace platform {
namespace gfx {

namespace {

// Each size test comes before the bytes it guards, so a one-byte file falls through to Tga without
// reading past the end. Only the Dds answer changes the decoder; the others end up as the label in
// info, since stb_image detects the type itself.
ImageFileFormat SniffFormat(const uint8_t* data, size_t size)
{
    if (DdsReader::HasDdsMagic(data, size))
        return ImageFileFormat::Dds;
    if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0)
        return ImageFileFormat::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return ImageFileFormat::Jpg;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return ImageFileFormat::Bmp;
    return ImageFileFormat::Tga;  // the one format without a signature
}

// stb's R, G, B, A bytes (per its channel count) into our B, G, R, A order.
void ConvertPixels(const uint8_t* src, int channels, uint32_t pixels, Image& image)
{
    ImageLevel& level = image.levels[0];
    if (channels == 1) {
        image.format = Format::L8;
        level.data.assign(src, src + pixels);
        return;
    }
    // Two channels are grey plus alpha, so the alpha forces A8R8G8B8; three channels get a filler
    // byte instead.
    image.format = (channels == 2 || channels == 4) ? Format::A8R8G8B8 : Format::X8R8G8B8;
    level.data.resize(static_cast<size_t>(pixels) * 4);
    // RGB 10, 20, 30 is written as 30, 20, 10, 255; grey 64 with alpha 128 becomes 64, 64, 64,
    // 128.
    for (uint32_t i = 0; i < pixels; ++i) {
        const uint8_t* s = src + static_cast<size_t>(i) * channels;
        uint8_t* d = level.data.data() + static_cast<size_t>(i) * 4;
        if (channels == 2) {
            d[0] = d[1] = d[2] = s[0];
            d[3] = s[1];
        } else {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = channels == 4 ? s[3] : 0xFF;
        }
    }
}

Result DecodeWithStb(const uint8_t* data, size_t size, const std::string& name, ImageFileFormat fileFormat,
                     Image& image, ImageInfo& info, std::string& error)
{
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (size > 0x7FFFFFFF) {
        error = "\"" + name + "\": image file is too large";
        return Result::InvalidData;
    }
    int width = 0, height = 0, channels = 0;
    // The final 0 keeps the file's own channel count, which ConvertPixels needs to choose the
    // format. The deleter returns stb's buffer on every exit.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 0), stbi_image_free);
    if (!pixels || width <= 0 || height <= 0) {
        const char* reason = stbi_failure_reason();
        error = "\"" + name + "\": image could not be decoded (" + (reason ? reason : "unknown reason") + ")";
        return Result::InvalidData;
    }
    image.levels.assign(1, ImageLevel{static_cast<uint32_t>(width), static_cast<uint32_t>(height), {}});
    ConvertPixels(pixels.get(), channels, static_cast<uint32_t>(width) * static_cast<uint32_t>(height), image);
    info = ImageInfo{};
    info.width = static_cast<uint32_t>(width);
    info.height = static_cast<uint32_t>(height);
    info.mipLevels = 1;
    // This is the source format, so an RGB file reports R8G8B8 here while the image itself holds
    // X8R8G8B8.
    info.format = channels == 1 ? Format::L8 : (channels == 3 ? Format::R8G8B8 : Format::A8R8G8B8);
    info.fileFormat = fileFormat;
    return Result::Ok;
}

}  // namespace

Result DecodeImage(const uint8_t* data, size_t size, const std::string& name, Image& image, ImageInfo& info,
                   std::string& error)
{
    image = Image{};
    if (data == nullptr || size == 0) {
        error = "\"" + name + "\": image file is empty";
        return Result::InvalidData;
    }
    ImageFileFormat format = SniffFormat(data, size);
    if (format == ImageFileFormat::Dds) {
        std::string reason;
        Result r = DdsReader::Read(data, size, image, info, reason);
        if (!Succeeded(r))
            error = "\"" + name + "\": " + reason;
        return r;
    }
    return DecodeWithStb(data, size, name, format, image, info, error);
}

Result LoadImageFile(const std::string& path, Image& image, ImageInfo& info, std::string& error)
{
    std::string bytes;
    // A file that reads but has no bytes passes this test and comes back from DecodeImage as
    // InvalidData, not NotFound.
    if (!platform::ReadFile(path, bytes)) {
        error = "\"" + path + "\": image file cannot be read";
        image = Image{};
        return Result::NotFound;
    }
    return DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path, image, info, error);
}

}  // namespace gfx
}  // namespace platform
