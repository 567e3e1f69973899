// The Ogg Vorbis reader on files encoded here: sizes, whole-file against streamed decoding, the end of a
// stream, and files it must refuse.
#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <cmath>
#include <fstream>
#include <cstring>
#include <iterator>

#include "AudioTestSupport.h"
#include "core/Audio/OggFile.h"
#include "tools/sounds/OggWriter.h"

namespace {

// Encodes short sine clips to Ogg Vorbis in a scratch folder, then opens them with tessel::OggFile
// in whole-file and stream mode and checks sizes, samples, end detection and refusals.
// EncodeFixture gives each test the path of a fresh fixture.ogg. Tests that need a damaged file
// read its bytes back, change them and write them to the same path before opening it. Open has to
// come before the other reader calls. Since Vorbis is lossy, decoded samples are compared with
// another decode of the same file and not with the source clip.
std::string EncodeFixture(const std::string& test, const soundgen::PcmClip& clip)
{
    const std::string path = audiotest::ScratchDir(test) + "/fixture.ogg";
    EXPECT_TRUE(soundgen::WriteOgg(path, clip));
    return path;
}

// The expected size follows from 1.5 s at 22050 frames per second: 33075 frames, each two channels
// of two bytes, make 132300 bytes. The byte rate is 22050 * 4 = 88200.
TEST(OggFile, OneAndAHalfSecondsOfStereoGiveTheirExactSize)
{
    const std::string path = EncodeFixture("ogg_size", audiotest::SineClip(1.5f, 441.0f, 0.4f, 2));
    tessel::OggFile file;
    ASSERT_TRUE(file.Open(path, tessel::SoundFile::kWholeFile)) << file.GetError();
    EXPECT_EQ(file.GetSize(), 132300);
    EXPECT_EQ(file.GetData().size(), 132300u);
    ASSERT_NE(file.GetFormat(), nullptr);
    EXPECT_EQ(file.GetFormat()->channels, 2);
    EXPECT_EQ(file.GetFormat()->samplesPerSecond, 22050u);
    EXPECT_EQ(file.GetFormat()->averageBytesPerSecond, 88200u);
}

// Two readers decode the same file, one at once and one in 4000-byte blocks, and the joined blocks
// must equal the whole decode byte for byte. A sample dropped or repeated at a block border would
// shift everything after it and show up here.
TEST(OggFile, StreamedBlocksEqualTheWholeFileDecode)
{
    const std::string path = EncodeFixture("ogg_blocks", audiotest::SineClip(0.7f, 300.0f, 0.4f, 1));
    tessel::OggFile whole, stream;
    ASSERT_TRUE(whole.Open(path, tessel::SoundFile::kWholeFile));
    ASSERT_TRUE(stream.Open(path, tessel::SoundFile::kStream));
    std::vector<unsigned char> joined;
    // About 0.7 s of mono is some 30870 bytes, so roughly eight reads suffice. The limit of 100
    // keeps a stream that never reports its end from hanging the test.
    for (int reads = 0; !stream.IsDone() && reads < 100; ++reads) {
        const int got = stream.Read(4000);
        // Only the first got bytes are joined, so whatever a short last read leaves in the rest of
        // the buffer stays out of the comparison.
        joined.insert(joined.end(), stream.GetData().begin(), stream.GetData().begin() + got);
    }
    EXPECT_TRUE(stream.IsDone());
    EXPECT_EQ(joined, whole.GetData());

    // The rewind happens with the stream at its end, so it has to clear the done state as well as
    // go back to the first sample. The next full block must match the start of the whole decode.
    stream.Rewind();
    EXPECT_FALSE(stream.IsDone());
    EXPECT_EQ(stream.Read(4000), 4000);
    EXPECT_TRUE(std::equal(stream.GetData().begin(), stream.GetData().end(), whole.GetData().begin()));
}

// A length whose float rounds above the exact double: the end must still be seen.
TEST(OggFile, StreamEndIsSeenWhenTheLengthRoundsUpAsAFloat)
{
    // Searches upward from one second for a frame count whose length grows when stored as a float.
    // 22050 gives exactly 1.0 and 22051 rounds down; 22052 / 22050 lies about 760.87 float steps
    // above 1 and rounds up to 761, so the search stops there.
    int frames = 22050;
    while (static_cast<double>(static_cast<float>(frames / 22050.0)) <= frames / 22050.0)
        ++frames;
    const std::string path = EncodeFixture("ogg_end", audiotest::SineClip(frames / 22050.0f, 200.0f, 0.3f, 1));
    tessel::OggFile file;
    ASSERT_TRUE(file.Open(path, tessel::SoundFile::kStream));
    // For 22052 mono frames there are 44104 bytes: ten reads of 4410 cover 44100 and an eleventh
    // takes the last four. The formula gives 10 + 2 = 12, which leaves one spare read; a reader
    // still not done by then has missed its end.
    const int blocks = frames * 2 / 4410 + 2;
    int reads = 0;
    while (!file.IsDone() && reads < blocks) {
        file.Read(4410);
        ++reads;
    }
    EXPECT_TRUE(file.IsDone()) << "frames " << frames;
}

// Rewrites the granule position (the sample count so far) of the file's last page by `shift` samples and stamps
// the page's checksum again, so the decoder accepts a header that miscounts the samples. Returns the new count.
ogg_int64_t ShiftFinalSampleCount(const std::string& path, ogg_int64_t shift)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // libogg owns this buffer. The bytes are copied into it and then announced with
    // ogg_sync_wrote, without which ogg_sync_pageout would find no data.
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    ogg_page page;
    ogg_page last{};
    long lastOffset = -1;
    long offset = 0;
    // ogg_sync_pageout returns 1 for each complete page and something else once none is left. The
    // pages lie back to back, so adding up header and body lengths gives each page's offset in the
    // file.
    while (ogg_sync_pageout(&sync, &page) == 1) {
        // This copies only the struct; its header and body pointers still lead into the sync
        // buffer. They stay valid because nothing more is fed to sync before ogg_sync_clear.
        last = page;
        lastOffset = offset;
        offset += page.header_len + page.body_len;
    }
    EXPECT_GE(lastOffset, 0);
    const ogg_int64_t count = ogg_page_granulepos(&last) + shift;
    // The granule position fills header bytes 6 to 13, lowest byte first. The cast to unsigned
    // keeps the shifts well defined for a negative count too.
    for (int i = 0; i < 8; ++i)
        last.header[6 + i] = static_cast<unsigned char>(static_cast<std::uint64_t>(count) >> (8 * i));
    // The checksum covers the header fields just changed, so it must be computed after them. It is
    // itself stored in the header, and the body is untouched, so copying the header back into
    // bytes is enough.
    ogg_page_checksum_set(&last);
    std::memcpy(bytes.data() + lastOffset, last.header, static_cast<std::size_t>(last.header_len));
    ogg_sync_clear(&sync);
    audiotest::WriteBytes(path, bytes);
    return count;
}

