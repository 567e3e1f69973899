// Runs a sound-file reader over a fuzzer's input, in both of its modes. The readers open files by name, so the input
// is written to a file of this process first. A whole-file load that succeeds holds exactly the size it reports; a
// stream hands out at most what was asked for and comes to its end.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/Audio/SoundFile.h"

template <class Reader>
void FuzzSoundFile(const uint8_t* data, size_t size, const char* extension) {
  static const std::string path = "/tmp/gm-fuzz-sound-" + std::to_string(getpid()) + extension;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);

  Reader whole;
  if (whole.Open(path, tessel::SoundFile::kWholeFile)) {
    if (whole.GetFormat() == nullptr) std::abort();
    if (whole.GetSize() < 0 || static_cast<size_t>(whole.GetSize()) != whole.GetData().size()) std::abort();
  } else if (whole.GetError().empty()) {
    std::abort();
  }

  Reader stream;
  if (stream.Open(path, tessel::SoundFile::kStream)) {
    constexpr int kBlock = 4096;
    for (int pass = 0; pass < 2; ++pass) {
      for (int reads = 0; !stream.IsDone() && reads < 512; ++reads) {
        const int got = stream.Read(kBlock);
        if (got < 0 || got > kBlock || stream.GetData().size() != static_cast<size_t>(kBlock)) std::abort();
      }
      stream.Rewind();
    }
  }
  std::remove(path.c_str());
}
