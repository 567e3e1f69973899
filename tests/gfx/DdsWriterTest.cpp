/*
 * Writes images as DDS files in memory and reads them back, to show that writer and reader agree
 * and that the reader copes with damaged data. Pattern builds the images for the round trips, the
 * refusals and the damage test. Reread sends the drawn cursor and control sheet through the same
 * path, so their key pixels are checked as a loader would see them. The last test alters a good
 * file at random and accepts either a refusal with a message or an image whose levels have
 * consistent sizes.
 */
#include "ControlSheet.h"
#include "CursorArt.h"
#include "platform/gfx/DdsReader.h"
#include "platform/gfx/DdsWriter.h"
#include "platform/gfx/ImageFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace gfx = platform::gfx;

// Builds a mip chain in which each side is halved and stops at 1: 16x8 with five levels gives
// 16x8, 8x4, 4x2, 2x1 and 1x1. Byte b of level i holds b * 7 + i * 31 modulo 256, so a shifted row
// or a swapped level does not go unnoticed.
gfx::Image Pattern(gfx::Format format, uint32_t width, uint32_t height, uint32_t levels)
{
    gfx::Image image;
    image.format = format;
    for (uint32_t i = 0; i < levels; ++i) {
        gfx::ImageLevel level{width, height, std::vector<uint8_t>(gfx::LevelSize(format, width, height))};
        for (size_t b = 0; b < level.data.size(); ++b)
            level.data[b] = static_cast<uint8_t>(b * 7 + i * 31);
        image.levels.push_back(level);
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
    }
    return image;
}

class DdsRoundTripTest : public ::testing::TestWithParam<gfx::Format> {};

