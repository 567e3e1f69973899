/*
 * Keeps loaded files in two index-addressed lists and playing sounds in three active lists, all
 * played through one replaceable device. A play call takes an instance from the pool, prepares it
 * and appends it to an active list; a stop call only stops it and leaves the entry there. Update
 * later moves whatever no longer plays back to the pool, so lookups between a stop and the next
 * Update must allow for stopped entries. Effect and music volumes are held at or below the master
 * volume.
 */
#include "core/Audio/AudioManager.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

#include "core/Audio/DeviceVector.h"
#include "core/Audio/OggFile.h"
#include "core/Audio/WavFile.h"
#include "platform/sound/Gain.h"
#include "platform/sound/OpenSoundDevice.h"
#include "platform/sound/null/NullSoundDevice.h"

namespace tessel {

using platform::sound::kFullVolume;
using platform::sound::kSilentVolume;

namespace {

// Collects every entry that no longer plays back into the pool.
template <class T, class ReturnFn>
void Collect(std::list<std::unique_ptr<T>>& active, ReturnFn returnToPool)
{
    for (auto it = active.begin(); it != active.end();) {
        if ((*it)->IsPlaying()) {
            ++it;
            continue;
        }
        // Ownership moves out before the erase, so erase drops an empty pointer and not the sound
        // itself. It returns the next iterator, which is why the loop header does not advance.
        returnToPool(std::move(*it));
        it = active.erase(it);
    }
}

// The first entry loaded from a file of this name that has not been told to stop.
template <class T>
T* FindByName(const std::list<std::unique_ptr<T>>& active, const std::string& name)
{
    // Stopped entries stay listed until the next Update. Skipping them lets a sound be stopped and
    // played again in the same frame, and lets repeated stops reach further instances of one file.
    for (const auto& sound : active)
        if (sound->GetFile() != nullptr && sound->GetFile()->GetName() == name && !sound->WasStopped())
            return sound.get();
    return nullptr;
}

// The caller owns the flag. Init passes a function-local static, so its message appears once per
// process, however many times Init runs.
void ReportOnce(bool& reported, const char* what)
{
    if (reported)
        return;
    reported = true;
    std::fprintf(stderr, "Audio: %s\n", what);
}

}  // namespace

// The pool is built from *device, which works because the class declares device before pool and
// members are initialised in that order.
AudioManager::AudioManager()
    : device(std::make_unique<platform::sound::NullSoundDevice>()), pool(*device)
{
}

// Active sounds go first, while the pool, the device and the files they were loaded from still
// exist.
AudioManager::~AudioManager() { DropActiveSounds(); }

// Only the sample rate is used; the other parameters are ignored. Failure to find an output shows
// as a silent device with a reason in whyNull, not as a false result.
bool AudioManager::Init(void*, int, int, int samplesPerSecond, int)
{
    std::string whyNull;
    std::unique_ptr<platform::sound::SoundDevice> opened = platform::sound::OpenSoundDevice(samplesPerSecond, &whyNull);
    if (opened->IsSilent()) {
        static bool reported = false;
        const std::string message = whyNull + "; the game goes on without sound";
        ReportOnce(reported, message.c_str());
    }
    UseDevice(std::move(opened));
    return true;
}

// The order matters: the active sounds are dropped and the pool is moved to the new device before
// the assignment destroys the old one. Loaded files, their indices and the volumes are kept. The
// pointer must not be null, since it is dereferenced at once.
void AudioManager::UseDevice(std::unique_ptr<platform::sound::SoundDevice> newDevice)
{
    DropActiveSounds();
    pool.Reset(*newDevice);
    device = std::move(newDevice);
    // Makes the next UpdateListener start with zero movement on the new device.
    listenerPlaced = false;
}

void AudioManager::DropActiveSounds()
{
    active2D.clear();
    active3D.clear();
    streams.clear();
}

std::unique_ptr<SoundFile> AudioManager::CreateSoundFile(const std::string& name)
{
    // Without this check size() - 3 would wrap round for a short name and substr would throw.
    if (name.size() < 3)
        return nullptr;
    std::string extension = name.substr(name.size() - 3);
    // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values,
    // which is undefined. "Shot.WAV" gives "wav"; the dot itself is not checked.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "wav")
        return std::make_unique<WavFile>();
    if (extension == "ogg")
        return std::make_unique<OggFile>();
    return nullptr;
}

// Appends an entry on success and failure alike, so the new index is the old size: with four files
// loaded, the next gets 4 even if it cannot be opened. Sounds and music count separately, so the
// same number can name one of each.
int AudioManager::AddFile(std::vector<std::unique_ptr<SoundFile>>& files, const std::string& name, int mode)
{
    std::unique_ptr<SoundFile> file = CreateSoundFile(name);
    if (!file)
        file = std::make_unique<SoundFile>();  // never opens: the index exists and plays nothing
    if (!file->Open(name, mode)) {
        std::fprintf(stderr, "Audio: cannot load \"%s\": %s\n", name.c_str(), file->GetError().c_str());
        file->Close();
    }
    files.push_back(std::move(file));
    return static_cast<int>(files.size()) - 1;
}

int AudioManager::LoadSound(const std::string& name, float minDistance, float maxDistance)
{
    // A name already in the list returns its existing index and keeps the distances of its first
    // load; the ones passed now are not applied.
    for (std::size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i]->GetName() == name)
            return static_cast<int>(i);
    const int index = AddFile(sounds, name, SoundFile::kWholeFile);
    sounds[index]->SetDistances(minDistance, maxDistance);
    return index;
}

