/*
 * Parses a WAVE file chunk by chunk and delivers its samples. Open reads the header, the format
 * chunk and the data chunk in that order, each step going on from where the last left the stream,
 * so a format chunk placed after the data is not found. Whole-file mode copies the samples into
 * memory and closes the stream. Stream mode keeps it open, and Read and Rewind then move inside
 * the data chunk, with chunkSize as its length and bytesRead as the progress.
 */
#include "core/Audio/WavFile.h"

#include <algorithm>
#include <cstring>

#include "platform/fs.h"

namespace tessel {

namespace {

// Put together byte by byte, so the host's byte order does not matter: 0x44 0xAC gives 0xAC44,
// which is 44100.
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t Le32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

constexpr std::uint32_t kMaxSampleRate = 384000;

}  // namespace

WavFile::~WavFile() = default;

bool WavFile::Open(const std::string& fileName, int openMode)
{
    // A reader may be opened again, so the samples, format and stream of the previous file go
    // first.
    Close();
    name = fileName;
    mode = openMode;
    done = false;
    bytesRead = 0;
    stream.clear();
    stream.open(platform::ResolvePath(fileName), std::ios::binary);
    if (!stream.is_open())
        return Fail("cannot open the file");
    format = std::make_unique<WaveFormat>();
    stream.seekg(0, std::ios::end);
    // The real length, against which BytesLeft measures what the chunks claim.
    fileSize = static_cast<std::uint64_t>(stream.tellg());
    stream.seekg(0, std::ios::beg);

    const bool ok = ReadRiffHeader() && ReadFormatChunk() && ReadDataChunk();
    if (!ok || mode != kStream)
        stream.close();
    // Without a format GetFormat returns null, which is how Sound and SoundStream see that there
    // is nothing to play.
    if (!ok)
        format.reset();
    return ok;
}

bool WavFile::ReadRiffHeader()
{
    // The "RIFF" and "WAVE" tags are not looked at: only the chunks decide.
    unsigned char header[12];
    if (!stream.read(reinterpret_cast<char*>(header), 12))
        return Fail("the file is too short for a RIFF header");
    return true;
}

bool WavFile::ReadFormatChunk()
{
    if (!FindChunk("fmt "))
        return Fail("the file ends before its \"fmt \" chunk");
    if (chunkSize < 16)
        return Fail("the \"fmt \" chunk is shorter than 16 bytes");
    unsigned char body[16];
    if (!stream.read(reinterpret_cast<char*>(body), 16))
        return Fail("the file ends inside its \"fmt \" chunk");
    // Skips what follows the 16 bytes read, plus the pad byte after an odd size: a size of 18
    // skips 2 bytes, and 17 skips 1 + 1.
    if (!SkipBytes(chunkSize - 16 + (chunkSize & 1)))
        return Fail("the \"fmt \" chunk runs past the end of the file");

    format->formatTag = Le16(body);
    format->channels = Le16(body + 2);
    format->samplesPerSecond = Le32(body + 4);
    format->bitsPerSample = Le16(body + 14);
    format->extraSize = 18;
    if (format->formatTag != kWaveFormatPcm && format->formatTag != kWaveFormatExtensible)
        return Fail("not integer PCM (format tag " + std::to_string(format->formatTag) + ")");
    if (!format->ToPcm().IsPlayable() || format->samplesPerSecond > kMaxSampleRate)
        return Fail("unsupported layout: " + std::to_string(format->channels) + " channels, " +
                    std::to_string(format->bitsPerSample) + " bits, " +
                    std::to_string(format->samplesPerSecond) + " Hz");
    // The stream buffer is sized from these, so they are derived, not trusted.
    format->blockAlignment = static_cast<std::uint16_t>(format->ToPcm().BytesPerFrame());
    format->averageBytesPerSecond = static_cast<std::uint32_t>(format->ToPcm().BytesPerSecond());
    return true;
}

bool WavFile::ReadDataChunk()
{
    if (!FindChunk("data"))
        return Fail("the file ends before its \"data\" chunk");
    // Tested before the resize below, so a false size cannot cause a huge allocation.
    if (chunkSize > BytesLeft())
        return Fail("the \"data\" chunk claims " + std::to_string(chunkSize) + " bytes but the file holds " +
                    std::to_string(BytesLeft()));
    // The limit also keeps the size within an int, as dataSize and bytesRead need.
    if (chunkSize > static_cast<std::uint32_t>(kMaxSoundDataBytes))
        return Fail("the \"data\" chunk is too large");
    // Drops an incomplete last frame: 1003 bytes with 4-byte frames become 1000.
    const std::uint32_t wholeFrames = chunkSize - chunkSize % format->blockAlignment;
    dataStart = stream.tellg();
    if (mode == kStream) {
        chunkSize = wholeFrames;
        bytesRead = 0;
        return true;
    }
    data.resize(wholeFrames);
    if (!stream.read(reinterpret_cast<char*>(data.data()), wholeFrames))
        return Fail("the file ends inside its \"data\" chunk");
    dataSize = static_cast<int>(wholeFrames);
    return true;
}

// Searches forward only. On success the stream stands at the first byte of the chunk's body and
// chunkSize holds its length.
bool WavFile::FindChunk(const char* id)
{
    for (;;) {
        unsigned char header[8];
        if (!stream.read(reinterpret_cast<char*>(header), 8))
            return false;
        std::memcpy(chunkId, header, 4);
        chunkSize = Le32(header + 4);
        if (std::memcmp(chunkId, id, 4) == 0)
            return true;
        // Chunks are padded to even length, so a size of 5 skips 6 bytes. The sum is made in 64
        // bits because 0xFFFFFFFF + 1 would wrap to 0 in 32.
        if (!SkipBytes(static_cast<std::uint64_t>(chunkSize) + (chunkSize & 1)))
            return false;
    }
}

std::uint64_t WavFile::BytesLeft()
{
    const std::streamoff at = stream.tellg();
    // tellg gives -1 once the stream has failed; zero bytes left then makes any real skip fail.
    if (at < 0)
        return 0;
    return fileSize - static_cast<std::uint64_t>(at);
}

bool WavFile::SkipBytes(std::uint64_t bytes)
{
    // Checked by hand because seeking past the end of a file does not fail by itself.
    if (bytes > BytesLeft())
        return false;
    stream.seekg(static_cast<std::streamoff>(bytes), std::ios::cur);
    return static_cast<bool>(stream);
}

void WavFile::Close()
{
    FreeSamples();
    if (stream.is_open())
        stream.close();
}

int WavFile::Read(int bytes)
{
    if (mode != kStream || !stream.is_open() || bytes <= 0)
        return 0;
    data.assign(static_cast<std::size_t>(bytes), 0);
    // With 1000 bytes in the chunk and 900 read, Read(400) returns 100, leaves 300 zeros behind
    // them and sets done.
    const std::uint32_t left = chunkSize - static_cast<std::uint32_t>(bytesRead);
    const std::uint32_t wanted = std::min<std::uint32_t>(left, static_cast<std::uint32_t>(bytes));
    stream.read(reinterpret_cast<char*>(data.data()), wanted);
    const int got = static_cast<int>(stream.gcount());
    bytesRead += got;
    // A file that turns out shorter than its chunk also counts as ended, so a looping caller
    // rewinds it.
    if (static_cast<std::uint32_t>(bytesRead) >= chunkSize || got < static_cast<int>(wanted))
        done = true;
    return got;
}

void WavFile::Rewind()
{
    if (mode != kStream || !stream.is_open())
        return;
    // A read that hit the end leaves the fail flag set, and seekg would then do nothing.
    stream.clear();
    stream.seekg(dataStart, std::ios::beg);
    bytesRead = 0;
    done = false;
}

}  // namespace tessel
