// What the audio manager really makes heard, rendered through OpenAL Soft's loopback device and measured.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "tools/sounds/OggWriter.h"
#include "tools/sounds/WavWriter.h"

namespace {

using audiotest::kRate;

class Rendering : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mixer.Ready()) << mixer.Error();
        dir = audiotest::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The camera at the origin looking along +z with +y up, as the game's cameras are set.
        audio().UpdateListener(math::Vector3(0, 0, 0), math::Vector3(0, 0, 1), math::Vector3(0, 1, 0));
    }
    tessel::AudioManager& audio() { return mixer.Manager(); }

    int LoadTone(const std::string& name, float seconds, float minDistance = 1.0f, int channels = 1)
    {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(soundgen::WriteWav(path, audiotest::SineClip(seconds, 441.0f, 0.5f, channels)));
        return audio().LoadSound(path, minDistance, 1000.0f);
    }

    audiotest::LoopbackMixer mixer;
    std::string dir;
};

// Level of a 2-D tone played at `volume`, measured over a quarter second.
double LevelAt(audiotest::LoopbackMixer& mixer, int sound, int volume)
{
    mixer.Manager().SetSFXVolume(volume);
    mixer.Manager().PlaySound2D(sound, 1);
    const double level = mixer.Render(0.25).Rms().Both();
    mixer.Manager().StopSound2D(sound);
    mixer.Manager().Update();
    mixer.Render(0.05);  // the mixer fades a stopped source out; keep that tail out of the next measure
    return level;
}

TEST_F(Rendering, VolumeIsInHundredthsOfADecibel)
{
    const int tone = LoadTone("tone.wav", 1.0f);
    const double full = LevelAt(mixer, tone, 0);
    ASSERT_GT(full, 0.1);
    EXPECT_NEAR(LevelAt(mixer, tone, -2000) / full, 0.1, 0.002);
    EXPECT_NEAR(LevelAt(mixer, tone, -600) / full, 0.501, 0.01);
    EXPECT_LT(LevelAt(mixer, tone, -10000), 2.0 / 32767);
}

TEST_F(Rendering, ASoundToTheListenersRightIsLouderOnTheRight)
{
    const int tone = LoadTone("tone.wav", 1.0f);
    audio().PlaySound3D(tone, math::Vector3(5, 0, 0), math::Vector3(), 1);
    const audiotest::Levels right = mixer.Render(0.25).Rms();
    audio().StopAllSound3D();
    audio().Update();
    audio().PlaySound3D(tone, math::Vector3(-5, 0, 0), math::Vector3(), 1);
    const audiotest::Levels left = mixer.Render(0.25).Rms();
    EXPECT_GT(right.right, 4 * right.left);
    EXPECT_GT(left.left, 4 * left.right);
}

TEST_F(Rendering, ASoundKeepsItsWorldPositionWhenTheCameraMoves)
{
    const int tone = LoadTone("tone.wav", 1.0f);
    audio().PlaySound3D(tone, math::Vector3(5, 0, 20), math::Vector3(), 1);
    // The camera moves past the sound: now it is on the camera's left.
    audio().UpdateListener(math::Vector3(10, 0, 20), math::Vector3(0, 0, 1), math::Vector3(0, 1, 0));
    const audiotest::Levels heard = mixer.Render(0.25).Rms();
    EXPECT_GT(heard.left, 4 * heard.right);
}

TEST_F(Rendering, LoudnessFallsInverselyWithDistanceBeyondTheMinimum)
{
    const int tone = LoadTone("tone.wav", 1.0f, 2.0f);
    auto levelAt = [&](float z) {
        audio().PlaySound3D(tone, math::Vector3(0, 0, z), math::Vector3(), 1);
        const double level = mixer.Render(0.25).Rms().Both();
        audio().StopAllSound3D();
        audio().Update();
        return level;
    };
    const double inside = levelAt(1.0f);
    const double atMinimum = levelAt(2.0f);
    const double twiceAsFar = levelAt(4.0f);
    EXPECT_NEAR(inside / atMinimum, 1.0, 0.02);
    EXPECT_NEAR(twiceAsFar / atMinimum, 0.5, 0.02);
}

TEST_F(Rendering, AStereoFilePlayedIn3DIsPlacedLikeAMonoOne)
{
    const int tone = LoadTone("stereo.wav", 1.0f, 1.0f, 2);
    audio().PlaySound3D(tone, math::Vector3(5, 0, 0), math::Vector3(), 1);
    const audiotest::Levels heard = mixer.Render(0.25).Rms();
    EXPECT_GT(heard.right, 0.01);
    EXPECT_GT(heard.right, 4 * heard.left);
}

TEST_F(Rendering, A2DSoundDoesNotOverlapItselfUntilCollected)
{
    const int beep = LoadTone("beep.wav", 0.1f);
    audio().PlaySound2D(beep, 0);
    audio().PlaySound2D(beep, 0);
    EXPECT_EQ(audio().GetBuffer2DSize(), 1u);
    EXPECT_GT(mixer.Render(0.05).Rms().Both(), 0.1);
    mixer.Render(0.1);
    EXPECT_FALSE(audio().IsSound2DPlaying(beep));
    EXPECT_EQ(audio().GetBuffer2DSize(), 1u);
    audio().PlaySound2D(beep, 0);
    EXPECT_EQ(audio().GetBuffer2DSize(), 1u);
    audio().Update();
    EXPECT_EQ(audio().GetBuffer2DSize(), 0u);
    audio().PlaySound2D(beep, 0);
    EXPECT_EQ(audio().GetBuffer2DSize(), 1u);
    EXPECT_GT(mixer.Render(0.05).Rms().Both(), 0.1);
}

