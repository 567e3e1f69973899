#pragma once
// The mixer the engine plays through: PCM buffers, sources that play them (one buffer, or a queue of
// buffers for streamed music) and the one listener. Backends: OpenAL Soft (openal/) and silence (null/).
#include <cstddef>

#include "platform/sound/SoundTypes.h"

namespace platform {
namespace sound {

class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    // A short name for messages ("OpenAL Soft", "null").
    virtual const char* Name() const = 0;
    // True when nothing is ever heard (the null backend).
    virtual bool IsSilent() const = 0;

    // A buffer holding a copy of the PCM bytes; `mono` folds a stereo layout down to one channel, which
    // positional sources need. Returns kNoHandle when the layout is not playable.
    virtual BufferId CreateBuffer(const PcmFormat& format, const void* pcm, std::size_t bytes, bool mono) = 0;
    // Replaces the contents of a buffer that no source is playing (a streamed block being refilled).
    virtual bool FillBuffer(BufferId buffer, const PcmFormat& format, const void* pcm, std::size_t bytes) = 0;
    virtual void DeleteBuffer(BufferId buffer) = 0;

    virtual SourceId CreateSource(SourceKind kind) = 0;
    // Stops the source and detaches whatever it plays.
    virtual void DeleteSource(SourceId source) = 0;
    // Makes `buffer` the one buffer the source plays; kNoHandle detaches it and empties its queue.
    virtual void AttachBuffer(SourceId source, BufferId buffer) = 0;
    virtual void QueueBuffer(SourceId source, BufferId buffer) = 0;
    // Queued buffers that have been played through and may be taken off and refilled.
    virtual int ProcessedBufferCount(SourceId source) = 0;
    // Takes the oldest played-through buffer off the queue; kNoHandle when there is none.
    virtual BufferId UnqueueBuffer(SourceId source) = 0;

    // Linear gain, 0 silent, 1 full.
    virtual void SetGain(SourceId source, float gain) = 0;
    // Positional sources only; game (left-handed) coordinates.
    virtual void SetPosition(SourceId source, const Vec3& position) = 0;
    virtual void SetVelocity(SourceId source, const Vec3& velocity) = 0;
    // Inverse distance, clamped: full gain up to minDistance, min/d beyond it, no further fall past maxDistance.
    virtual void SetDistances(SourceId source, float minDistance, float maxDistance) = 0;

    // Plays from the start (a single buffer) or from the head of the queue; `loop` repeats a single buffer.
    virtual void Play(SourceId source, bool loop) = 0;
    virtual void Stop(SourceId source) = 0;
    virtual bool IsPlaying(SourceId source) = 0;

    // The listener's place, movement and orientation, game coordinates.
    virtual void SetListener(const Vec3& position, const Vec3& velocity, const Vec3& front, const Vec3& up) = 0;
};

}  // namespace sound
}  // namespace platform
