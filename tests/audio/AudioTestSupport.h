#pragma once
// Shared pieces of the audio tests: fixture files in a scratch folder, synthesised clips, an audio manager
// mixing into an OpenAL Soft loopback device, and level measurements of what it rendered.
#include <memory>
#include <string>
#include <vector>

#include "core/Audio/AudioManager.h"
#include "platform/sound/openal/OpenALSoundDevice.h"
#include "tools/sounds/PcmClip.h"

namespace audiotest {

constexpr int kRate = 22050;

// A folder under the build tree for the running test alone, emptied when the test starts.
std::string ScratchDir(const std::string& testName);
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// A sine of `hz` at `amplitude`, mono or stereo (same signal in both channels).
soundgen::PcmClip SineClip(float seconds, float hz, float amplitude, int channels = 1);
// `silence` seconds of silence, then a sine to `seconds`.
soundgen::PcmClip LateSineClip(float seconds, float silence, float hz, float amplitude);

struct Levels {
    double left = 0.0;
    double right = 0.0;
    double Both() const { return (left + right) / 2.0; }
};

// Interleaved stereo frames as the loopback device renders them.
class Rendered {
public:
    std::vector<short> samples;
    int Frames() const { return static_cast<int>(samples.size() / 2); }
    // RMS of frames [first, first + count), per channel, in full-scale units (1.0 = 32767).
    Levels Rms(int first, int count) const;
    Levels Rms() const { return Rms(0, Frames()); }
    // The lowest RMS of consecutive windows of `window` frames over [first, first + count).
    double QuietestWindow(int first, int count, int window) const;
};

// An audio manager playing into a loopback device; the test drives frames by hand.
class LoopbackMixer {
public:
    LoopbackMixer();
    tessel::AudioManager& Manager() { return manager; }
    bool Ready() const { return device != nullptr; }
    const std::string& Error() const { return error; }

    // Renders `seconds` of audio with no frame updates (a stall).
    Rendered Render(double seconds);
    // Renders `seconds` in frames of `frameSeconds`, calling Update after each.
    Rendered RunFrames(double seconds, double frameSeconds = 0.016);

private:
    tessel::AudioManager manager;
    platform::sound::OpenALSoundDevice* device = nullptr;
    std::string error;
};

}  // namespace audiotest