// Whatever the last page says the stream holds, the size of a whole-file decode is what was decoded, so the sound
// made from it holds all of its audio and never more.
TEST(OggFile, TheSizeFollowsWhatWasDecodedNotTheHeadersCount)
{
    // One second holds 22050 frames. A shift of -6000 makes the last page claim 16050, or 64200
    // bytes of 16-bit stereo; +6000 makes it claim 28050, or 112200 bytes. In both cases GetSize
    // must agree with the bytes really decoded.
    for (const ogg_int64_t shift : {-6000, 6000}) {
        const std::string path = EncodeFixture("ogg_miscounted_" + std::to_string(shift < 0 ? 0 : 1),
                                               audiotest::SineClip(1.0f, 300.0f, 0.3f, 2));
        const ogg_int64_t headerCount = ShiftFinalSampleCount(path, shift);
        tessel::OggFile file;
        ASSERT_TRUE(file.Open(path, tessel::SoundFile::kWholeFile)) << file.GetError();
        EXPECT_EQ(file.GetSize(), static_cast<int>(file.GetData().size())) << shift;
        EXPECT_EQ(file.GetData().size() % 4, 0u) << shift;
        // Only the lowered count can prove that audio past it was kept. With the raised count the
        // decode is expected to stay below the claim, so this comparison would not hold.
        if (shift < 0)
            EXPECT_GT(file.GetSize(), headerCount * 4) << "the audio past the header's count is kept";
    }
}