int AudioManager::PreloadMusic(const std::string& name)
{
    for (std::size_t i = 0; i < music.size(); ++i)
        if (music[i]->GetName() == name)
            return static_cast<int>(i);
    // Opened for streaming, so the audio is read piece by piece during play instead of being
    // decoded whole as in LoadSound.
    return AddFile(music, name, SoundFile::kStream);
}

SoundFile* AudioManager::SoundAt(int sound) const
{
    if (sound < 0 || sound >= static_cast<int>(sounds.size()))
        return nullptr;
    return sounds[sound].get();
}

const SoundFile* AudioManager::GetSoundFile(int sound) const { return SoundAt(sound); }

const SoundFile* AudioManager::GetMusicFile(int index) const
{
    if (index < 0 || index >= static_cast<int>(music.size()))
        return nullptr;
    return music[index].get();
}

// Plays at most one unstopped flat instance per file name: a repeated request leaves the first one
// running. World sounds have no such limit.
void AudioManager::PlaySound2D(int sound, int loop)
{
    SoundFile* file = SoundAt(sound);
    if (file == nullptr || file->GetFormat() == nullptr || FindByName(active2D, file->GetName()) != nullptr)
        return;
    std::unique_ptr<Sound> instance = pool.AcquireSound();
    instance->Load(file);
    instance->SetVolume(sfxVolume);  // before Play, so no sound starts at a pooled source's old volume
    instance->Play(loop);
    active2D.push_back(std::move(instance));
}

void AudioManager::PlaySound3D(int sound, const math::Vector3& position, const math::Vector3& velocity, int loop)
{
    PlaySound3DInstance(sound, position, velocity, loop);
}

// The instance is placed before Play, so a pooled source does not start at its former position.
// Numbers begin at 1 and go back to 1 after INT_MAX, which leaves 0 free to mean that nothing
// started.
int AudioManager::PlaySound3DInstance(int sound, const math::Vector3& position, const math::Vector3& velocity,
                                      int loop)
{
    SoundFile* file = SoundAt(sound);
    if (file == nullptr || file->GetFormat() == nullptr)
        return 0;
    std::unique_ptr<Sound3D> instance = pool.AcquireSound3D();
    instance->Load(file);
    instance->PlaceAt(position, velocity);
    instance->SetVolume(sfxVolume);
    instance->Play(loop);
    // Numbers are not reused within a run, so a stale one never names a later sound.
    lastInstance = lastInstance == INT_MAX ? 1 : lastInstance + 1;
    instance->SetInstance(lastInstance);
    active3D.push_back(std::move(instance));
    return lastInstance;
}

void AudioManager::StopSound2D(int sound)
{
    if (SoundFile* file = SoundAt(sound))
        if (Sound* playing = FindByName(active2D, file->GetName()))
            playing->Stop();
}

void AudioManager::StopSound3D(int sound)
{
    // Stops one instance only, the earliest started that is not yet stopped, because new ones are
    // appended at the end.
    if (SoundFile* file = SoundAt(sound))
        if (Sound3D* playing = FindByName(active3D, file->GetName()))
            playing->Stop();
}

void AudioManager::StopSound3DInstance(int instance)
{
    if (Sound3D* playing = FindInstance(instance))
        playing->Stop();
}

bool AudioManager::IsSound3DInstancePlaying(int instance)
{
    Sound3D* playing = FindInstance(instance);
    return playing != nullptr && playing->IsPlaying();
}

// Rejects 0 and negative numbers at once, so a caller may pass on the 0 of a failed start. A
// stopped instance counts as gone even before it is collected.
Sound3D* AudioManager::FindInstance(int instance) const
{
    if (instance <= 0)
        return nullptr;
    for (const auto& sound : active3D)
        if (sound->GetInstance() == instance && !sound->WasStopped())
            return sound.get();
    return nullptr;
}

void AudioManager::StopAllSound2D()
{
    for (auto& sound : active2D)
        sound->Stop();
}

void AudioManager::StopAllSound3D()
{
    for (auto& sound : active3D)
        sound->Stop();
}

bool AudioManager::IsSound2DPlaying(int sound)
{
    SoundFile* file = SoundAt(sound);
    Sound* playing = file ? FindByName(active2D, file->GetName()) : nullptr;
    return playing != nullptr && playing->IsPlaying();
}

bool AudioManager::IsSound3DPlaying(int sound)
{
    SoundFile* file = SoundAt(sound);
    Sound3D* playing = file ? FindByName(active3D, file->GetName()) : nullptr;
    return playing != nullptr && playing->IsPlaying();
}

