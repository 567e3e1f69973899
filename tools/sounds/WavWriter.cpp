/*
 * Builds a complete WAV image in memory, header then samples, and writes it in one go. The Put
 * helpers append fields byte by byte, lowest first, so the layout doesn't depend on the machine's
 * byte order.
 */
#include "tools/sounds/WavWriter.h"

#include <cstdint>
#include <fstream>

namespace soundgen {

namespace {

void Put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}

void Put16(std::vector<unsigned char>& out, std::uint16_t v)
{
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

// Copies exactly four characters, without the terminating zero.
void PutTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::vector<unsigned char> EncodeWav(const PcmClip& clip)
{
    const std::vector<unsigned char> pcm = clip.ToPcm16();
    // Bytes per frame across all channels: 2 for mono, 4 for stereo.
    const auto blockAlign = static_cast<std::uint16_t>(clip.channels * 2);
    std::vector<unsigned char> out;
    PutTag(out, "RIFF");
    // Counts everything after this field: 36 header bytes plus the data, so 44,100 data bytes give
    // 44,136.
    Put32(out, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + pcm.size()));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    // Format 1 means uncompressed PCM.
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(clip.channels));
    Put32(out, static_cast<std::uint32_t>(clip.samplesPerSecond));
    Put32(out, static_cast<std::uint32_t>(clip.samplesPerSecond) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, static_cast<std::uint32_t>(pcm.size()));
    out.insert(out.end(), pcm.begin(), pcm.end());
    return out;
}

// Returns false if opening or writing failed, since either leaves the stream in a failed state.
bool WriteWav(const std::string& path, const PcmClip& clip)
{
    const std::vector<unsigned char> bytes = EncodeWav(clip);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace soundgen
