// The WAV reader against hand-built files: chunk layouts it must accept and broken headers it must refuse.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "core/Audio/WavFile.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Writes the lowest byte first, as RIFF stores its numbers: 22050 is 0x5622 and becomes 22 56 00
// 00.
void Put32(Bytes& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void Put16(Bytes& out, std::uint16_t v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

// One RIFF chunk to be written. The declared size is kept apart from the body so that a case can
// make the header lie about its length.
struct Chunk {
    std::string id;
    Bytes body;
    // Sixty-four bits wide so that a declared 0xFFFFFFFF stays distinct from the -1 that means no
    // override.
    std::int64_t declaredSize = -1;  // -1: the body's real size
};

// Builds the body of a fmt chunk; the fields written come to 16 bytes, and size then trims or
// extends them.
Bytes FormatBody(std::uint16_t tag, std::uint16_t channels, std::uint16_t bits, std::size_t size = 16)
{
    Bytes b;
    Put16(b, tag);
    Put16(b, channels);
    Put32(b, 22050);
    Put32(b, 0);  // average bytes per second and block alignment are derived, not trusted
    Put16(b, 0);
    Put16(b, bits);
    // A larger size appends 0xAB filler as the extension. A smaller one cuts from the end: 12
    // leaves tag, channels, sample rate and byte rate, and drops the block alignment and the bits
    // per sample.
    b.resize(size, 0xAB);
    return b;
}

// A rising ramp of 400 samples, 800 bytes in all. The largest value is 399 * 77 = 30723, which
// fits a signed 16-bit sample, and no value repeats, so data read from a wrong offset cannot
// match.
Bytes SamplePcm()
{
    Bytes pcm;
    for (int i = 0; i < 400; ++i)
        Put16(pcm, static_cast<std::uint16_t>(i * 77));
    return pcm;
}

Bytes BuildRiff(const std::vector<Chunk>& chunks)
{
    Bytes out = {'R', 'I', 'F', 'F'};
    // The overall RIFF size is left at 0 in every file, including those that must open, so the
    // reader has to find its way by the chunks and the real length of the file.
    Put32(out, 0);
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    for (const Chunk& c : chunks) {
        out.insert(out.end(), c.id.begin(), c.id.end());
        Put32(out, static_cast<std::uint32_t>(c.declaredSize >= 0 ? c.declaredSize : c.body.size()));
        out.insert(out.end(), c.body.begin(), c.body.end());
        // RIFF chunks start at even offsets, so an odd body is followed by one byte that its size
        // does not count: a LIST of 7 takes 8. Chunks with an overriding size get no padding.
        if (c.body.size() % 2 == 1 && c.declaredSize < 0)
            out.push_back(0);
    }
    return out;
}

Chunk Fmt(std::size_t size = 16) { return {"fmt ", FormatBody(1, 1, 16, size)}; }
Chunk Data() { return {"data", SamplePcm()}; }
Chunk List(std::size_t size) { return {"LIST", Bytes(size, 'x')}; }

struct WavCase {
    const char* name;
    Bytes file;
    bool opens;
};

std::vector<WavCase> Cases()
{
    Bytes truncatedData = BuildRiff({Fmt(), Data()});
    // The data chunk still declares 800 bytes but only 700 remain.
    truncatedData.resize(truncatedData.size() - 100);
    Bytes headerOnly = BuildRiff({});
    // Eight bytes keep the RIFF tag and the size and lose the WAVE tag.
    headerOnly.resize(8);
    // The false sizes probe different limits: 900 is just past the 800 bytes present, 0xFFFFFFFF
    // would be -1 in a signed 32-bit integer, and 0x7FFFFFF0 is still positive there but could
    // overflow when added to an offset. The LIST case shows that a skipped chunk's size is checked
    // as well.
    return {
        {"plain", BuildRiff({Fmt(), Data()}), true},
        {"list_before_and_after_fmt", BuildRiff({List(26), Fmt(), List(10), Data()}), true},
        {"fmt_of_18_bytes", BuildRiff({Fmt(18), Data()}), true},
        {"fmt_of_40_bytes", BuildRiff({Fmt(40), Data()}), true},
        {"odd_chunk_with_pad_byte", BuildRiff({Fmt(), List(7), Data()}), true},
        {"extensible_pcm", BuildRiff({{"fmt ", FormatBody(0xFFFE, 1, 16, 40)}, Data()}), true},
        {"ends_before_data", BuildRiff({Fmt(), List(4)}), false},
        {"ends_before_fmt", BuildRiff({List(12)}), false},
        {"cut_inside_riff_header", headerOnly, false},
        {"empty_file", Bytes(), false},
        {"data_chunk_cut_short", truncatedData, false},
        {"data_size_beyond_file", BuildRiff({Fmt(), {"data", SamplePcm(), 900}}), false},
        {"data_size_huge", BuildRiff({Fmt(), {"data", SamplePcm(), 0xFFFFFFFFll}}), false},
        {"other_chunk_size_beyond_file", BuildRiff({Fmt(), {"LIST", Bytes(4, 'x'), 0x7FFFFFF0ll}, Data()}), false},
        {"fmt_shorter_than_16", BuildRiff({{"fmt ", FormatBody(1, 1, 16, 12)}, Data()}), false},
        {"float_samples", BuildRiff({{"fmt ", FormatBody(3, 1, 32)}, Data()}), false},
        {"24_bit_samples", BuildRiff({{"fmt ", FormatBody(1, 1, 24)}, Data()}), false},
        {"no_channels", BuildRiff({{"fmt ", FormatBody(1, 0, 16)}, Data()}), false},
        {"six_channels", BuildRiff({{"fmt ", FormatBody(1, 6, 16)}, Data()}), false},
    };
}

class WavLayouts : public ::testing::TestWithParam<WavCase> {};

// Runs each layout through both modes, which must agree on whether the file opens. The sound data
// is compared only for accepted files; a refused one must leave an error text, no format and reads
// of 0.
TEST_P(WavLayouts, OpensOrRefusesAlikeInBothModes)
{
    const WavCase& c = GetParam();
    const std::string path = audiotest::ScratchDir(std::string("wav_") + c.name) + "/case.wav";
    audiotest::WriteBytes(path, c.file);

    tessel::WavFile whole, stream;
    ASSERT_EQ(whole.Open(path, tessel::SoundFile::kWholeFile), c.opens) << whole.GetError();
    ASSERT_EQ(stream.Open(path, tessel::SoundFile::kStream), c.opens) << stream.GetError();
    if (!c.opens) {
        EXPECT_EQ(whole.GetFormat(), nullptr);
        EXPECT_FALSE(whole.GetError().empty());
        EXPECT_EQ(stream.Read(64), 0);
        return;
    }
    const Bytes pcm = SamplePcm();
    EXPECT_EQ(whole.GetData(), pcm);
    EXPECT_EQ(whole.GetSize(), static_cast<int>(pcm.size()));
    ASSERT_NE(whole.GetFormat(), nullptr);
    // The fmt chunk holds 0 for both block alignment and byte rate, so these values can only be
    // computed: one channel of two bytes is 2, and 22050 * 2 is 44100. The extra size must be 18
    // whatever fmt length the case wrote.
    EXPECT_EQ(whole.GetFormat()->blockAlignment, 2);
    EXPECT_EQ(whole.GetFormat()->averageBytesPerSecond, 44100u);
    EXPECT_EQ(whole.GetFormat()->extraSize, 18);
    EXPECT_EQ(stream.Read(static_cast<int>(pcm.size())), static_cast<int>(pcm.size()));
    EXPECT_EQ(stream.GetData(), pcm);
}

INSTANTIATE_TEST_SUITE_P(Table, WavLayouts, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<WavCase>& info) { return std::string(info.param.name); });

class WavStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = audiotest::ScratchDir("wav_stream") + "/stream.wav";
        audiotest::WriteBytes(path, BuildRiff({Fmt(), Data()}));
    }
    std::string path;
    const Bytes pcm = SamplePcm();  // 800 bytes
};

