#pragma once
// The silent mixer: used when no sound device can be opened, and by the server. It keeps just enough
// state that the callers' bookkeeping behaves: a one-shot sound ends at once, a looping sound or a
// stream plays until stopped, and streamed blocks are never used up.
#include <map>

#include "platform/sound/SoundDevice.h"

namespace platform {
namespace sound {

class NullSoundDevice final : public SoundDevice {
public:
    const char* Name() const override { return "null"; }
    bool IsSilent() const override { return true; }

    BufferId CreateBuffer(const PcmFormat& format, const void* pcm, std::size_t bytes, bool mono) override;
    bool FillBuffer(BufferId buffer, const PcmFormat& format, const void* pcm, std::size_t bytes) override;
    void DeleteBuffer(BufferId buffer) override;

    SourceId CreateSource(SourceKind kind) override;
    void DeleteSource(SourceId source) override;
    void AttachBuffer(SourceId source, BufferId buffer) override;
    void QueueBuffer(SourceId source, BufferId buffer) override;
    int ProcessedBufferCount(SourceId source) override { return 0; }
    BufferId UnqueueBuffer(SourceId source) override { return kNoHandle; }

    void SetGain(SourceId, float) override {}
    void SetPosition(SourceId, const Vec3&) override {}
    void SetVelocity(SourceId, const Vec3&) override {}
    void SetDistances(SourceId, float, float) override {}

    void Play(SourceId source, bool loop) override;
    void Stop(SourceId source) override;
    bool IsPlaying(SourceId source) override;

    void SetListener(const Vec3&, const Vec3&, const Vec3&, const Vec3&) override {}

    int LiveBufferCount() const { return static_cast<int>(buffers_.size()); }
    int LiveSourceCount() const { return static_cast<int>(sources_.size()); }

private:
    struct NullSource {
        int queued = 0;
        bool playing = false;
    };

    std::uint32_t nextHandle_ = 1;
    std::map<BufferId, bool> buffers_;
    std::map<SourceId, NullSource> sources_;
};

}  // namespace sound
}  // namespace platform
