/*
 * Gives the fallback behaviour of a reader, whose Open fails and whose Read delivers nothing, and
 * the helpers that real readers share.
 */
#include "core/Audio/SoundFile.h"

namespace tessel {

SoundFile::SoundFile() : format(std::make_unique<WaveFormat>()) {}

SoundFile::~SoundFile() = default;

bool SoundFile::Open(const std::string& fileName, int openMode)
{
    name = fileName;
    mode = openMode;
    return Fail("no reader for this kind of file");
}

void SoundFile::Close() { FreeSamples(); }

int SoundFile::Read(int) { return 0; }

void SoundFile::Rewind() {}

const WaveFormat* SoundFile::GetFormat() const { return nullptr; }

int SoundFile::GetSize() const { return dataSize; }

bool SoundFile::Fail(const std::string& why)
{
    error = why;
    return false;
}

void SoundFile::FreeSamples()
{
    // Clearing alone would keep the vector's capacity, so the memory is asked back as well.
    data.clear();
    data.shrink_to_fit();
    format.reset();
}

}  // namespace tessel
