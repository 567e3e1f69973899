#pragma once
// Reads RIFF WAVE files of integer PCM. Every length in the file is checked against the bytes the file
// really holds: a truncated file or a chunk claiming more than is there is refused, never read past.
#include <fstream>

#include "core/Audio/SoundFile.h"

namespace tessel {

class WavFile final : public SoundFile {
public:
    ~WavFile() override;

    bool Open(const std::string& name, int mode) override;
    void Close() override;
    int Read(int bytes) override;
    void Rewind() override;
    const WaveFormat* GetFormat() const override { return format.get(); }

private:
    bool ReadRiffHeader();
    bool FindChunk(const char* id);
    bool ReadFormatChunk();
    bool ReadDataChunk();
    bool SkipBytes(std::uint64_t bytes);
    std::uint64_t BytesLeft();

    std::ifstream stream;
    std::uint64_t fileSize = 0;
    std::streamoff dataStart = 0;
    int bytesRead = 0;
    char chunkId[4] = {0, 0, 0, 0};
    std::uint32_t chunkSize = 0;
};

}  // namespace tessel
