// The menu's sound as OpenAL Soft's loopback device renders it: the splash starts the menu music through the
// scripts' playMenuAudio, and a click on a menu button is followed by the click sound.
#include "ClientFixture.h"

#include "core/Audio/AudioManager.h"
#include "platform/sound/openal/OpenALSoundDevice.h"

#include <cmath>
#include <vector>

namespace clienttest {
namespace {

constexpr int kRate = 22050, kChannels = 2;
constexpr int kLeftButton = 0;
constexpr float kClickHz = 1400.0f;  // the generated click's pitch; no note of the menu music is near it

class MenuAudio : public ClientFixture {
protected:
    void StartWithLoopback(int first)
    {
        tree.AppendToConfig("initialGameState = " + std::to_string(first));
        ASSERT_TRUE(Start());
        std::string error;
        auto made = platform::sound::OpenALSoundDevice::OpenLoopback(kRate, kChannels, &error);
        ASSERT_NE(made, nullptr) << error;
        loopback = made.get();
        tessel::Singleton<tessel::AudioManager>::Instance().UseDevice(std::move(made));
    }

    // Frames of 20 ms, each followed by its 20 ms of sound; the left channel of what was heard.
    std::vector<float> Listen(float seconds)
    {
        std::vector<float> heard;
        const int perFrame = static_cast<int>(kRate * kFrame);
        std::vector<short> block(static_cast<size_t>(perFrame) * kChannels);
        for (float passed = 0.0f; passed < seconds - 1e-6f; passed += kFrame) {
            Step();
            EXPECT_TRUE(loopback->RenderFrames(block.data(), perFrame));
            for (int i = 0; i < perFrame; ++i)
                heard.push_back(static_cast<float>(block[static_cast<size_t>(i) * kChannels]) / 32767.0f);
        }
        return heard;
    }

    static double Rms(const std::vector<float>& samples)
    {
        double sum = 0.0;
        for (float s : samples)
            sum += static_cast<double>(s) * s;
        return samples.empty() ? 0.0 : std::sqrt(sum / samples.size());
    }

    // The strength of one frequency in the samples (Goertzel), as an amplitude.
    static double Strength(const std::vector<float>& samples, float hz)
    {
        const double w = 2.0 * M_PI * hz / kRate, coefficient = 2.0 * std::cos(w);
        double previous = 0.0, beforePrevious = 0.0;
        for (float s : samples) {
            const double current = s + coefficient * previous - beforePrevious;
            beforePrevious = previous;
            previous = current;
        }
        const double power = previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
        return samples.empty() ? 0.0 : 2.0 * std::sqrt(std::fmax(power, 0.0)) / samples.size();
    }

    platform::sound::OpenALSoundDevice* loopback = nullptr;
};

TEST_F(MenuAudio, TheSplashStartsTheMenuMusicAndItPlaysOn)
{
    StartWithLoopback(kStateMainMenu);
    EXPECT_LT(Rms(Listen(0.5f)), 1e-4) << "the main menu shown first starts no music";
    app->GetStateMachine().ChangeState(StateOf(kStateSplash));
    const double music = Rms(Listen(1.0f));
    EXPECT_GT(music, 0.01) << "the menu music";
    // Skipped into the menu, the music goes on.
    for (int picture = 0; picture < 4; ++picture)
        Click(kLeftButton);
    ASSERT_EQ(Current(), StateOf(kStateMainMenu));
    EXPECT_GT(Rms(Listen(2.0f)), 0.5 * music);
}

TEST_F(MenuAudio, AClickOnAMenuButtonIsFollowedByTheClickSound)
{
    StartWithLoopback(kStateMainMenu);
    app->GetStateMachine().ChangeState(StateOf(kStateSplash));
    for (int picture = 0; picture < 4; ++picture)
        Click(kLeftButton);
    devices->Motion(548 + 112, 362 + 22, 0, 0);  // over Credits
    const std::vector<float> before = Listen(0.3f);
    devices->ButtonDown(kLeftButton);
    const std::vector<float> after = Listen(0.08f);
    devices->ButtonUp(kLeftButton);
    ASSERT_EQ(Current(), StateOf(kStateCredits));
    const double quiet = Strength(before, kClickHz), click = Strength(after, kClickHz);
    EXPECT_GT(Rms(before), 0.01) << "the music plays under it";
    EXPECT_GT(click, 0.02) << "the click";
    EXPECT_GT(click, 5.0 * quiet) << "heard after the click, not before";
}

}  // namespace
}  // namespace clienttest
