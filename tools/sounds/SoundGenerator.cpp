// Writes the game's sound effects (mono WAV, 22,050 Hz) and music loops (stereo, WAV and Ogg Vorbis) into
// the folder named on the command line. Every file is synthesised here from the recipes below.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/sounds/OggWriter.h"
#include "tools/sounds/Synth.h"
#include "tools/sounds/WavWriter.h"

using soundgen::PcmClip;
using soundgen::Voice;
using soundgen::Wave;

namespace {

// The variant number shifts pitch and noise seed, so every file of a numbered family differs.
float Detune(int variant) { return 1.0f + 0.06f * static_cast<float>(variant); }

// Fills in a Voice from positional arguments. The attack is not among them, so every recipe here
// keeps the 0.005 s default. A decay of 10 brings the level down to about 37% after 0.1 s.
Voice Make(Wave wave, float startHz, float endHz, float seconds, float amplitude, float decay, float offset = 0.0f,
           std::uint32_t seed = 1, float brightness = 1.0f)
{
    Voice v;
    v.wave = wave;
    v.startHz = startHz;
    v.endHz = endHz;
    v.seconds = seconds;
    v.amplitude = amplitude;
    v.decayPerSecond = decay;
    v.offset = offset;
    v.seed = seed;
    v.brightness = brightness;
    return v;
}

// The clip lasts until the end of the latest voice, so recipes set their length only through
// offsets and durations.
PcmClip Of(std::vector<Voice> voices) { return soundgen::Render(voices.data(), static_cast<int>(voices.size())); }

// A steady tone, as start and end pitch are equal. At 0.03 s the decay still leaves about 40% of
// the level, and the fade in Render takes the rest to zero.
PcmClip Blip(float hz, float seconds) { return Of({Make(Wave::Sine, hz, hz, seconds, 0.35f, 30.0f)}); }

// Each note starts one step after the previous one but lasts one and a half, so neighbours overlap
// by half a step. Two notes at step 0.06 start at 0 and 0.06 s, last 0.09 s each and give a 0.15 s
// clip.
PcmClip Arpeggio(std::vector<float> notes, float step, Wave wave)
{
    std::vector<Voice> voices;
    for (std::size_t i = 0; i < notes.size(); ++i)
        voices.push_back(Make(wave, notes[i], notes[i], step * 1.5f, 0.25f, 8.0f, step * i));
    return Of(voices);
}

// Robot voices are square chirps, zombie voices growling saws with breath noise.
PcmClip HeroCue(bool robot, int cue)
{
    // Each cue raises the pitch by 9% of 220 Hz: cue 0 gives 220 Hz, cue 11 about 438 Hz.
    const float base = 220.0f * (1.0f + 0.09f * cue);
    // The second chirp starts at 0.1 s, 0.01 s after the first ends, so the two are heard apart.
    // The first rises and the second falls.
    if (robot)
        return Of({Make(Wave::Square, base * 2, base * 2.5f, 0.09f, 0.2f, 10.0f),
                   Make(Wave::Square, base * 3, base * 2, 0.09f, 0.2f, 10.0f, 0.1f)});
    // Noise ignores its pitch, but MixVoice still divides endHz by startHz, so noise voices pass 1
    // and 1 rather than zeros. The seed follows the cue, which gives each cue its own breath.
    return Of({Make(Wave::Saw, base * 0.6f, base * 0.45f, 0.3f, 0.3f, 6.0f),
               Make(Wave::Noise, 1, 1, 0.3f, 0.12f, 8.0f, 0.0f, 7 + cue, 0.2f)});
}

// A recipe for one output file or a numbered series. Nothing is synthesised until main calls make,
// with 0 for a single file and 1 to count for a series.
struct Family {
    std::string prefix;  // file name without number and extension
    int count;           // 0: a single file without a number
    std::function<PcmClip(int)> make;
};

// Builds the list of effect recipes: the literal table first, then twelve cues for each of the two
// heroes.
std::vector<Family> Effects()
{
    // Noise seeds of the numbered families start from multiples of ten plus the variant, for
    // instance 11 to 19 for biglaserhit and 21 to 28 for bloodspray. With at most nine variants
    // each, these families never share a noise sequence.
    std::vector<Family> list = {
        {"buttonclick", 0, [](int) { return Blip(1400, 0.06f); }},
        {"mouseover", 0, [](int) { return Blip(2200, 0.03f); }},
        {"tooltip", 0, [](int) { return Arpeggio({880, 1320}, 0.06f, Wave::Sine); }},
        {"endgame_winner", 0, [](int) { return Arpeggio({523, 659, 784, 1046}, 0.18f, Wave::Square); }},
        {"endgame_loser", 0, [](int) { return Arpeggio({392, 330, 262, 196}, 0.22f, Wave::Saw); }},
        {"squad_set", 0, [](int) { return Arpeggio({660, 990}, 0.05f, Wave::Square); }},
        {"squad_select", 0, [](int) { return Blip(990, 0.08f); }},
        {"unit_select_robot", 0, [](int) { return HeroCue(true, 11); }},
        {"unit_select_zombie", 0, [](int) { return HeroCue(false, 11); }},
        {"unit_death_robot", 0,
         [](int) { return Of({Make(Wave::Square, 600, 80, 0.5f, 0.25f, 4.0f),
                              Make(Wave::Noise, 1, 1, 0.4f, 0.2f, 6.0f, 0.0f, 3, 0.5f)}); }},
        {"unit_death_zombie", 0,
         [](int) { return Of({Make(Wave::Saw, 180, 60, 0.6f, 0.3f, 3.0f),
                              Make(Wave::Noise, 1, 1, 0.5f, 0.15f, 5.0f, 0.0f, 4, 0.15f)}); }},
        {"biglaserhit", 9,
         [](int v) { return Of({Make(Wave::Saw, 1800 * Detune(v), 300, 0.25f, 0.3f, 10.0f),
                                Make(Wave::Noise, 1, 1, 0.2f, 0.2f, 15.0f, 0.0f, 10 + v, 0.6f)}); }},
        {"bloodspray", 8, [](int v) { return Of({Make(Wave::Noise, 1, 1, 0.35f, 0.35f, 9.0f, 0.0f, 20 + v, 0.25f)}); }},
        {"empdischarge", 3,
         [](int v) { return Of({Make(Wave::Sine, 90 * Detune(v), 40, 0.6f, 0.4f, 4.0f),
                                Make(Wave::Noise, 1, 1, 0.5f, 0.15f, 5.0f, 0.0f, 30 + v, 0.8f)}); }},
        {"energyrecharge", 4, [](int v) { return Of({Make(Wave::Sine, 300 * Detune(v), 1200, 0.5f, 0.3f, 1.0f)}); }},
        {"explosion", 5,
         [](int v) { return Of({Make(Wave::Noise, 1, 1, 0.9f, 0.5f, 4.0f, 0.0f, 40 + v, 0.12f),
                                Make(Wave::Sine, 70 * Detune(v), 35, 0.7f, 0.4f, 4.0f)}); }},
        {"lightning", 8,
         [](int v) { return Of({Make(Wave::Noise, 1, 1, 0.6f, 0.45f, 5.0f, 0.0f, 50 + v, 0.9f),
                                Make(Wave::Saw, 120 * Detune(v), 60, 0.5f, 0.2f, 5.0f, 0.02f)}); }},
        {"magicalfountain", 4,
         [](int v) { return Arpeggio({660 * Detune(v), 880 * Detune(v), 1100 * Detune(v)}, 0.1f, Wave::Sine); }},
        {"missilefly", 4,
         [](int v) { return Of({Make(Wave::Noise, 1, 1, 1.0f, 0.2f, 0.0f, 0.0f, 60 + v, 0.35f),
                                Make(Wave::Sine, 200 * Detune(v), 200 * Detune(v), 1.0f, 0.1f, 0.0f)}); }},
        {"missilehit", 9,
         [](int v) { return Of({Make(Wave::Noise, 1, 1, 0.45f, 0.45f, 7.0f, 0.0f, 70 + v, 0.3f),
                                Make(Wave::Sine, 110 * Detune(v), 50, 0.4f, 0.3f, 6.0f)}); }},
        {"missilelaunch", 2,
         [](int v) { return Of({Make(Wave::Noise, 1, 1, 0.5f, 0.35f, 3.0f, 0.0f, 80 + v, 0.5f),
                                Make(Wave::Saw, 150 * Detune(v), 400, 0.4f, 0.15f, 3.0f)}); }},
        {"pulsecannonhit", 4,
         [](int v) { return Of({Make(Wave::Square, 500 * Detune(v), 150, 0.18f, 0.25f, 12.0f)}); }},
        {"corrosivefly", 0,
         [](int) { return Of({Make(Wave::Noise, 1, 1, 1.0f, 0.2f, 0.0f, 0.0f, 91, 0.08f),
                              Make(Wave::Saw, 90, 95, 1.0f, 0.08f, 0.0f)}); }},
        {"corrosivehit", 0, [](int) { return Of({Make(Wave::Noise, 1, 1, 0.5f, 0.35f, 6.0f, 0.0f, 92, 0.1f)}); }},
        {"emplaunch", 0, [](int) { return Of({Make(Wave::Sine, 200, 900, 0.35f, 0.3f, 3.0f)}); }},
        {"ionstrike_build", 0, [](int) { return Of({Make(Wave::Saw, 100, 800, 1.2f, 0.25f, 0.5f)}); }},
        {"ionstrike_release", 0,
         [](int) { return Of({Make(Wave::Noise, 1, 1, 0.8f, 0.5f, 3.5f, 0.0f, 93, 0.7f),
                              Make(Wave::Sine, 900, 60, 0.7f, 0.35f, 3.0f)}); }},
        {"meteorstrike", 0,
         [](int) { return Of({Make(Wave::Noise, 1, 1, 1.2f, 0.55f, 2.5f, 0.0f, 94, 0.1f),
                              Make(Wave::Sine, 55, 30, 1.0f, 0.45f, 3.0f)}); }},
        {"minigun_fire", 1,
         [](int) {
             // Six bursts of 0.05 s start 0.06 s apart, leaving 0.01 s of silence between shots
             // and a clip of 0.35 s. Each has its own seed, so the shots are not identical. A
             // count of 1, unlike 0, puts the number in the file name.
             std::vector<Voice> shots;
             for (int i = 0; i < 6; ++i)
                 shots.push_back(Make(Wave::Noise, 1, 1, 0.05f, 0.4f, 40.0f, 0.06f * i, 95 + i, 0.6f));
             return Of(shots);
         }},
    };
    // The position in this array is the cue number that sets the pitch, so reordering names
    // changes their sounds. The inner loop's bound of 12 must match the number of entries.
    const char* cues[] = {"order_attack",      "order_defend",      "order_move",     "order_moveattack",
                          "order_stop",        "formation_skirmish", "formation_phalanx", "formation_line",
                          "formation_circle",  "cast1",             "cast2",          "cast3"};
    for (int hero = 0; hero < 2; ++hero)
        for (int cue = 0; cue < 12; ++cue) {
            const bool robot = hero == 1;
            // The lambda captures by value because it runs in main, long after these loop
            // variables are gone.
            list.push_back({std::string(robot ? "rh_" : "zh_") + cues[cue], 0,
                            [robot, cue](int) { return HeroCue(robot, cue); }});
        }
    return list;
}

// A loop whose every note has died away before the loop point, so it repeats without a click.
PcmClip MusicLoop(const std::vector<float>& notes, float step, float bassHz)
{
    // Melody notes last exactly one step, unlike those of Arpeggio, so the final one ends at the
    // loop point instead of ringing past it.
    std::vector<Voice> voices;
    const float length = step * notes.size();
    for (std::size_t i = 0; i < notes.size(); ++i)
        voices.push_back(Make(Wave::Sine, notes[i], notes[i], step, 0.22f, 12.0f, step * i));
    // Adds a bass note every half second, but only where a whole one fits. A 4 s loop gets eight;
    // one of 3.75 s would get seven, the last starting at 3 s.
    for (float t = 0.0f; t + 0.5f <= length; t += 0.5f)
        voices.push_back(Make(Wave::Sine, bassHz, bassHz, 0.5f, 0.2f, 9.0f, t));
    PcmClip mono = soundgen::Render(voices.data(), static_cast<int>(voices.size()));
    // Render adds one extra sample, which would make each repeat slightly late. A 4 s loop comes
    // back as 88,201 samples and is cut to 88,200; only the final, fully faded sample goes.
    mono.samples.resize(static_cast<std::size_t>(length * mono.samplesPerSecond));
    // A pan of 0 leaves both channels at full level.
    return soundgen::ToStereo(mono, 0.0f);
}

// Writes the clip as WAV and, if asked, as Ogg too. The error message names the path without
// extension, so it covers either format.
bool WriteClip(const std::filesystem::path& dir, const std::string& stem, const PcmClip& clip, bool withOgg)
{
    bool ok = soundgen::WriteWav((dir / (stem + ".wav")).string(), clip);
    // The call stands before "&& ok" so that the Ogg file is still attempted when the WAV failed.
    if (withOgg)
        ok = soundgen::WriteOgg((dir / (stem + ".ogg")).string(), clip) && ok;
    if (!ok)
        std::fprintf(stderr, "cannot write %s\n", (dir / stem).string().c_str());
    return ok;
}

}  // namespace

// Returns 0 when every file was written, 1 if at least one failed and 2 for a wrong argument
// count.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    // Creates the output folder along with its subfolder. This has to come first, since the
    // writers open files but make no folders.
    std::filesystem::create_directories(dir / "Music");
    bool ok = true;
    for (const Family& family : Effects()) {
        if (family.count == 0) {
            // As in WriteClip, the call comes before "&& ok", so one failure is remembered without
            // skipping the remaining files.
            ok = WriteClip(dir, family.prefix, family.make(0), false) && ok;
            continue;
        }
        for (int v = 1; v <= family.count; ++v)
            ok = WriteClip(dir, family.prefix + std::to_string(v), family.make(v), false) && ok;
    }
    // Both loops last 4 s: eight notes of 0.5 s here, sixteen of 0.25 s below.
    ok = WriteClip(dir / "Music", "menu_loop", MusicLoop({440, 554, 659, 554, 494, 587, 740, 587}, 0.5f, 110), true) && ok;
    ok = WriteClip(dir / "Music", "level_loop",
                   MusicLoop({330, 392, 494, 392, 349, 440, 523, 440, 330, 294, 262, 294, 330, 392, 330, 247}, 0.25f, 82),
                   true) && ok;
    return ok ? 0 : 1;
}
