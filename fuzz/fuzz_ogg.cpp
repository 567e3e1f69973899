// Reads the input as an Ogg Vorbis file, whole and streamed.
#include "FuzzSoundFile.h"
#include "core/Audio/OggFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSoundFile<tessel::OggFile>(data, size, ".ogg");
  return 0;
}