// Of the 800 bytes, the first read takes 500 and leaves 300. The second returns 300, yet its
// buffer keeps the 500 bytes asked for, with the last 200 set to zero, so a caller that plays the
// whole buffer hears silence after the end.
TEST_F(WavStream, ReadPastTheEndPadsWithSilenceAndRewindStartsOver)
{
    tessel::WavFile file;
    ASSERT_TRUE(file.Open(path, tessel::SoundFile::kStream));
    EXPECT_EQ(file.Read(500), 500);
    EXPECT_FALSE(file.IsDone());
    EXPECT_EQ(file.Read(500), 300);
    EXPECT_TRUE(file.IsDone());
    ASSERT_EQ(file.GetData().size(), 500u);
    EXPECT_TRUE(std::equal(pcm.begin() + 500, pcm.end(), file.GetData().begin()));
    EXPECT_TRUE(std::all_of(file.GetData().begin() + 300, file.GetData().end(), [](unsigned char b) { return b == 0; }));

    file.Rewind();
    EXPECT_FALSE(file.IsDone());
    EXPECT_EQ(file.Read(100), 100);
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.begin() + 100, file.GetData().begin()));
}

// In whole-file mode the data is already complete, so Read returns 0 and must not overwrite the
// buffer, and Rewind must leave it alone. IsDone stays false, since there is no stream to finish.
TEST_F(WavStream, ReadAndRewindChangeNothingInWholeFileMode)
{
    tessel::WavFile file;
    ASSERT_TRUE(file.Open(path, tessel::SoundFile::kWholeFile));
    EXPECT_EQ(file.Read(100), 0);
    file.Rewind();
    EXPECT_EQ(file.GetData(), pcm);
    EXPECT_FALSE(file.IsDone());
}

// After Close the reader must behave as one that was never opened, although the stream had not
// been read to its end.
TEST_F(WavStream, CloseDropsTheFormat)
{
    tessel::WavFile file;
    ASSERT_TRUE(file.Open(path, tessel::SoundFile::kStream));
    file.Close();
    EXPECT_EQ(file.GetFormat(), nullptr);
    EXPECT_EQ(file.Read(100), 0);
}

TEST(WavFile, MissingFileIsRefused)
{
    tessel::WavFile file;
    EXPECT_FALSE(file.Open(audiotest::ScratchDir("wav_missing") + "/nothing.wav", tessel::SoundFile::kWholeFile));
    EXPECT_EQ(file.GetFormat(), nullptr);
}

}  // namespace
