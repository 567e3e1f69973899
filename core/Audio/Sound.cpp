/*
 * Plays one fully decoded sound through a device source and a device buffer. Load replaces the
 * buffer and makes the source when first needed; the source then serves later loads too, and the
 * destructor deletes both. The other calls test the handles first, so before a successful Load
 * they change only this object's own state.
 */
#include "core/Audio/Sound.h"

#include <algorithm>

#include "core/Audio/SoundFile.h"
#include "platform/sound/Gain.h"

namespace tessel {

using platform::sound::kNoHandle;

Sound::Sound(platform::sound::SoundDevice& soundDevice) : device(soundDevice) {}

Sound::~Sound()
{
    if (source != kNoHandle)
        device.DeleteSource(source);
    if (buffer != kNoHandle)
        device.DeleteBuffer(buffer);
}

platform::sound::SourceId Sound::EnsureSource()
{
    // Made on demand and not in the constructor, where the virtual Kind() would still answer Flat
    // for a derived class.
    if (source == kNoHandle)
        source = device.CreateSource(Kind());
    return source;
}

void Sound::ReleaseBuffer()
{
    // The source lets go of the buffer before the buffer is deleted; the source itself is kept for
    // the next Load.
    if (source != kNoHandle)
        device.AttachBuffer(source, kNoHandle);
    if (buffer != kNoHandle)
        device.DeleteBuffer(buffer);
    buffer = kNoHandle;
}

void Sound::Load(SoundFile* soundFile)
{
    ReleaseBuffer();
    file = soundFile;
    stopped = false;
    if (file == nullptr || file->GetFormat() == nullptr)
        return;
    // Never hand the device more bytes than were decoded, whatever the header promised.
    const std::size_t bytes = std::min<std::size_t>(static_cast<std::size_t>(std::max(file->GetSize(), 0)),
                                                    file->GetData().size());
    const bool positional = Kind() == platform::sound::SourceKind::Positional;
    buffer = device.CreateBuffer(file->GetFormat()->ToPcm(), file->GetData().data(), bytes, positional);
    if (buffer != kNoHandle && EnsureSource() != kNoHandle)
        device.AttachBuffer(source, buffer);
}

void Sound::Play(int flags)
{
    stopped = false;
    // Only the lowest bit of flags counts: 1 and 3 pass true, 2 passes false.
    if (buffer != kNoHandle && source != kNoHandle)
        device.Play(source, (flags & 1) != 0);
}

void Sound::Stop()
{
    stopped = true;
    if (source != kNoHandle)
        device.Stop(source);
}

void Sound::SetVolume(int hundredthsOfDecibel)
{
    volume = hundredthsOfDecibel;
    if (source != kNoHandle)
        device.SetGain(source, platform::sound::GainFromVolume(hundredthsOfDecibel));
}

bool Sound::IsPlaying() { return source != kNoHandle && buffer != kNoHandle && device.IsPlaying(source); }

}  // namespace tessel
