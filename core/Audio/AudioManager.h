#pragma once
// The client's sound mixer: loads sound effects and music by name and gives each an index that stays
// valid for the run, plays effects flat (2-D) or in the world (3-D), streams looping music, and keeps
// volumes, the listener and the streams up to date once per frame. A singleton; until Init (and on a
// machine without sound output) it plays through the silent device, so shared game code runs anywhere.
// Volumes are attenuations in hundredths of a decibel: 0 full, -10000 silent.
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/Audio/Sound.h"
#include "core/Audio/Sound3D.h"
#include "core/Audio/SoundFile.h"
#include "core/Audio/SoundPool.h"
#include "core/Audio/SoundStream.h"
#include "core/Math/Camera.h"
#include "core/Math/Vector3.h"
#include "platform/sound/SoundDevice.h"

namespace tessel {

class AudioManager {
public:
    AudioManager();
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Opens the default sound output mixing at `samplesPerSecond`. Without one the manager stays
    // silent, says so once on standard error, and the program goes on. Always true.
    bool Init(void* window, int cooperativeLevel, int channels, int samplesPerSecond, int bitsPerSample);
    // Plays through `device` from now on (tests hand in a loopback device). Active sounds are dropped.
    void UseDevice(std::unique_ptr<platform::sound::SoundDevice> device);
    platform::sound::SoundDevice& GetDevice() { return *device; }
    bool IsSilent() const { return device->IsSilent(); }

    // Once per frame: the listener follows the camera (position, look and up axes, world coordinates).
    void UpdateListener(const math::Vector3& position, const math::Vector3& look, const math::Vector3& up);
    void UpdateListener(const math::Camera& camera)
    {
        UpdateListener(camera.GetPosition(), camera.GetLook(), camera.GetUp());
    }
    // Once per frame, after UpdateListener: collects finished sounds, refills and loops the streams.
    void Update();
    // Closes every sound and music file (at shut-down); indices stay but play nothing.
    void ReleaseAll();

    // A reader chosen by the last three letters of the name, without regard to case ("wav", "ogg");
    // null for anything else.
    static std::unique_ptr<SoundFile> CreateSoundFile(const std::string& name);

    int LoadSound(const std::string& file, float minDistance, float maxDistance);
    int PreloadMusic(const std::string& file);

    void PlaySound2D(int sound, int loop);
    void PlaySound3D(int sound, const math::Vector3& position, const math::Vector3& velocity, int loop);
    // PlaySound3D that answers a number naming this one playing instance (0 when nothing started), so its
    // caller can stop or ask after its own sound while others of the same file play.
    int PlaySound3DInstance(int sound, const math::Vector3& position, const math::Vector3& velocity, int loop);
    void StopSound2D(int sound);
    void StopSound3D(int sound);
    void StopSound3DInstance(int instance);
    bool IsSound3DInstancePlaying(int instance);
    void StopAllSound2D();
    void StopAllSound3D();
    bool IsSound2DPlaying(int sound);
    bool IsSound3DPlaying(int sound);

    void PlayMusic(int music);
    void StopMusic();
    bool IsDoneStreaming(int music);

    void SetMasterVolume(int volume);
    void SetSFXVolume(int volume);
    void SetMusicVolume(int volume);
    void SetStreamVolume(int music, int volume);
    int GetMasterVolume() const { return masterVolume; }
    int GetSFXVolume() const { return sfxVolume; }
    int GetMusicVolume() const { return musicVolume; }
    // The volume of the first stream playing `music`; 1 (no volume takes it) when none does.
    int GetStreamVolume(int music) const;

    unsigned GetBuffer2DSize() const { return static_cast<unsigned>(active2D.size()); }
    unsigned GetBuffer3DSize() const { return static_cast<unsigned>(active3D.size()); }
    unsigned GetStreamCount() const { return static_cast<unsigned>(streams.size()); }
    int GetSoundCount() const { return static_cast<int>(sounds.size()); }
    int GetMusicCount() const { return static_cast<int>(music.size()); }
    const SoundFile* GetSoundFile(int sound) const;
    const SoundFile* GetMusicFile(int index) const;
    const std::list<std::unique_ptr<Sound3D>>& GetActive3D() const { return active3D; }

private:
    SoundFile* SoundAt(int sound) const;
    // A file kept under its index whatever happened to it, so the indices scripts store stay valid.
    int AddFile(std::vector<std::unique_ptr<SoundFile>>& files, const std::string& name, int mode);
    SoundStream* FindStream(int music) const;
    Sound3D* FindInstance(int instance) const;
    void DropActiveSounds();
    int BoundVolume(int volume) const;

    std::vector<std::unique_ptr<SoundFile>> sounds;
    std::vector<std::unique_ptr<SoundFile>> music;
    std::unique_ptr<platform::sound::SoundDevice> device;
    SoundPool pool;
    std::list<std::unique_ptr<Sound>> active2D;
    std::list<std::unique_ptr<Sound3D>> active3D;
    std::list<std::unique_ptr<SoundStream>> streams;
    math::Vector3 lastListenerPosition;
    bool listenerPlaced = false;
    int masterVolume = 0;
    int sfxVolume = 0;
    int musicVolume = 0;
    int lastInstance = 0;
};

}  // namespace tessel
