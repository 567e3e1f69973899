#pragma once
// A sound effect heard flat, at the listener: one device buffer made from a whole-file sound, one source.
#include "core/Audio/ISound.h"
#include "platform/sound/SoundDevice.h"

namespace tessel {

class Sound : public ISound {
public:
    explicit Sound(platform::sound::SoundDevice& device);
    ~Sound() override;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Makes a buffer from the file's decoded samples; a file with no format (it failed to open) gives
    // a sound that never plays.
    void Load(SoundFile* file) override;
    void Play(int flags) override;
    void Stop() override;
    void SetVolume(int hundredthsOfDecibel) override;
    bool IsPlaying() override;

    SoundFile* GetFile() const { return file; }
    // Stop was called since the last Load or Play: the sound is on its way out, not a rival to a new play.
    bool WasStopped() const { return stopped; }

protected:
    virtual platform::sound::SourceKind Kind() const { return platform::sound::SourceKind::Flat; }
    platform::sound::SourceId EnsureSource();
    void ReleaseBuffer();

    platform::sound::SoundDevice& device;
    platform::sound::SourceId source = platform::sound::kNoHandle;
    platform::sound::BufferId buffer = platform::sound::kNoHandle;
    SoundFile* file = nullptr;
    bool stopped = false;
};

}  // namespace tessel
