/*
 * Plays sound through an OpenAL context, either on the default output or on a loopback device
 * whose mix the caller pulls with RenderFrames. Both factories build a Handles block, wrap it in a
 * device object and finish in StartContext, so a failure there is cleaned up by the destructor.
 * Nearly all later calls first go through MakeCurrent, because OpenAL acts on whichever context is
 * current. Buffer and source names are kept in sets, which guard deletion and refilling and let
 * the destructor release what remains.
 */
#include "platform/sound/openal/OpenALSoundDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <set>
#include <vector>

#include "platform/sound/PcmDownmix.h"

namespace platform {
namespace sound {

// Owned by one device object and released in its destructor, as the struct itself frees nothing.
struct OpenALSoundDevice::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Set only for a loopback device; RenderFrames takes null to mean that there is nothing to
    // pull from.
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::set<ALuint> buffers;
    std::set<ALuint> sources;
};

namespace {

// Expects a playable format: any channel count but 1 is read as stereo, and any width but 8 as
// 16-bit.
ALenum AlFormatOf(const PcmFormat& format)
{
    if (format.channels == 1)
        return format.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return format.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

// Game frame (left-handed) to OpenAL's right-handed frame.
void ToAl(const Vec3& v, ALfloat* out)
{
    out[0] = v.x;
    out[1] = v.y;
    // Flipping one axis changes the handedness: (1, 2, 3) becomes (1, 2, -3). Positions,
    // velocities and directions must all go through this, or they would disagree.
    out[2] = -v.z;
}

// Whole frames only: OpenAL refuses a size that is not a multiple of the frame size.
std::size_t WholeFrames(const PcmFormat& format, std::size_t bytes)
{
    // The frame size must not be 0, which IsPlayable ensures. For 16-bit stereo, 10 bytes are cut
    // to 8.
    const std::size_t frame = static_cast<std::size_t>(format.BytesPerFrame());
    return bytes - bytes % frame;
}

}  // namespace

OpenALSoundDevice::OpenALSoundDevice(std::unique_ptr<Handles> handles, int samplesPerSecond, int channels)
    : handles_(std::move(handles)), samplesPerSecond_(samplesPerSecond), channels_(channels)
{
}

// The order matters: OpenAL will not delete a buffer that a source still holds, so sources are
// stopped, detached and deleted first. The context is then released before it is destroyed, and
// the device is closed last. A device whose context was never created skips straight to the
// closing.
OpenALSoundDevice::~OpenALSoundDevice()
{
    if (handles_->context != nullptr) {
        MakeCurrent();
        for (ALuint source : handles_->sources) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
            alDeleteSources(1, &source);
        }
        for (ALuint buffer : handles_->buffers)
            alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(handles_->context);
    }
    if (handles_->device != nullptr)
        alcCloseDevice(handles_->device);
}

std::unique_ptr<OpenALSoundDevice> OpenALSoundDevice::OpenDefault(int samplesPerSecond, std::string* error)
{
    auto handles = std::make_unique<Handles>();
    handles->device = alcOpenDevice(nullptr);
    if (handles->device == nullptr) {
        if (error)
            *error = "no default sound output device";
        return nullptr;
    }
    // The attribute list is made of key and value pairs ended by a 0.
    const ALCint attributes[] = {ALC_FREQUENCY, samplesPerSecond, 0};
    handles->context = alcCreateContext(handles->device, attributes);
    // Wrapped before the context is checked, so that if StartContext fails, the destructor closes
    // the device.
    std::unique_ptr<OpenALSoundDevice> device(new OpenALSoundDevice(std::move(handles), samplesPerSecond, 2));
    if (!device->StartContext(error))
        return nullptr;
    return device;
}

std::unique_ptr<OpenALSoundDevice> OpenALSoundDevice::OpenLoopback(int samplesPerSecond, int channels,
                                                                   std::string* error)
{
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        if (error)
            *error = "the OpenAL library has no loopback device";
        return nullptr;
    }
    // Extension functions are looked up at run time, since a library need not export them.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto handles = std::make_unique<Handles>();
    handles->renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    handles->device = openLoopback ? openLoopback(nullptr) : nullptr;
    if (handles->device == nullptr || handles->renderSamples == nullptr) {
        if (error)
            *error = "cannot open an OpenAL loopback device";
        // No device object owns the handle yet, so it has to be closed by hand here.
        if (handles->device)
            alcCloseDevice(handles->device);
        return nullptr;
    }
    // The sample type must stay 16-bit to match the short output of RenderFrames. HRTF is turned
    // off so that no headphone filtering alters the mix.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,     ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,            samplesPerSecond,
                                 ALC_HRTF_SOFT,            ALC_FALSE,
                                 0};
    handles->context = alcCreateContext(handles->device, attributes);
    // Any channel count other than 1 is stored as 2, in line with the stereo layout requested
    // above.
    std::unique_ptr<OpenALSoundDevice> device(
        new OpenALSoundDevice(std::move(handles), samplesPerSecond, channels == 1 ? 1 : 2));
    if (!device->StartContext(error))
        return nullptr;
    return device;
}

