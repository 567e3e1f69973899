// The image readers on files written by ImageMagick at test time, and on damaged copies of them.
#include "platform/gfx/DdsReader.h"
#include "platform/gfx/DxtDecoder.h"
#include "platform/gfx/ImageFile.h"
#include "support/PixelProbe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace gfx = platform::gfx;

// Owns one temporary directory, which the destructor deletes with whatever the tests wrote into
// it. A copy would delete the same directory a second time, so it is handed round by reference.
class ScratchFolder {
public:
    ScratchFolder()
    {
        // mkdtemp overwrites the six X characters in place, so the template has to be a writable
        // array rather than a string literal. If it fails, m_path stays empty and the destructor
        // runs no command.
        char name[] = "/tmp/gm-gfx-images-XXXXXX";
        m_path = mkdtemp(name) ? name : "";
    }
    ~ScratchFolder()
    {
        if (!m_path.empty())
            std::system(("rm -rf '" + m_path + "'").c_str());
    }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

const ScratchFolder& Scratch()
{
    // Built on first use and destroyed at program exit, so tests in one process share the folder.
    // A test that reuses a file name overwrites the earlier file.
    static ScratchFolder folder;
    return folder;
}

// An 8x8 picture: red top-left, green top-right, blue bottom-left, and bottom-right white (half transparent when
// `translucent`), so orientation, channel order and alpha all show.
std::string Quadrants(bool translucent)
{
    // The two variants have separate names, so an opaque and a translucent source can exist side
    // by side. The picture is written again on every call.
    std::string name = Scratch().File(translucent ? "quadrants-alpha.png" : "quadrants.png");
    std::string corner = translucent ? "'#FFFFFF80'" : "white";
    // +append joins two squares side by side and -append stacks the two rows. The colour is lime
    // because ImageMagick's "green" is only half intensity, while the probes expect 00FF00.
    std::string command = "convert -size 4x4 xc:red xc:lime +append \\( -size 4x4 xc:blue xc:" + corner +
                          " +append \\) -append '" + name + "' 2>/dev/null";
    // An empty string means that convert failed or is not installed; callers test for it before
    // using the path.
    return std::system(command.c_str()) == 0 ? name : std::string();
}

// The extension of `target` selects the output format. The options stand between input and output
// so that they act on the image already read and on how it is written. Like Quadrants, it returns
// an empty string on failure.
std::string ConvertTo(const std::string& source, const std::string& target, const std::string& options)
{
    std::string name = Scratch().File(target);
    std::string command = "convert '" + source + "' " + options + " '" + name + "' 2>/dev/null";
    return std::system(command.c_str()) == 0 ? name : std::string();
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. A file that cannot be opened gives an empty vector, which callers catch by
    // checking the size.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using testsupport::Near;

void ExpectQuadrants(const gfx::Image& decoded, bool translucent, int tolerance)
{
    // Compressed and plain images both go through Decompress, so the same probes serve every
    // format. The probes lie inside the 4x4 quadrants, away from the colour borders. The quadrants
    // also coincide with DXT blocks, so at full size no block mixes two colours.
    gfx::Image image = gfx::DxtDecoder::Decompress(decoded);
    EXPECT_TRUE(Near(image.PixelArgb(1, 1), 0xFFFF0000u, tolerance)) << "top-left";
    EXPECT_TRUE(Near(image.PixelArgb(6, 1), 0xFF00FF00u, tolerance)) << "top-right";
    EXPECT_TRUE(Near(image.PixelArgb(1, 6), 0xFF0000FFu, tolerance)) << "bottom-left";
    EXPECT_TRUE(Near(image.PixelArgb(6, 6), translucent ? 0x80FFFFFFu : 0xFFFFFFFFu, tolerance)) << "bottom-right";
}

// One conversion and what reading it must give. `name` becomes both the file name and the test
// name, so it must be unique and hold only letters, digits or underscores. `fileFormat` is what is
// stored on disk and `imageFormat` what the reader returns; they differ for 24-bit files, which
// are widened to X8R8G8B8.
struct DdsCase {
    const char* name;
    const char* options;
    bool translucent;
    gfx::Format fileFormat;
    gfx::Format imageFormat;
    uint32_t mipLevels;
};

class ImageMagickDdsTest : public ::testing::TestWithParam<DdsCase> {};

TEST_P(ImageMagickDdsTest, ReadsFormatLevelsAndPixels)
{
    const DdsCase& c = GetParam();
    std::string source = Quadrants(c.translucent);
    ASSERT_FALSE(source.empty()) << "ImageMagick's convert is needed";
    std::string file = ConvertTo(source, std::string(c.name) + ".dds", c.options);
    ASSERT_FALSE(file.empty());

    gfx::Image image;
    gfx::ImageInfo info;
    std::string error;
    ASSERT_EQ(gfx::LoadImageFile(file, image, info, error), gfx::Result::Ok) << error;
    EXPECT_EQ(info.fileFormat, gfx::ImageFileFormat::Dds);
    EXPECT_EQ(info.format, c.fileFormat);
    EXPECT_EQ(image.format, c.imageFormat);
    EXPECT_EQ(info.width, 8u);
    EXPECT_EQ(info.height, 8u);
    EXPECT_EQ(info.mipLevels, c.mipLevels);
    ASSERT_EQ(image.levels.size(), c.mipLevels);
    // A full chain for 8x8 is 8, 4, 2, 1, so four levels must end at width 1; a single level is
    // still 8 wide.
    EXPECT_EQ(image.levels.back().width, c.mipLevels == 4 ? 1u : 8u);
    // DXT stores end points as 5:6:5 colours and is lossy, hence the slack of 8 per channel.
    // Uncompressed pixels must match exactly.
    ExpectQuadrants(image, c.translucent, gfx::IsCompressed(c.fileFormat) ? 8 : 0);
}

// ImageMagick writes 24-bit pixels for opaque uncompressed images and DXT1 for an opaque image asked to be DXT5.
INSTANTIATE_TEST_SUITE_P(
    Files, ImageMagickDdsTest,
    ::testing::Values(
        DdsCase{"rgbNoMips", "-define dds:compression=none -define dds:mipmaps=0", false, gfx::Format::R8G8B8,
                gfx::Format::X8R8G8B8, 1},
        DdsCase{"rgbMips", "-define dds:compression=none", false, gfx::Format::R8G8B8, gfx::Format::X8R8G8B8, 4},
        DdsCase{"argbNoMips", "-define dds:compression=none -define dds:mipmaps=0", true, gfx::Format::A8R8G8B8,
                gfx::Format::A8R8G8B8, 1},
        DdsCase{"argbMips", "-define dds:compression=none", true, gfx::Format::A8R8G8B8, gfx::Format::A8R8G8B8, 4},
        DdsCase{"dxt1NoMips", "-define dds:compression=dxt1 -define dds:mipmaps=0", false, gfx::Format::DXT1,
                gfx::Format::DXT1, 1},
        DdsCase{"dxt1Mips", "-define dds:compression=dxt1", false, gfx::Format::DXT1, gfx::Format::DXT1, 4},
        DdsCase{"dxt5NoMips", "-define dds:compression=dxt5 -define dds:mipmaps=0", true, gfx::Format::DXT5,
                gfx::Format::DXT5, 1},
        DdsCase{"dxt5Mips", "-define dds:compression=dxt5", true, gfx::Format::DXT5, gfx::Format::DXT5, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// `extension` drives the conversion and also names the test; `fileFormat` is what the loader must
// report for the result.
struct OtherCase {
    const char* extension;
    gfx::ImageFileFormat fileFormat;
    int tolerance;
};

class StbImageTest : public ::testing::TestWithParam<OtherCase> {};

TEST_P(StbImageTest, ReadsTopRowFirstInOurChannelOrder)
{
    std::string source = Quadrants(false);
    ASSERT_FALSE(source.empty());
    std::string file = ConvertTo(source, std::string("quadrants.") + GetParam().extension,
                                 "-quality 100 -orient TopLeft");  // ImageMagick labels its TGA rows otherwise
    ASSERT_FALSE(file.empty());
    gfx::Image image;
    gfx::ImageInfo info;
    std::string error;
    ASSERT_EQ(gfx::LoadImageFile(file, image, info, error), gfx::Result::Ok) << error;
    EXPECT_EQ(info.fileFormat, GetParam().fileFormat);
    EXPECT_EQ(info.width, 8u);
    EXPECT_EQ(info.mipLevels, 1u);
    ExpectQuadrants(image, false, GetParam().tolerance);
}

// PNG, TGA and BMP keep these colours exactly. JPEG loses some even at quality 100, and saturated
// colours meeting at hard edges suffer most, so it gets a wide tolerance.
INSTANTIATE_TEST_SUITE_P(Files, StbImageTest,
                         ::testing::Values(OtherCase{"png", gfx::ImageFileFormat::Png, 0},
                                           OtherCase{"tga", gfx::ImageFileFormat::Tga, 0},
                                           OtherCase{"bmp", gfx::ImageFileFormat::Bmp, 0},
                                           OtherCase{"jpg", gfx::ImageFileFormat::Jpg, 40}),
                         [](const auto& info) { return std::string(info.param.extension); });

TEST(ImageFileTest, GreyFilesBecomeLuminance)
{
    std::string file = Scratch().File("grey.png");
    ASSERT_EQ(std::system(("convert -size 2x2 xc:'gray(50%)' -type Grayscale '" + file + "'").c_str()), 0);
    gfx::Image image;
    gfx::ImageInfo info;
    std::string error;
    ASSERT_EQ(gfx::LoadImageFile(file, image, info, error), gfx::Result::Ok) << error;
    EXPECT_EQ(image.format, gfx::Format::L8);
    // Half of 255 is 127.5, so either 0x7F or 0x80 is acceptable. Reading an L8 pixel as ARGB
    // repeats the grey in red, green and blue and sets alpha to 255.
    EXPECT_TRUE(Near(image.PixelArgb(0, 0), 0xFF808080u, 1));
}

TEST(ImageFileTest, AMissingFileNamesItself)
{
    gfx::Image image;
    gfx::ImageInfo info;
    std::string error;
    EXPECT_EQ(gfx::LoadImageFile(Scratch().File("nothing.dds"), image, info, error), gfx::Result::NotFound);
    EXPECT_NE(error.find("nothing.dds"), std::string::npos);
}

// --- damaged DDS files --------------------------------------------------------------------------------------

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    // Writes the low byte first, as DDS fields are stored, whatever the byte order of the host.
    // For example 0x200 becomes 00 02 00 00. There is no bounds check: the caller guarantees four
    // bytes from `at`.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// `apply` is a plain function pointer, so the lambdas in the table cannot capture anything.
// `messagePart` ties each case to its own reason for refusal, since the result code is the same
// for them all.
struct Damage {
    const char* name;
    void (*apply)(std::vector<uint8_t>&);
    const char* messagePart;
};

class DamagedDdsTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedDdsTest, IsAClearErrorAndNoImage)
{
    std::string source = Quadrants(true);
    ASSERT_FALSE(source.empty());
    std::vector<uint8_t> bytes = ReadBytes(ConvertTo(source, "damage-base.dds", "-define dds:compression=dxt5"));
    // 4 bytes of magic and a 124-byte header make 128. The DXT5 levels take 64 + 16 + 16 + 16 =
    // 112, because 2x2 and 1x1 still fill a whole 16-byte block. The offsets patched below rely on
    // this size.
    ASSERT_EQ(bytes.size(), 240u);
    GetParam().apply(bytes);
    gfx::Image image;
    gfx::ImageInfo info;
    std::string error;
    // Decodes from memory; the file name passed here exists only to appear in the error text.
    EXPECT_EQ(gfx::DecodeImage(bytes.data(), bytes.size(), "broken.dds", image, info, error),
              gfx::Result::InvalidData);
    EXPECT_TRUE(image.levels.empty());
    EXPECT_NE(error.find("broken.dds"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().messagePart), std::string::npos) << error;
}

// Offsets count from the start of the file, magic included: 4 header size, 12 height, 16 width, 28
// mip count, 84 FourCC, 112 the second caps word with the cube map bit. A height of 64 needs 2 x
// 16 blocks, 512 bytes, for the top level alone, but only 112 follow the header. Nine mips exceed
// the four that 8x8 allows.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedDdsTest,
    ::testing::Values(
        Damage{"lastByteMissing", [](std::vector<uint8_t>& b) { b.pop_back(); }, "cut short"},
        Damage{"headerOnly", [](std::vector<uint8_t>& b) { b.resize(128); }, "cut short"},
        Damage{"headerCut", [](std::vector<uint8_t>& b) { b.resize(100); }, "header is cut short"},
        Damage{"magicOnly", [](std::vector<uint8_t>& b) { b.resize(4); }, "header is cut short"},
        Damage{"headerSizeField", [](std::vector<uint8_t>& b) { PutU32(b, 4, 120); }, "bad size"},
        Damage{"unknownFourCC", [](std::vector<uint8_t>& b) { std::memcpy(&b[84], "ATI2", 4); }, "not supported"},
        Damage{"dx10Header", [](std::vector<uint8_t>& b) { std::memcpy(&b[84], "DX10", 4); }, "not supported"},
        Damage{"zeroWidth", [](std::vector<uint8_t>& b) { PutU32(b, 16, 0); }, "not usable"},
        Damage{"hugeHeight", [](std::vector<uint8_t>& b) { PutU32(b, 12, 0x40000000u); }, "not usable"},
        Damage{"biggerThanTheData", [](std::vector<uint8_t>& b) { PutU32(b, 12, 64); }, "cut short"},
        Damage{"tooManyMips", [](std::vector<uint8_t>& b) { PutU32(b, 28, 9); }, "mip count"},
        Damage{"cubeMap", [](std::vector<uint8_t>& b) { PutU32(b, 112, 0x200); }, "cube"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DdsReaderTest, AnUncompressedFormatWithOddMasksIsRefused)
{
    std::string source = Quadrants(true);
    std::vector<uint8_t> bytes =
        ReadBytes(ConvertTo(source, "odd-masks.dds", "-define dds:compression=none -define dds:mipmaps=0"));
    // Stops here if the conversion failed, since the patch below writes bytes 92 to 95.
    ASSERT_GE(bytes.size(), 128u);
    PutU32(bytes, 92, 0x00FFF000u);  // a red mask across two bytes
    gfx::Image image;
    gfx::ImageInfo info;
    std::string error;
    EXPECT_EQ(gfx::DdsReader::Read(bytes.data(), bytes.size(), image, info, error), gfx::Result::InvalidData);
}

TEST(DxtDecoderTest, EqualEndPointsInDxt1GiveThreeColoursAndTransparentBlack)
{
    // c0 == c1 (ImageMagick writes such blocks): index 3 is transparent black, index 2 the midpoint.
    const uint8_t block[8] = {0x00, 0xF8, 0x00, 0xF8, 0xE4, 0, 0, 0};  // indices 0,1,2,3 in the first row
    // Sixteen decoded pixels of four bytes each, ordered blue, green, red, alpha, so pixel n has
    // its red at 4n + 2 and its alpha at 4n + 3.
    uint8_t pixels[64];
    // Both end points read as 0xF800, pure red in 5:6:5. The byte 0xE4 is 11 10 01 00 in binary,
    // and indices are taken from the low bits up, which gives 0, 1, 2, 3.
    gfx::DxtDecoder::DecodeBlock(gfx::Format::DXT1, block, pixels);
    EXPECT_EQ(pixels[2], 255);  // red of index 0
    EXPECT_EQ(pixels[3], 255);
    EXPECT_EQ(pixels[10], 255);  // index 2: the midpoint of two reds is red
    EXPECT_EQ(pixels[15], 0);    // index 3: transparent
    EXPECT_EQ(pixels[14], 0);
}

}  // namespace