// Unlike FindByName, this also returns stopped streams, which PlayMusic needs to reuse them.
// PlayMusic adds a stream only when none is found here, so an index has at most one.
SoundStream* AudioManager::FindStream(int index) const
{
    for (const auto& stream : streams)
        if (stream->GetMusicIndex() == index)
            return stream.get();
    return nullptr;
}

// Has three cases: a running stream restarts, a stopped but uncollected one is reopened, and
// otherwise a pooled stream is added. Other tracks are left playing.
void AudioManager::PlayMusic(int index)
{
    if (index < 0 || index >= static_cast<int>(music.size()))
        return;
    if (SoundStream* stream = FindStream(index)) {
        if (!stream->WasStopped()) {
            stream->Restart();
            return;
        }
        // Stopped earlier this frame and not yet collected: start it over rather than lose the play.
        music[index]->Rewind();
        stream->Open(music[index].get());
        stream->SetVolume(musicVolume);
        stream->PlayLooping();
        return;
    }
    std::unique_ptr<SoundStream> stream = pool.AcquireStream();
    stream->SetMusicIndex(index);
    stream->Open(music[index].get());
    stream->SetVolume(musicVolume);
    stream->PlayLooping();
    streams.push_back(std::move(stream));
}

void AudioManager::StopMusic()
{
    for (auto& stream : streams)
        stream->Stop();
}

bool AudioManager::IsDoneStreaming(int index)
{
    // An index without a stream counts as done, and so does -1.
    SoundStream* stream = index == -1 ? nullptr : FindStream(index);
    return stream == nullptr || stream->IsDone();
}

// Limits a volume to the range from silence to the master volume. With the master at -600, a
// request for -200 gives -600, -1200 stays, and -20000 gives -10000.
int AudioManager::BoundVolume(int volume) const
{
    if (volume < kSilentVolume)
        return kSilentVolume;
    return volume > masterVolume ? masterVolume : volume;
}

// Overwrites the effect and music volumes with the master, so earlier separate settings are lost
// whether it goes up or down.
void AudioManager::SetMasterVolume(int volume)
{
    masterVolume = std::clamp(volume, kSilentVolume, kFullVolume);
    sfxVolume = masterVolume;
    musicVolume = masterVolume;
    SetSFXVolume(sfxVolume);
    for (auto& stream : streams)
        stream->SetVolume(musicVolume);
}

void AudioManager::SetSFXVolume(int volume)
{
    sfxVolume = BoundVolume(volume);
    for (auto& sound : active2D)
        sound->SetVolume(sfxVolume);
    for (auto& sound : active3D)
        sound->SetVolume(sfxVolume);
}

void AudioManager::SetMusicVolume(int volume)
{
    musicVolume = BoundVolume(volume);
    for (auto& stream : streams)
        stream->SetVolume(musicVolume);
}

// Changes one stream and leaves musicVolume alone, so the next SetMusicVolume or SetMasterVolume
// replaces this value.
void AudioManager::SetStreamVolume(int index, int volume)
{
    if (index < 0 || index >= static_cast<int>(music.size()))
        return;
    if (SoundStream* stream = FindStream(index))
        stream->SetVolume(BoundVolume(volume));
}

int AudioManager::GetStreamVolume(int index) const
{
    SoundStream* stream = FindStream(index);
    return stream ? stream->GetVolume() : 1;
}

void AudioManager::Update()
{
    Collect(active2D, [this](std::unique_ptr<Sound> s) { pool.ReturnSound(std::move(s)); });
    Collect(active3D, [this](std::unique_ptr<Sound3D> s) { pool.ReturnSound3D(std::move(s)); });
    // Streams are refilled, and restarted at their end, before the collection below, so a track
    // that ran out can loop rather than be taken for finished.
    for (auto& stream : streams) {
        stream->Update();
        if (stream->IsDone())
            stream->Restart();
    }
    // The read position belongs to the shared file, not the stream. Rewinding here makes a later
    // PlayMusic with a fresh stream begin at the start.
    Collect(streams, [this](std::unique_ptr<SoundStream> s) {
        if (SoundFile* file = s->GetStreamFile())
            file->Rewind();
        pool.ReturnStream(std::move(s));
    });
}

void AudioManager::UpdateListener(const math::Vector3& position, const math::Vector3& look, const math::Vector3& up)
{
    // The first call has no earlier position, so it uses the current one and reports zero movement
    // instead of a jump from the origin.
    if (!listenerPlaced) {
        lastListenerPosition = position;
        listenerPlaced = true;
    }
    // This is the displacement since the last call, not divided by time: going from x = 3 to x = 5
    // gives 2.
    const math::Vector3 movement = position - lastListenerPosition;
    // Sounds keep the world positions they were played at; only their distances are refreshed.
    for (auto& sound : active3D)
        sound->ApplyDistances();
    lastListenerPosition = position;
    device->SetListener(ToDeviceVector(position), ToDeviceVector(movement), ToDeviceVector(look),
                        ToDeviceVector(up));
}

// Files are closed but not erased, so stored indices stay within range.
void AudioManager::ReleaseAll()
{
    for (auto& file : sounds)
        file->Close();
    for (auto& file : music)
        file->Close();
}

}  // namespace tessel
