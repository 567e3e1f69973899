/*
 * Renders voices into one mono clip by adding them sample by sample. Render sizes a silent buffer
 * for the latest voice end, has MixVoice add each voice at its offset, then fades the tail.
 * Oscillator supplies the pitched waves, while noise comes from a seeded generator private to each
 * voice, so results don't depend on mixing order beyond float rounding.
 */
#include "tools/sounds/Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A repeatable noise source: the same seed always gives the same clip.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : state(seed ? seed : 1) {}
    float Next()
    {
        state = state * 1664525u + 1013904223u;
        // Uses the middle 16 bits, mapping 0..65535 to -1 up to just below 1.
        return static_cast<float>((state >> 8) & 0xFFFF) / 32768.0f - 1.0f;
    }

private:
    std::uint32_t state;
};

float Oscillator(Wave wave, double phase)
{
    // Keeps only the fraction of the phase, so whole cycles drop out.
    const double cycle = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return static_cast<float>(std::sin(kTwoPi * cycle));
    case Wave::Square:
        return cycle < 0.5 ? 0.6f : -0.6f;
    case Wave::Saw:
        return static_cast<float>(2.0 * cycle - 1.0) * 0.6f;
    case Wave::Noise:
        break;
    }
    return 0.0f;
}

void MixVoice(const Voice& voice, PcmClip& clip)
{
    const int rate = clip.samplesPerSecond;
    const int first = static_cast<int>(voice.offset * rate);
    const int frames = static_cast<int>(voice.seconds * rate);
    NoiseSource noise(voice.seed);
    double phase = 0.0;
    float filtered = 0.0f;
    // The second test stops a voice at the clip's end should rounding push it past.
    for (int i = 0; i < frames && first + i < clip.Frames(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float progress = static_cast<float>(i) / std::max(frames, 1);
        // Equal times give equal pitch ratios: 300 to 1200 Hz passes 600 halfway. startHz must not
        // be zero.
        const double hz = voice.startHz * std::pow(voice.endHz / voice.startHz, progress);
        // Summing phase keeps the wave continuous while the pitch moves.
        phase += hz / rate;
        float value;
        if (voice.wave == Wave::Noise) {
            filtered += voice.brightness * (noise.Next() - filtered);
            value = filtered;
        } else {
            value = Oscillator(voice.wave, phase);
        }
        const float attack = voice.attack > 0.0f ? std::min(1.0f, t / voice.attack) : 1.0f;
        const float decay = std::exp(-voice.decayPerSecond * t);
        clip.samples[static_cast<std::size_t>(first + i)] += value * voice.amplitude * attack * decay;
    }
}

}  // namespace

PcmClip Render(const Voice* voices, int count, int samplesPerSecond)
{
    float length = 0.0f;
    for (int i = 0; i < count; ++i)
        length = std::max(length, voices[i].offset + voices[i].seconds);
    PcmClip clip;
    clip.channels = 1;
    clip.samplesPerSecond = samplesPerSecond;
    // The extra sample keeps the clip non-empty even with no voices.
    clip.samples.assign(static_cast<std::size_t>(length * samplesPerSecond) + 1, 0.0f);
    for (int i = 0; i < count; ++i)
        MixVoice(voices[i], clip);
    // 5 ms, or 110 frames at 22,050 Hz; the last sample becomes exactly zero.
    const int fade = std::min(clip.Frames(), samplesPerSecond / 200);
    for (int i = 0; i < fade; ++i)
        clip.samples[clip.samples.size() - 1 - static_cast<std::size_t>(i)] *= static_cast<float>(i) / fade;
    return clip;
}

PcmClip ToStereo(const PcmClip& mono, float pan)
{
    PcmClip stereo;
    stereo.channels = 2;
    stereo.samplesPerSecond = mono.samplesPerSecond;
    stereo.samples.resize(mono.samples.size() * 2);
    // Panning only lowers the far side: 0.5 gives left 0.5, right 1.
    const float left = std::min(1.0f, 1.0f - pan);
    const float right = std::min(1.0f, 1.0f + pan);
    for (std::size_t i = 0; i < mono.samples.size(); ++i) {
        stereo.samples[i * 2] = mono.samples[i] * left;
        stereo.samples[i * 2 + 1] = mono.samples[i] * right;
    }
    return stereo;
}

}  // namespace soundgen
