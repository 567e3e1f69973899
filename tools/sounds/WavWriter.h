#pragma once
// Writes 16-bit PCM RIFF WAVE files (a 16-byte "fmt " chunk, then "data").
#include <string>
#include <vector>

#include "tools/sounds/PcmClip.h"

namespace soundgen {

std::vector<unsigned char> EncodeWav(const PcmClip& clip);
bool WriteWav(const std::string& path, const PcmClip& clip);

}  // namespace soundgen
