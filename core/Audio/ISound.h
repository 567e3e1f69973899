#pragma once
// What every playing sound offers the audio manager: load from a file, play, stop, volume, state.
namespace tessel {

class SoundFile;

class ISound {
public:
    virtual ~ISound() = default;
    virtual void Load(SoundFile* file) = 0;
    // flags: 1 loops, 0 plays once.
    virtual void Play(int flags) = 0;
    virtual void Stop() = 0;
    // Attenuation in hundredths of a decibel, -10000..0.
    virtual void SetVolume(int hundredthsOfDecibel) { volume = hundredthsOfDecibel; }
    virtual bool IsPlaying() = 0;

    int GetVolume() const { return volume; }

protected:
    int volume = 0;
};

}  // namespace tessel