bool OpenALSoundDevice::StartContext(std::string* error)
{
    if (handles_->context == nullptr) {
        if (error)
            *error = "cannot create an OpenAL context";
        return false;
    }
    MakeCurrent();
    // With this model and a rolloff of 1, a source with minimum distance 2 heard from 8 away has
    // gain 2 / 8 = 0.25. SetDistances relies on it.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // A factor of 0 turns off the pitch shift, so the velocities passed on are not heard.
    alDopplerFactor(0.0f);
    return true;
}

// The current context is shared by the whole process, so another device may have replaced it since
// the last call. Comparing first avoids a needless switch.
void OpenALSoundDevice::MakeCurrent() const
{
    if (alcGetCurrentContext() != handles_->context)
        alcMakeContextCurrent(handles_->context);
}

// `out` must have room for `frames` times the channel count of shorts.
bool OpenALSoundDevice::RenderFrames(short* out, int frames)
{
    if (handles_->renderSamples == nullptr)
        return false;
    MakeCurrent();
    handles_->renderSamples(handles_->device, out, frames);
    return true;
}

BufferId OpenALSoundDevice::CreateBuffer(const PcmFormat& format, const void* pcm, std::size_t bytes, bool mono)
{
    if (!format.IsPlayable())
        return kNoHandle;
    MakeCurrent();
    ALuint buffer = 0;
    // Clears an error left by an earlier call, so that the check below speaks only for
    // alGenBuffers.
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR)
        return kNoHandle;
    // Must come before FillBuffer, which refuses names that are not in the set.
    handles_->buffers.insert(buffer);
    if (!mono || format.channels == 1) {
        FillBuffer(buffer, format, pcm, bytes);
        return buffer;
    }
    // The folded data has one channel, so the format passed along must say so too, or it would
    // play as stereo at double speed.
    PcmFormat monoFormat = format;
    monoFormat.channels = 1;
    const std::vector<unsigned char> folded = DownmixToMono(format, pcm, bytes);
    FillBuffer(buffer, monoFormat, folded.data(), folded.size());
    return buffer;
}

bool OpenALSoundDevice::FillBuffer(BufferId buffer, const PcmFormat& format, const void* pcm, std::size_t bytes)
{
    if (!format.IsPlayable() || handles_->buffers.count(buffer) == 0)
        return false;
    MakeCurrent();
    alGetError();
    // The data is copied by this call, so the caller's block, or the temporary folded one, may go
    // away afterwards.
    alBufferData(buffer, AlFormatOf(format), pcm, static_cast<ALsizei>(WholeFrames(format, bytes)),
                 format.samplesPerSecond);
    return alGetError() == AL_NO_ERROR;
}

void OpenALSoundDevice::DeleteBuffer(BufferId buffer)
{
    // Names that this device does not hold are ignored, so a repeated delete has no effect.
    if (handles_->buffers.erase(buffer) == 0)
        return;
    MakeCurrent();
    ALuint name = buffer;
    alDeleteBuffers(1, &name);
}