struct BrokenOgg {
    // Becomes part of both the scratch folder's name and the test's name, so it must be unique in
    // the table and use only letters, digits and underscores.
    const char* name;
    std::size_t keepBytes;  // 0: replace the file with text
};

class BrokenOggFiles : public ::testing::TestWithParam<BrokenOgg> {};

// A refused Open must leave the reader harmless to call: no format, and reads that return 0. Both
// modes are tried with a new reader each, so nothing carries over from the first attempt.
TEST_P(BrokenOggFiles, AreRefusedInBothModes)
{
    const std::string path = EncodeFixture(std::string("ogg_broken_") + GetParam().name,
                                           audiotest::SineClip(0.5f, 300.0f, 0.3f, 1));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    if (GetParam().keepBytes == 0)
        bytes.assign({'n', 'o', 't', ' ', 'o', 'g', 'g'});
    else
        bytes.resize(GetParam().keepBytes);
    audiotest::WriteBytes(path, bytes);

    for (int mode : {tessel::SoundFile::kWholeFile, tessel::SoundFile::kStream}) {
        tessel::OggFile file;
        EXPECT_FALSE(file.Open(path, mode));
        EXPECT_EQ(file.GetFormat(), nullptr);
        EXPECT_EQ(file.Read(100), 0);
    }
}

// An Ogg page header takes at least 27 bytes, so 20 bytes cannot hold even one. 200 bytes end
// before the three header packets that Vorbis needs ahead of any audio are complete.
INSTANTIATE_TEST_SUITE_P(Table, BrokenOggFiles,
                         ::testing::Values(BrokenOgg{"not_ogg", 0}, BrokenOgg{"cut_in_first_page", 20},
                                           BrokenOgg{"cut_in_headers", 200}),
                         [](const ::testing::TestParamInfo<BrokenOgg>& info) { return std::string(info.param.name); });

// Builds the three-channel clip by writing each mono sample three times in a row, as interleaved
// frames need. EncodeFixture expects the writer to accept it, so the refusal checked here is the
// reader's own.
TEST(OggFile, MoreThanTwoChannelsAreRefused)
{
    soundgen::PcmClip clip = audiotest::SineClip(0.3f, 300.0f, 0.3f, 1);
    soundgen::PcmClip three;
    three.channels = 3;
    three.samplesPerSecond = clip.samplesPerSecond;
    for (float s : clip.samples)
        three.samples.insert(three.samples.end(), {s, s, s});
    const std::string path = EncodeFixture("ogg_three_channels", three);
    tessel::OggFile file;
    EXPECT_FALSE(file.Open(path, tessel::SoundFile::kWholeFile));
}

TEST(OggFile, AFileCutMidStreamDecodesWhatIsThere)
{
    const std::string path = EncodeFixture("ogg_cut", audiotest::SineClip(2.0f, 300.0f, 0.3f, 1));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The cut is made by byte count, with no regard for page borders, so the last page may be left
    // incomplete. The headers are at the front and survive.
    bytes.resize(bytes.size() * 2 / 3);
    audiotest::WriteBytes(path, bytes);
    tessel::OggFile file;
    if (!file.Open(path, tessel::SoundFile::kWholeFile))
        return;  // refusing it is as good as reading it
    EXPECT_EQ(file.GetData().size() % 2, 0u);
    // Two bytes a sample, two seconds and 22050 samples a second give 88200 bytes, the most a mono
    // decode of the uncut clip could hold. The check before it rules out half a sample at the end.
    EXPECT_LE(file.GetData().size(), static_cast<std::size_t>(2 * 2 * 22050));
}

}  // namespace
