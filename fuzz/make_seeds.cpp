// Writes starting inputs for the file-reader targets into <out>/<target>/: small DDS images (uncompressed and
// block-compressed), WAV and Ogg Vorbis clips made by the project's own writers, and the shipped effect files. A
// reader met with random bytes never gets past a file's magic and checksums; these give the fuzzer real files to
// mutate. Binary media are never committed, so fuzz/run.sh makes them before each run.
//   make_seeds <out> <source root>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gfx/DdsWriter.h"
#include "tools/sounds/OggWriter.h"
#include "tools/sounds/WavWriter.h"

namespace {

namespace fs = std::filesystem;
namespace gfx = platform::gfx;

bool WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

gfx::Image Gradient(gfx::Format format, uint32_t width, uint32_t height, uint32_t levels) {
  gfx::Image image;
  image.format = format;
  for (uint32_t i = 0, w = width, h = height; i < levels; ++i, w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1) {
    gfx::ImageLevel level;
    level.width = w;
    level.height = h;
    level.data.resize(size_t(gfx::RowPitch(format, w)) * gfx::RowCount(format, h));
    for (size_t b = 0; b < level.data.size(); ++b) level.data[b] = static_cast<uint8_t>(b * 37 + i * 11);
    image.levels.push_back(level);
  }
  return image;
}

// An uncompressed file turned into a block-compressed one: the pixel format says the four-character code, and the
// pixel bytes become one block per 4 x 4 pixels.
std::vector<uint8_t> AsBlockCompressed(std::vector<uint8_t> bytes, const char* fourCC, size_t blockBytes) {
  const uint32_t kPixelFormatFlags = 80, kFourCC = 84, kBitCount = 88, kFlagFourCC = 0x4;
  std::memcpy(&bytes[kPixelFormatFlags], &kFlagFourCC, 4);
  std::memcpy(&bytes[kFourCC], fourCC, 4);
  std::memset(&bytes[kBitCount], 0, 20);  // bit count and the four masks
  bytes.resize(128);
  for (size_t b = 0; b < blockBytes; ++b) bytes.push_back(static_cast<uint8_t>(b * 53 + 7));
  return bytes;
}

bool MakeDdsSeeds(const fs::path& dir) {
  bool ok = true;
  const struct {
    const char* name;
    gfx::Format format;
    uint32_t width, height, levels;
  } images[] = {
      {"argb_8x4_mips.dds", gfx::Format::A8R8G8B8, 8, 4, 4},
      {"xrgb_3x5.dds", gfx::Format::X8R8G8B8, 3, 5, 1},
      {"l8_4x4.dds", gfx::Format::L8, 4, 4, 1},
      {"a8_2x2_mips.dds", gfx::Format::A8, 2, 2, 2},
  };
  std::vector<uint8_t> square;
  for (const auto& entry : images) {
    std::vector<uint8_t> bytes;
    ok = gfx::DdsWriter::Encode(Gradient(entry.format, entry.width, entry.height, entry.levels), bytes) ==
             gfx::Result::Ok &&
         WriteBytes(dir / entry.name, bytes) && ok;
    if (entry.format == gfx::Format::L8) square = bytes;
  }
  if (square.size() < 128) return false;
  ok = WriteBytes(dir / "dxt1_4x4.dds", AsBlockCompressed(square, "DXT1", 8)) && ok;
  ok = WriteBytes(dir / "dxt3_4x4.dds", AsBlockCompressed(square, "DXT3", 16)) && ok;
  ok = WriteBytes(dir / "dxt5_4x4.dds", AsBlockCompressed(square, "DXT5", 16)) && ok;
  return ok;
}

soundgen::PcmClip Tone(int channels, int frames) {
  soundgen::PcmClip clip;
  clip.channels = channels;
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) clip.samples.push_back(0.4f * std::sin(0.07f * float(f) * float(c + 1)));
  return clip;
}

bool MakeSoundSeeds(const fs::path& wavDir, const fs::path& oggDir) {
  bool ok = true;
  ok = soundgen::WriteWav((wavDir / "mono.wav").string(), Tone(1, 300)) && ok;
  ok = soundgen::WriteWav((wavDir / "stereo.wav").string(), Tone(2, 200)) && ok;
  // Short clips at the lowest quality: the set-up header alone is a few kilobytes, and inputs stay small.
  ok = soundgen::WriteOgg((oggDir / "mono.ogg").string(), Tone(1, 600), -0.1f) && ok;
  ok = soundgen::WriteOgg((oggDir / "stereo.ogg").string(), Tone(2, 400), -0.1f) && ok;
  return ok;
}

bool CopyEffects(const fs::path& source, const fs::path& dir) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(source, error)) {
    if (entry.path().extension() == ".effect") fs::copy_file(entry.path(), dir / entry.path().filename(),
                                                             fs::copy_options::overwrite_existing, error);
  }
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_seeds <out> <source root>\n");
    return 2;
  }
  const fs::path out = argv[1];
  for (const char* target : {"fuzz_dds", "fuzz_wav", "fuzz_ogg", "fuzz_effect"}) fs::create_directories(out / target);
  bool ok = MakeDdsSeeds(out / "fuzz_dds");
  ok = MakeSoundSeeds(out / "fuzz_wav", out / "fuzz_ogg") && ok;
  ok = CopyEffects(fs::path(argv[2]) / "content" / "Shaders" / "Scripts" / "Effects", out / "fuzz_effect") && ok;
  if (!ok) std::fprintf(stderr, "make_seeds: some seeds could not be written\n");
  return ok ? 0 : 1;
}