TEST_F(Rendering, A2DSoundStoppedThisFrameCanBePlayedAgainAtOnce)
{
    const int tone = LoadTone("tone.wav", 1.0f);
    audio().PlaySound2D(tone, 1);
    mixer.Render(0.05);
    audio().StopSound2D(tone);
    audio().PlaySound2D(tone, 1);
    audio().Update();
    EXPECT_TRUE(audio().IsSound2DPlaying(tone));
    EXPECT_GT(mixer.Render(0.1).Rms().Both(), 0.1);
}

class Streaming : public Rendering {
protected:
    // A 0.8-second loop of exactly 352 cycles, so it repeats without a seam; its end falls inside a
    // one-second block, where a reader that pads the block with silence would leave a gap.
    int LoadLoop(const std::string& extension)
    {
        const std::string path = dir + "/loop." + extension;
        const soundgen::PcmClip clip = audiotest::SineClip(0.8f, 440.0f, 0.4f, 2);
        EXPECT_TRUE(extension == "ogg" ? soundgen::WriteOgg(path, clip, 0.8f) : soundgen::WriteWav(path, clip));
        return audio().PreloadMusic(path);
    }
};

class StreamFormats : public Streaming, public ::testing::WithParamInterface<const char*> {};

TEST_P(StreamFormats, LoopingMusicPlaysAcrossItsEndWithoutAGap)
{
    const int music = LoadLoop(GetParam());
    audio().PlayMusic(music);
    const audiotest::Rendered heard = mixer.RunFrames(6.5);
    const double typical = heard.Rms(0, kRate).Both();
    ASSERT_GT(typical, 0.1);
    // 5 ms windows: a block of silence at a loop point or a late refill would show as a dip.
    EXPECT_GT(heard.QuietestWindow(0, heard.Frames(), kRate / 200), 0.8 * typical);
    EXPECT_EQ(audio().GetStreamCount(), 1u);
    EXPECT_FALSE(audio().IsDoneStreaming(music));
}

TEST_P(StreamFormats, MusicStarvedByALongFrameStartsAgain)
{
    const int music = LoadLoop(GetParam());
    audio().PlayMusic(music);
    mixer.RunFrames(1.0);
    mixer.Render(5.0);  // a five-second frame, e.g. loading a level: the queued four seconds run out
    audio().Update();
    EXPECT_EQ(audio().GetStreamCount(), 1u);
    const audiotest::Rendered after = mixer.RunFrames(2.0);
    EXPECT_GT(after.QuietestWindow(0, after.Frames(), kRate / 200), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Formats, StreamFormats, ::testing::Values("wav", "ogg"));

TEST_F(Streaming, StopThenPlayStartsTheMusicFromItsBeginning)
{
    const std::string path = dir + "/late.wav";
    ASSERT_TRUE(soundgen::WriteWav(path, audiotest::LateSineClip(2.0f, 0.25f, 441.0f, 0.4f)));
    const int music = audio().PreloadMusic(path);
    audio().PlayMusic(music);
    mixer.RunFrames(1.0);
    audio().StopMusic();
    audio().Update();
    EXPECT_EQ(audio().GetStreamCount(), 0u);
    audio().PlayMusic(music);
    const audiotest::Rendered heard = mixer.RunFrames(0.5);
    // The first 50 ms may still hold the fade-out of the stopped stream.
    EXPECT_LT(heard.Rms(kRate / 20, kRate / 7).Both(), 0.001);
    EXPECT_GT(heard.Rms(kRate * 3 / 10, kRate / 10).Both(), 0.1);
}

// Releasing the files closes the music under a playing stream; later frames must not read its format.
TEST_F(Streaming, FramesAfterReleaseAllLetThePlayingMusicRunOutSilently)
{
    const int music = LoadLoop("wav");
    audio().PlayMusic(music);
    mixer.RunFrames(0.5);
    audio().ReleaseAll();
    mixer.RunFrames(5.0);  // past the queued blocks, so the stream asks its closed file for more
    audio().PlayMusic(music);
    mixer.RunFrames(0.5);
    EXPECT_EQ(audio().GetMusicFile(music)->GetFormat(), nullptr);
}

TEST_F(Streaming, StopThenPlayInOneFrameKeepsTheMusic)
{
    const int music = LoadLoop("wav");
    audio().PlayMusic(music);
    mixer.RunFrames(0.5);
    audio().StopMusic();
    audio().PlayMusic(music);
    audio().Update();
    EXPECT_EQ(audio().GetStreamCount(), 1u);
    EXPECT_GT(mixer.RunFrames(0.5).Rms().Both(), 0.1);
}

TEST_F(Streaming, MusicVolumeAppliesToThePlayingStream)
{
    const int music = LoadLoop("wav");
    audio().PlayMusic(music);
    const double full = mixer.RunFrames(0.5).Rms().Both();
    audio().SetMusicVolume(-2000);
    const double quiet = mixer.RunFrames(0.5).Rms(kRate / 10, kRate / 5).Both();
    EXPECT_NEAR(quiet / full, 0.1, 0.01);
}

}  // namespace
