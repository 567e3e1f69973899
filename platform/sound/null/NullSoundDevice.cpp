/*
 * Answers the mixer calls from two maps without looking at any PCM data. Play decides from the
 * queue count and the loop flag whether a source counts as playing, and as no time passes here,
 * that state changes only through later calls on the source.
 */
#include "platform/sound/null/NullSoundDevice.h"

namespace platform {
namespace sound {

BufferId NullSoundDevice::CreateBuffer(const PcmFormat& format, const void*, std::size_t, bool)
{
    if (!format.IsPlayable())
        return kNoHandle;
    // Buffers and sources draw from one counter that starts at 1, so early handles never equal
    // kNoHandle or each other.
    const BufferId id = nextHandle_++;
    buffers_[id] = true;
    return id;
}

bool NullSoundDevice::FillBuffer(BufferId buffer, const PcmFormat& format, const void*, std::size_t)
{
    return buffers_.count(buffer) != 0 && format.IsPlayable();
}

void NullSoundDevice::DeleteBuffer(BufferId buffer) { buffers_.erase(buffer); }

SourceId NullSoundDevice::CreateSource(SourceKind)
{
    const SourceId id = nextHandle_++;
    sources_[id] = NullSource{};
    return id;
}

void NullSoundDevice::DeleteSource(SourceId source) { sources_.erase(source); }

// The buffer itself is not recorded, so a source with a single attached buffer has a queue count
// of 0.
void NullSoundDevice::AttachBuffer(SourceId source, BufferId)
{
    auto it = sources_.find(source);
    if (it != sources_.end()) {
        it->second.queued = 0;
        it->second.playing = false;
    }
}

void NullSoundDevice::QueueBuffer(SourceId source, BufferId)
{
    auto it = sources_.find(source);
    if (it != sources_.end())
        ++it->second.queued;
}

void NullSoundDevice::Play(SourceId source, bool loop)
{
    auto it = sources_.find(source);
    // After AttachBuffer alone, Play without `loop` leaves the source stopped; with two queued
    // buffers it counts as playing.
    if (it != sources_.end())
        it->second.playing = loop || it->second.queued > 0;
}

void NullSoundDevice::Stop(SourceId source)
{
    auto it = sources_.find(source);
    if (it != sources_.end())
        it->second.playing = false;
}

bool NullSoundDevice::IsPlaying(SourceId source)
{
    auto it = sources_.find(source);
    // An unknown source is simply not playing.
    return it != sources_.end() && it->second.playing;
}

}  // namespace sound
}  // namespace platform
