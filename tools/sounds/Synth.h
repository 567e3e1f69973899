#pragma once
// Small synthesiser for the game's effects: oscillators with pitch glides, seeded noise, envelopes, mixing.
#include <cstdint>

#include "tools/sounds/PcmClip.h"

namespace soundgen {

enum class Wave { Sine, Square, Saw, Noise };

// One sound event: a wave gliding from startHz to endHz (exponentially) over `seconds`, with a linear
// attack and an exponential decay (decayPerSecond 0 keeps it level), starting at `offset` seconds.
struct Voice {
    Wave wave = Wave::Sine;
    float startHz = 440.0f;
    float endHz = 440.0f;
    float seconds = 0.2f;
    float amplitude = 0.3f;
    float attack = 0.005f;
    float decayPerSecond = 0.0f;
    float offset = 0.0f;
    std::uint32_t seed = 1;
    // 0..1: one-pole low-pass on noise (1 passes everything).
    float brightness = 1.0f;
};

// A silent mono clip long enough for every voice, with every voice mixed in, and a short fade at the end
// so no clip ends on a click.
PcmClip Render(const Voice* voices, int count, int samplesPerSecond = 22050);

// The same clip on two channels, the right one `pan` (-1 left .. 1 right) weighted.
PcmClip ToStereo(const PcmClip& mono, float pan);

}  // namespace soundgen
