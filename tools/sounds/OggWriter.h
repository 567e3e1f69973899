#pragma once
// Encodes a clip as Ogg Vorbis (variable bit rate) with libvorbisenc; the serial number is fixed so the
// same clip always gives the same file.
#include <string>

#include "tools/sounds/PcmClip.h"

namespace soundgen {

// quality: -0.1 .. 1.0 as vorbisenc takes it.
bool WriteOgg(const std::string& path, const PcmClip& clip, float quality = 0.4f);

}  // namespace soundgen
