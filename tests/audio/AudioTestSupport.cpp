/*
 * Builds audio fixtures and measures what the manager plays. Clips are synthesised as float
 * samples and written by the tests into a folder of their own, then the manager loads them and
 * mixes into a loopback device. That device produces sound only when asked for frames, so audio
 * time advances only through Render and RunFrames. The rendered 16-bit frames are then reduced to
 * RMS levels that tests can compare.
 */
#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace audiotest {

std::string ScratchDir(const std::string& testName)
{
    // ctest runs every test in a process of its own, several at once: each test gets a folder of its own, or one
    // test's emptying would delete the files another is reading.
    std::filesystem::path dir = std::filesystem::path(GM_BINARY_DIR) / "test-scratch" / "audio" / testName;
    if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        // Parameterised tests have slashes in their names, which would create nested folders:
        // "Formats/StreamFormats" becomes "Formats_StreamFormats". With no test running, the
        // folder is named by testName alone.
        std::replace(name.begin(), name.end(), '/', '_');
        dir /= name;
    }
    // The emptying happens on every call, so calling twice with the same name in one test deletes
    // the files written in between.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

soundgen::PcmClip SineClip(float seconds, float hz, float amplitude, int channels)
{
    soundgen::PcmClip mono = LateSineClip(seconds, 0.0f, hz, amplitude);
    if (channels == 1)
        return mono;
    soundgen::PcmClip stereo;
    stereo.channels = 2;
    stereo.samplesPerSecond = mono.samplesPerSecond;
    for (float s : mono.samples) {
        stereo.samples.push_back(s);
        stereo.samples.push_back(s);
    }
    return stereo;
}

// `seconds` is the whole length, silence included: 2.0 with 0.25 of silence gives 44100 frames, of
// which the first 5513 stay at the zero set by resize. The phase counts from the end of the
// silence, so the tone starts at zero without a click.
soundgen::PcmClip LateSineClip(float seconds, float silence, float hz, float amplitude)
{
    soundgen::PcmClip clip;
    clip.channels = 1;
    clip.samplesPerSecond = kRate;
    const int frames = static_cast<int>(std::lround(seconds * kRate));
    const int quiet = static_cast<int>(std::lround(silence * kRate));
    clip.samples.resize(static_cast<std::size_t>(frames));
    for (int i = quiet; i < frames; ++i)
        clip.samples[static_cast<std::size_t>(i)] =
            amplitude * static_cast<float>(std::sin(6.283185307179586 * hz * (i - quiet) / kRate));
    return clip;
}

// Frames past the end are left out of the average as well as the sum, so a range that overruns is
// not diluted. An empty range gives zero levels.
Levels Rendered::Rms(int first, int count) const
{
    double left = 0.0, right = 0.0;
    int used = 0;
    for (int i = first; i < first + count && i < Frames(); ++i, ++used) {
        const double l = samples[static_cast<std::size_t>(i) * 2] / 32767.0;
        const double r = samples[static_cast<std::size_t>(i) * 2 + 1] / 32767.0;
        left += l * l;
        right += r * r;
    }
    if (used == 0)
        return {};
    return {std::sqrt(left / used), std::sqrt(right / used)};
}

// Windows do not overlap, and a partial one at the end is skipped. If no whole window fits, the
// result stays at 1e9.
double Rendered::QuietestWindow(int first, int count, int window) const
{
    double quietest = 1e9;
    for (int at = first; at + window <= first + count && at + window <= Frames(); at += window)
        quietest = std::min(quietest, Rms(at, window).Both());
    return quietest;
}

LoopbackMixer::LoopbackMixer()
{
    auto loopback = platform::sound::OpenALSoundDevice::OpenLoopback(kRate, 2, &error);
    if (!loopback)
        return;
    // The raw pointer is taken before ownership moves to the manager, and is valid only while the
    // manager keeps the device. If opening failed it stays null, so check Ready before rendering.
    device = loopback.get();
    manager.UseDevice(std::move(loopback));
}

// The manager's Update is not called here, so streams get no refill and finished sounds are not
// collected.
Rendered LoopbackMixer::Render(double seconds)
{
    Rendered out;
    const int frames = static_cast<int>(std::lround(seconds * kRate));
    out.samples.resize(static_cast<std::size_t>(frames) * 2);
    device->RenderFrames(out.samples.data(), frames);
    return out;
}

Rendered LoopbackMixer::RunFrames(double seconds, double frameSeconds)
{
    Rendered out;
    const int total = static_cast<int>(std::lround(seconds * kRate));
    // The default 0.016 s rounds to 353 frames, so half a second (11025 frames) takes 31 full
    // steps and a last one of 82. frameSeconds must round to at least one frame, or the loop would
    // not advance.
    const int perFrame = static_cast<int>(std::lround(frameSeconds * kRate));
    std::vector<short> frame;
    for (int done = 0; done < total; done += perFrame) {
        const int count = std::min(perFrame, total - done);
        frame.resize(static_cast<std::size_t>(count) * 2);
        device->RenderFrames(frame.data(), count);
        out.samples.insert(out.samples.end(), frame.begin(), frame.end());
        manager.Update();
    }
    return out;
}

}  // namespace audiotest
