// Reads the input as a WAV file, whole and streamed.
#include "FuzzSoundFile.h"
#include "core/Audio/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSoundFile<tessel::WavFile>(data, size, ".wav");
  return 0;
}
