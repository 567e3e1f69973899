#pragma once
// A sound on disk turned into PCM: either decoded whole (sound effects) or handed out block by block
// (music). The base class is also the reader of a file no reader understands: it never opens.
#include <memory>
#include <string>
#include <vector>

#include "core/Audio/WaveFormat.h"

namespace tessel {

class SoundFile {
public:
    enum Mode { kNotOpen = 0, kWholeFile = 1, kStream = 2 };

    SoundFile();
    virtual ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    // Opens `name` in kWholeFile or kStream mode; false (with GetError set) when the file is missing or
    // malformed. The base stores name and mode and fails.
    virtual bool Open(const std::string& name, int mode);
    // Frees the samples and the format; a closed reader has no format and plays nothing.
    virtual void Close();
    // Stream mode: replaces GetData with the next `bytes` bytes, zero-filled past the end of the audio,
    // and returns how many of them are audio. Whole-file mode: changes nothing and returns 0.
    virtual int Read(int bytes);
    // Stream mode: back to the first sample.
    virtual void Rewind();
    // Null before a successful Open and after Close.
    virtual const WaveFormat* GetFormat() const;
    // Bytes of PCM of the whole sound; -1 before a whole-file load.
    virtual int GetSize() const;

    const std::string& GetName() const { return name; }
    int GetMode() const { return mode; }
    const std::vector<unsigned char>& GetData() const { return data; }
    // Stream mode: the last Read reached the end of the audio.
    bool IsDone() const { return done; }
    const std::string& GetError() const { return error; }

    float GetMinDistance() const { return minDistance; }
    float GetMaxDistance() const { return maxDistance; }
    void SetDistances(float minimum, float maximum)
    {
        minDistance = minimum;
        maxDistance = maximum;
    }

protected:
    // Records why Open failed and returns false, for `return Fail("...")`.
    bool Fail(const std::string& why);
    void FreeSamples();

    std::string name;
    std::unique_ptr<WaveFormat> format;
    int dataSize = -1;
    std::vector<unsigned char> data;
    int mode = kNotOpen;
    float minDistance = 1.0f;
    float maxDistance = 1000000000.0f;
    bool done = false;
    std::string error;
};

// Largest PCM payload a sound may claim; anything larger is a broken header, not a sound.
constexpr int kMaxSoundDataBytes = 256 * 1024 * 1024;

}  // namespace tessel