TEST_P(DdsRoundTripTest, WhatIsWrittenReadsBackUnchanged)
{
    // A single level first, then the chain 8x4, 4x2, 2x1, which also tests where each level begins
    // in the file.
    for (uint32_t levels : {1u, 3u}) {
        gfx::Image written = Pattern(GetParam(), 8, 4, levels);
        std::vector<uint8_t> bytes;
        ASSERT_EQ(gfx::DdsWriter::Encode(written, bytes), gfx::Result::Ok);
        gfx::Image read;
        gfx::ImageInfo info;
        std::string error;
        ASSERT_EQ(gfx::DdsReader::Read(bytes.data(), bytes.size(), read, info, error), gfx::Result::Ok) << error;
        EXPECT_EQ(info.format, GetParam());
        EXPECT_EQ(info.mipLevels, levels);
        ASSERT_EQ(read.levels.size(), levels);
        for (uint32_t i = 0; i < levels; ++i) {
            std::vector<uint8_t> expected = written.levels[i].data;
            // In this format, byte 3 of each four-byte pixel carries no data, so whatever the
            // pattern put there cannot be expected back.
            if (GetParam() == gfx::Format::X8R8G8B8)
                for (size_t b = 3; b < expected.size(); b += 4)
                    expected[b] = 0xFF;  // the unused byte reads as opaque
            EXPECT_EQ(read.levels[i].data, expected) << "level " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, DdsRoundTripTest,
                         ::testing::Values(gfx::Format::A8R8G8B8, gfx::Format::X8R8G8B8, gfx::Format::L8,
                                           gfx::Format::A8),
                         [](const auto& info) { return std::string(gfx::FormatName(info.param)); });

TEST(DdsWriterTest, RefusesWhatItCannotWrite)
{
    std::vector<uint8_t> bytes;
    // Three kinds of bad input: a block-compressed format, a level of 15 bytes where 4x4 L8 needs
    // 16, and an image with no levels at all.
    EXPECT_EQ(gfx::DdsWriter::Encode(Pattern(gfx::Format::DXT1, 4, 4, 1), bytes), gfx::Result::InvalidCall);
    gfx::Image shortLevel = Pattern(gfx::Format::L8, 4, 4, 1);
    shortLevel.levels[0].data.pop_back();
    EXPECT_EQ(gfx::DdsWriter::Encode(shortLevel, bytes), gfx::Result::InvalidCall);
    EXPECT_EQ(gfx::DdsWriter::Encode(gfx::Image{}, bytes), gfx::Result::InvalidCall);
}

// Encodes a canvas and decodes it through DecodeImage, which is also given a file name. The checks
// are EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
gfx::Image Reread(const texgen::Canvas& canvas)
{
    std::vector<uint8_t> bytes;
    EXPECT_EQ(gfx::DdsWriter::Encode(canvas.ToImage(), bytes), gfx::Result::Ok);
    gfx::Image image;
    gfx::ImageInfo info;
    std::string error;
    EXPECT_EQ(gfx::DecodeImage(bytes.data(), bytes.size(), "generated.dds", image, info, error), gfx::Result::Ok);
    return image;
}

TEST(GeneratedTexturesTest, TheCursorPointsFromItsTopLeftPixel)
{
    gfx::Image cursor = Reread(texgen::DrawCursor());
    EXPECT_EQ(cursor.Width(), 32u);
    // Shifting right by 24 leaves the alpha byte, so this asks only for an opaque pixel, of
    // whatever colour.
    EXPECT_EQ(cursor.PixelArgb(0, 0) >> 24, 0xFFu) << "the hot spot is drawn";
    EXPECT_EQ(cursor.PixelArgb(3, 10), 0xFFFFFFFFu) << "white inside";
    EXPECT_EQ(cursor.PixelArgb(30, 2) >> 24, 0u) << "transparent around";
    EXPECT_EQ(cursor.PixelArgb(31, 31) >> 24, 0u);
}

TEST(GeneratedTexturesTest, TheControlSheetHasAWhiteTexelWhereTheConsoleSamples)
{
    gfx::Image sheet = Reread(texgen::DrawControlSheet());
    EXPECT_EQ(sheet.Width(), 256u);
    EXPECT_EQ(sheet.Height(), 256u);
    // This texel must be fully opaque white. The panel value below is black with alpha 0xC0, or
    // 192 of 255, so it stays partly see-through.
    EXPECT_EQ(sheet.PixelArgb(25, 25), 0xFFFFFFFFu);
    EXPECT_EQ(sheet.PixelArgb(30, 90), 0xC0000000u) << "dark panel";
    EXPECT_EQ(sheet.PixelArgb(100, 16) >> 24, 0xFFu) << "button";
}

}  // namespace

namespace {

// Damaged headers and cut files, many of them: every outcome is either a clean refusal or an image whose levels
// hold exactly the bytes their sizes need (run under the sanitizers, a read past the data would show).
TEST(DdsReaderRobustnessTest, RandomDamageIsRefusedOrReadWithinTheData)
{
    std::vector<uint8_t> pristine;
    ASSERT_EQ(gfx::DdsWriter::Encode(Pattern(gfx::Format::A8R8G8B8, 16, 8, 5), pristine), gfx::Result::Ok);
    uint32_t seed = 12345;
    // With a fixed seed every run damages the same bytes, so a failing round can be repeated. The
    // low 8 bits are dropped because in this kind of generator they repeat after short cycles.
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    const uint32_t fourCCs[] = {0x31545844u, 0x33545844u, 0x35545844u, 0};  // DXT1, DXT3, DXT5, none
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = pristine;
        int edits = 1 + next() % 4;
        for (int e = 0; e < edits; ++e) {
            // Gives 4 to 127: the four magic bytes stay whole, so the file is still taken for a
            // DDS, and the rest of the 128-byte header is open to damage.
            size_t at = 4 + next() % 124;
            bytes[at] = static_cast<uint8_t>(next());
        }
        // About one round in three writes a code into the pixel format and sets the flag that
        // makes it count, which steers the reader to its compressed formats. Random edits alone
        // would rarely do so.
        if (next() % 3 == 0) {
            uint32_t code = fourCCs[next() % 4];
            std::memcpy(&bytes[84], &code, 4);
            bytes[80] |= 0x4;
        }
        // Half of the rounds cut the file to anything from 0 bytes to one less than its full
        // length. This has to come after the edits, which write at positions up to 127.
        if (next() % 2 == 0)
            bytes.resize(next() % bytes.size());
        gfx::Image image;
        gfx::ImageInfo info;
        std::string error;
        gfx::Result r = gfx::DecodeImage(bytes.data(), bytes.size(), "fuzzed.dds", image, info, error);
        if (r != gfx::Result::Ok) {
            // A refusal must leave no half-read levels behind and must give a reason.
            EXPECT_TRUE(image.levels.empty());
            EXPECT_FALSE(error.empty());
            continue;
        }
        // The expected size comes from the format and dimensions that were read, not from the
        // pattern, because damage can turn the header into another valid one.
        for (const gfx::ImageLevel& level : image.levels)
            ASSERT_EQ(level.data.size(), gfx::LevelSize(image.format, level.width, level.height));
    }
}

}  // namespace
