#include "core/Audio/OggFile.h"

#include <vorbis/vorbisfile.h>

#include <cmath>

#include "platform/fs.h"

namespace tessel {

struct OggFile::Decoder {
    OggVorbis_File vorbisFile{};
    vorbis_info* info = nullptr;
};

namespace {
// A damaged page makes vorbisfile report a hole and carry on; a file of nothing but holes is not a sound.
constexpr int kMaxHolesInARow = 64;
}  // namespace

OggFile::OggFile() = default;

OggFile::~OggFile() { ReleaseDecoder(); }

bool OggFile::Open(const std::string& fileName, int openMode)
{
    Close();
    name = fileName;
    mode = openMode;
    done = false;
    format = std::make_unique<WaveFormat>();
    std::FILE* handle = platform::OpenFile(fileName, "rb");
    if (handle == nullptr) {
        format.reset();
        return Fail("cannot open the file");
    }
    decoder = std::make_unique<Decoder>();
    if (ov_open(handle, &decoder->vorbisFile, nullptr, 0) < 0) {
        std::fclose(handle);  // vorbisfile owns the handle only once it accepted it
        decoder.reset();
        format.reset();
        return Fail("not an Ogg Vorbis stream");
    }
    decoder->info = ov_info(&decoder->vorbisFile, -1);
    const ogg_int64_t samples = ov_pcm_total(&decoder->vorbisFile, -1);
    if (decoder->info == nullptr || decoder->info->channels < 1 || decoder->info->channels > 2 ||
        decoder->info->rate <= 0 || samples < 0) {
        ReleaseDecoder();
        format.reset();
        return Fail("unsupported Ogg Vorbis layout");
    }
    totalSamples = static_cast<int>(samples);
    const int channels = decoder->info->channels;
    const long rate = decoder->info->rate;
    format->formatTag = kWaveFormatPcm;
    format->channels = static_cast<std::uint16_t>(channels);
    format->samplesPerSecond = static_cast<std::uint32_t>(rate);
    format->bitsPerSample = 16;
    format->blockAlignment = static_cast<std::uint16_t>(channels * 16 / 8);
    format->averageBytesPerSecond = format->blockAlignment * format->samplesPerSecond;
    format->extraSize = 0;
    exactTotalTime = ov_time_total(&decoder->vorbisFile, -1);
    totalTime = static_cast<float>(exactTotalTime);
    dataSize = static_cast<int>(2.0 * std::ceil(exactTotalTime * rate * channels));
    if (static_cast<double>(GetSize()) > kMaxSoundDataBytes) {
        ReleaseDecoder();
        format.reset();
        return Fail("the Ogg Vorbis stream is too long");
    }
    if (mode == kWholeFile)
        return DecodeWholeFile();
    return true;
}

bool OggFile::DecodeWholeFile()
{
    data.resize(static_cast<std::size_t>(std::max(GetSize(), 0)));
    bool ended = false;
    int filled = Decode(data.data(), static_cast<int>(data.size()), ended);
    // A stream longer than its header said: keep what follows rather than cut it off.
    while (!ended) {
        unsigned char spill[4096];
        const int got = Decode(spill, sizeof spill, ended);
        if (got <= 0 || data.size() + got > static_cast<std::size_t>(kMaxSoundDataBytes))
            break;
        data.insert(data.end(), spill, spill + got);
        filled += got;
    }
    data.resize(static_cast<std::size_t>(filled));
    dataSize = filled;
    // The header's count can be off either way; the size that buffers are made with follows what
    // was decoded, so no decoded audio is left out and no byte past it is read.
    totalSamples = filled / format->blockAlignment;
    ReleaseDecoder();
    return true;
}

int OggFile::Decode(unsigned char* out, int capacity, bool& ended)
{
    int filled = 0;
    int holes = 0;
    ended = false;
    while (filled < capacity) {
        const long got = ov_read(&decoder->vorbisFile, reinterpret_cast<char*>(out + filled), capacity - filled,
                                 0, 2, 1, &currentSection);
        if (got > 0) {
            filled += static_cast<int>(got);
            holes = 0;
        } else if (got == OV_HOLE && ++holes < kMaxHolesInARow) {
            continue;
        } else {
            ended = true;  // 0 is the real end; any other error ends the audio too
            break;
        }
    }
    return filled;
}

void OggFile::Close()
{
    FreeSamples();
    ReleaseDecoder();
}

void OggFile::ReleaseDecoder()
{
    if (decoder)
        ov_clear(&decoder->vorbisFile);
    decoder.reset();
}

int OggFile::Read(int bytes)
{
    if (mode != kStream || !decoder || bytes <= 0)
        return 0;
    data.assign(static_cast<std::size_t>(bytes), 0);
    bool ended = false;
    const int got = Decode(data.data(), bytes, ended);
    // The exact end is known from the decoder, not from a rounded float of the length.
    if (ended || ov_time_tell(&decoder->vorbisFile) >= exactTotalTime)
        done = true;
    return got;
}

void OggFile::Rewind()
{
    if (mode != kStream || !decoder)
        return;
    done = false;
    ov_time_seek(&decoder->vorbisFile, 0.0);
}

int OggFile::GetSize() const
{
    if (!format)
        return dataSize;
    return static_cast<int>(static_cast<long long>(format->bitsPerSample) * format->channels * totalSamples / 8);
}

}  // namespace tessel
