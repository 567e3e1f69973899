#pragma once
// The OpenAL Soft mixer. Either the system's default output, or a loopback device that mixes only when
// asked (RenderFrames), which makes rendered output exact and repeatable for tests.
// Game vectors are left-handed; OpenAL's frame is right-handed, so z is negated on the way in.
#include <memory>
#include <string>

#include "platform/sound/SoundDevice.h"

namespace platform {
namespace sound {

class OpenALSoundDevice final : public SoundDevice {
public:
    ~OpenALSoundDevice() override;

    // The default output device at the given mixing rate; null (with `error` set) when there is none.
    static std::unique_ptr<OpenALSoundDevice> OpenDefault(int samplesPerSecond, std::string* error);
    // A loopback device mixing interleaved signed 16-bit frames of `channels` (1 or 2) at the rate.
    static std::unique_ptr<OpenALSoundDevice> OpenLoopback(int samplesPerSecond, int channels, std::string* error);

    // Loopback only: mixes the next `frames` frames into `out` (frames × channels samples).
    bool RenderFrames(short* out, int frames);
    int Channels() const { return channels_; }
    int SamplesPerSecond() const { return samplesPerSecond_; }

    const char* Name() const override { return "OpenAL Soft"; }
    bool IsSilent() const override { return false; }

    BufferId CreateBuffer(const PcmFormat& format, const void* pcm, std::size_t bytes, bool mono) override;
    bool FillBuffer(BufferId buffer, const PcmFormat& format, const void* pcm, std::size_t bytes) override;
    void DeleteBuffer(BufferId buffer) override;

    SourceId CreateSource(SourceKind kind) override;
    void DeleteSource(SourceId source) override;
    void AttachBuffer(SourceId source, BufferId buffer) override;
    void QueueBuffer(SourceId source, BufferId buffer) override;
    int ProcessedBufferCount(SourceId source) override;
    BufferId UnqueueBuffer(SourceId source) override;

    void SetGain(SourceId source, float gain) override;
    void SetPosition(SourceId source, const Vec3& position) override;
    void SetVelocity(SourceId source, const Vec3& velocity) override;
    void SetDistances(SourceId source, float minDistance, float maxDistance) override;

    void Play(SourceId source, bool loop) override;
    void Stop(SourceId source) override;
    bool IsPlaying(SourceId source) override;

    void SetListener(const Vec3& position, const Vec3& velocity, const Vec3& front, const Vec3& up) override;

private:
    struct Handles;
    explicit OpenALSoundDevice(std::unique_ptr<Handles> handles, int samplesPerSecond, int channels);
    void MakeCurrent() const;
    bool StartContext(std::string* error);

    std::unique_ptr<Handles> handles_;
    int samplesPerSecond_;
    int channels_;
};

}  // namespace sound
}  // namespace platform