SourceId OpenALSoundDevice::CreateSource(SourceKind kind)
{
    MakeCurrent();
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR)
        return kNoHandle;
    handles_->sources.insert(source);
    if (kind == SourceKind::Flat) {
        // Relative to the listener at offset 0, and with no rolloff: the sound follows the
        // listener and distance never weakens it.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    } else {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    }
    return source;
}

void OpenALSoundDevice::DeleteSource(SourceId source)
{
    if (handles_->sources.erase(source) == 0)
        return;
    MakeCurrent();
    ALuint name = source;
    alSourceStop(name);
    alSourcei(name, AL_BUFFER, 0);
    alDeleteSources(1, &name);
}

void OpenALSoundDevice::AttachBuffer(SourceId source, BufferId buffer)
{
    MakeCurrent();
    // OpenAL refuses to change the buffer of a playing source, so it is stopped first. kNoHandle
    // is 0, which is also OpenAL's value for no buffer.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
}

// A source that holds a single attached buffer refuses a queue until AttachBuffer with kNoHandle
// has detached it.
void OpenALSoundDevice::QueueBuffer(SourceId source, BufferId buffer)
{
    MakeCurrent();
    ALuint name = buffer;
    alSourceQueueBuffers(source, 1, &name);
}

int OpenALSoundDevice::ProcessedBufferCount(SourceId source)
{
    MakeCurrent();
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    return processed;
}

BufferId OpenALSoundDevice::UnqueueBuffer(SourceId source)
{
    // Asking to unqueue a buffer that is still pending would be an OpenAL error. This call also
    // makes the context current for the lines below.
    if (ProcessedBufferCount(source) <= 0)
        return kNoHandle;
    ALuint name = 0;
    alSourceUnqueueBuffers(source, 1, &name);
    return name;
}

void OpenALSoundDevice::SetGain(SourceId source, float gain)
{
    MakeCurrent();
    alSourcef(source, AL_GAIN, gain);
}

void OpenALSoundDevice::SetPosition(SourceId source, const Vec3& position)
{
    MakeCurrent();
    ALfloat v[3];
    ToAl(position, v);
    alSourcefv(source, AL_POSITION, v);
}

void OpenALSoundDevice::SetVelocity(SourceId source, const Vec3& velocity)
{
    MakeCurrent();
    ALfloat v[3];
    ToAl(velocity, v);
    alSourcefv(source, AL_VELOCITY, v);
}

void OpenALSoundDevice::SetDistances(SourceId source, float minDistance, float maxDistance)
{
    MakeCurrent();
    // The reference distance is where the gain is still full, and the clamped model stops the fall
    // at the maximum.
    alSourcef(source, AL_REFERENCE_DISTANCE, minDistance);
    alSourcef(source, AL_MAX_DISTANCE, maxDistance);
}

void OpenALSoundDevice::Play(SourceId source, bool loop)
{
    MakeCurrent();
    ALint type = AL_UNDETERMINED;
    alGetSourcei(source, AL_SOURCE_TYPE, &type);
    // Looping a queue would repeat all of it and no buffer would ever count as processed, so a
    // stream waiting to refill its blocks would stall. The flag is written each time because a
    // source keeps its old setting.
    alSourcei(source, AL_LOOPING, loop && type != AL_STREAMING ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
}

void OpenALSoundDevice::Stop(SourceId source)
{
    MakeCurrent();
    alSourceStop(source);
}

bool OpenALSoundDevice::IsPlaying(SourceId source)
{
    MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // Initial, paused and stopped sources all give false, including a stream that has run out of
    // queued buffers.
    return state == AL_PLAYING;
}

void OpenALSoundDevice::SetListener(const Vec3& position, const Vec3& velocity, const Vec3& front, const Vec3& up)
{
    MakeCurrent();
    // OpenAL takes the orientation as six floats, the front vector followed by the up vector.
    ALfloat p[3], v[3], orientation[6];
    ToAl(position, p);
    ToAl(velocity, v);
    ToAl(front, orientation);
    ToAl(up, orientation + 3);
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_VELOCITY, v);
    alListenerfv(AL_ORIENTATION, orientation);
}

}  // namespace sound
}  // namespace platform
