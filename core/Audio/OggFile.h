#pragma once
// Decodes Ogg Vorbis files to signed 16-bit little-endian PCM through vorbisfile.
#include <cstdio>
#include <memory>

#include "core/Audio/SoundFile.h"

namespace tessel {

class OggFile final : public SoundFile {
public:
    OggFile();
    ~OggFile() override;

    bool Open(const std::string& name, int mode) override;
    void Close() override;
    int Read(int bytes) override;
    void Rewind() override;
    const WaveFormat* GetFormat() const override { return format.get(); }
    // bits per sample × channels × samples per channel / 8.
    int GetSize() const override;

private:
    struct Decoder;
    // Decodes into `out` up to `capacity` bytes; returns the bytes decoded and sets `ended` at the real end.
    int Decode(unsigned char* out, int capacity, bool& ended);
    bool DecodeWholeFile();
    void ReleaseDecoder();

    std::unique_ptr<Decoder> decoder;
    int totalSamples = 0;
    int currentSection = 0;
    float totalTime = 0.0f;
    double exactTotalTime = 0.0;
};

}  // namespace tessel
