// The audio manager's bookkeeping on the silent device: indices, readers by name, volumes, collection.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioTestSupport.h"
#include "core/Audio/AudioManager.h"
#include "core/Audio/OggFile.h"
#include "core/Audio/WavFile.h"
#include "tools/sounds/WavWriter.h"

namespace {

// Each test gets a manager of its own on which Init is never called, so indices and counts start
// afresh. A fixture file that cannot be written is a fatal failure in SetUp, and the test body is
// then skipped.
class SilentManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = audiotest::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        beep = dir + "/beep.wav";
        loop = dir + "/loop.wav";
        ASSERT_TRUE(soundgen::WriteWav(beep, audiotest::SineClip(0.2f, 440.0f, 0.3f)));
        ASSERT_TRUE(soundgen::WriteWav(loop, audiotest::SineClip(1.0f, 441.0f, 0.3f, 2)));
    }
    tessel::AudioManager audio;
    std::string dir, beep, loop;
};

// The choice ignores case and needs no dot: plain "wav" still gets the wav reader, while "ab" and
// the empty name are too short for three letters and get a null pointer.
TEST(CreateSoundFile, ChoosesTheReaderByTheLastThreeLetters)
{
    struct Case {
        const char* name;
        const char* reader;
    } cases[] = {{"boom.wav", "wav"}, {"boom.WAV", "wav"}, {"music.OGG", "ogg"}, {"x.ogg", "ogg"},
                 {"boom.mp3", "none"}, {"ab", "none"}, {"", "none"}, {"wav", "wav"}};
    for (const Case& c : cases) {
        std::unique_ptr<tessel::SoundFile> file = tessel::AudioManager::CreateSoundFile(c.name);
        const char* got = !file ? "none"
                          : dynamic_cast<tessel::WavFile*>(file.get()) ? "wav"
                          : dynamic_cast<tessel::OggFile*>(file.get()) ? "ogg"
                                                                       : "other";
        EXPECT_STREQ(got, c.reader) << c.name;
    }
}

// The name alone identifies a sound. The second load asks for distances 5 and 50 but gets the
// first index back, and the minimum distance stays 1.
TEST_F(SilentManager, LoadsEachNameOnceComparedWithCase)
{
    const int first = audio.LoadSound(beep, 1.0f, 100.0f);
    EXPECT_EQ(audio.LoadSound(beep, 5.0f, 50.0f), first);
    EXPECT_EQ(audio.GetSoundCount(), 1);
    EXPECT_FLOAT_EQ(audio.GetSoundFile(first)->GetMinDistance(), 1.0f);

    // Another spelling of the same file is another sound (found on disk without regard to case).
    const std::string shouted = dir + "/BEEP.wav";
    EXPECT_EQ(audio.LoadSound(shouted, 1.0f, 100.0f), first + 1);
    EXPECT_NE(audio.GetSoundFile(first + 1)->GetFormat(), nullptr);
}

// The names cover an unsupported ending, a name too short to have one, and a missing file for each
// reader. Each still gets a non-negative index and a file object whose null format marks it as not
// loaded, so callers may play the index without checking and no buffer or stream results.
TEST_F(SilentManager, AFileThatFailsToLoadKeepsAnIndexThatPlaysNothing)
{
    for (const std::string& name : {dir + "/boom.mp3", std::string("ab"), dir + "/missing.wav", dir + "/missing.ogg"}) {
        const int index = audio.LoadSound(name, 1.0f, 100.0f);
        ASSERT_GE(index, 0) << name;
        EXPECT_EQ(audio.GetSoundFile(index)->GetFormat(), nullptr) << name;
        audio.PlaySound2D(index, 1);
        audio.PlaySound3D(index, math::Vector3(1, 0, 0), math::Vector3(), 1);
        EXPECT_EQ(audio.GetBuffer2DSize(), 0u) << name;
        EXPECT_EQ(audio.GetBuffer3DSize(), 0u) << name;
        EXPECT_FALSE(audio.IsSound2DPlaying(index));
        const int music = audio.PreloadMusic(name);
        audio.PlayMusic(music);
        audio.Update();
        EXPECT_EQ(audio.GetStreamCount(), 0u) << name;
    }
}

TEST_F(SilentManager, IndicesOutsideTheListsAreIgnored)
{
    audio.LoadSound(beep, 1.0f, 100.0f);
    // With one sound loaded, 1 is the first index past the end and -1 the last before the start.
    // No music is preloaded, so every one of these is out of range for PlayMusic too.
    for (int bad : {-1, 1, 99}) {
        audio.PlaySound2D(bad, 0);
        audio.PlaySound3D(bad, math::Vector3(), math::Vector3(), 0);
        audio.StopSound2D(bad);
        audio.StopSound3D(bad);
        audio.PlayMusic(bad);
        EXPECT_FALSE(audio.IsSound2DPlaying(bad));
        EXPECT_FALSE(audio.IsSound3DPlaying(bad));
    }
    EXPECT_EQ(audio.GetBuffer2DSize() + audio.GetBuffer3DSize() + audio.GetStreamCount(), 0u);
}

// Volumes run from -10000 to 0, and the master volume is a ceiling for the other two. Under a
// master of -3000, a music request of -2500 becomes -3000, while -4000 is already below the
// ceiling and is kept.
TEST_F(SilentManager, VolumesAreBoundedBySilenceAndTheMasterVolume)
{
    audio.SetSFXVolume(-20000);
    EXPECT_EQ(audio.GetSFXVolume(), -10000);
    audio.SetMasterVolume(-3000);
    audio.SetSFXVolume(0);
    EXPECT_EQ(audio.GetSFXVolume(), -3000);
    audio.SetMusicVolume(-2500);
    EXPECT_EQ(audio.GetMusicVolume(), -3000);
    audio.SetMusicVolume(-4000);
    EXPECT_EQ(audio.GetMusicVolume(), -4000);
    // 500 is cut to 0. Setting the master also moves the other volumes: music goes from -4000 to
    // 0, so its earlier setting is not preserved.
    audio.SetMasterVolume(500);
    EXPECT_EQ(audio.GetMasterVolume(), 0);
    EXPECT_EQ(audio.GetSFXVolume(), 0);
    EXPECT_EQ(audio.GetMusicVolume(), 0);
}

// 1 lies above the loudest volume, 0, so it cannot be mistaken for a real setting. A stream volume
// set before the music plays has no effect; the same call after PlayMusic is read back as -500.
TEST_F(SilentManager, StreamVolumeOfMusicNotPlayingIsOne)
{
    const int music = audio.PreloadMusic(loop);
    audio.SetStreamVolume(music, -500);
    EXPECT_EQ(audio.GetStreamVolume(music), 1);
    EXPECT_TRUE(audio.IsDoneStreaming(-1));
    EXPECT_TRUE(audio.IsDoneStreaming(music));
    audio.PlayMusic(music);
    EXPECT_FALSE(audio.IsDoneStreaming(music));
    audio.SetStreamVolume(music, -500);
    EXPECT_EQ(audio.GetStreamVolume(music), -500);
}

// The last argument is 0 for a one-shot and 1 for a loop. Both count as buffers until Update
// collects the finished ones: the silent device ends the one-shot at once, so the count drops from
// 2 to 1, and the loop goes only after a stop and another Update.
TEST_F(SilentManager, OneShotsEndAtOnceAndLoopsPlayUntilStopped)
{
    const int index = audio.LoadSound(beep, 1.0f, 100.0f);
    audio.PlaySound3D(index, math::Vector3(3, 0, 0), math::Vector3(), 0);
    audio.PlaySound3D(index, math::Vector3(4, 0, 0), math::Vector3(), 1);
    EXPECT_EQ(audio.GetBuffer3DSize(), 2u);
    audio.Update();
    EXPECT_EQ(audio.GetBuffer3DSize(), 1u);
    EXPECT_TRUE(audio.IsSound3DPlaying(index));
    audio.StopSound3D(index);
    audio.Update();
    EXPECT_EQ(audio.GetBuffer3DSize(), 0u);
}

TEST_F(SilentManager, EachPlayOfA3DSoundIsStoppedByItsOwnNumber)
{
    const int index = audio.LoadSound(beep, 1.0f, 100.0f);
    const int first = audio.PlaySound3DInstance(index, math::Vector3(1, 0, 0), math::Vector3(), 1);
    const int second = audio.PlaySound3DInstance(index, math::Vector3(2, 0, 0), math::Vector3(), 1);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    EXPECT_NE(first, second);
    // The stop shows in the query straight away, before any Update has collected the buffer.
    audio.StopSound3DInstance(second);
    EXPECT_FALSE(audio.IsSound3DInstancePlaying(second));
    EXPECT_TRUE(audio.IsSound3DInstancePlaying(first)) << "the other play of the same file goes on";
    audio.Update();
    // A number whose sound has gone is never given to a later play, so it cannot stop that one.
    const int third = audio.PlaySound3DInstance(index, math::Vector3(3, 0, 0), math::Vector3(), 1);
    EXPECT_NE(third, second);
    audio.StopSound3DInstance(second);
    EXPECT_TRUE(audio.IsSound3DInstancePlaying(third));
    for (const int nothing : {0, -4, 999})
        audio.StopSound3DInstance(nothing);
    EXPECT_EQ(audio.PlaySound3DInstance(-1, math::Vector3(), math::Vector3(), 1), 0) << "no sound, no number";
    // The first and third plays remain: the stale number, the three unknown ones and the refused
    // play have changed nothing.
    EXPECT_EQ(audio.GetBuffer3DSize(), 2u);
}

// A second PlayMusic for music already playing adds no stream. After StopMusic and an Update the
// stream is gone, yet the index stays good for another play without a new preload.
TEST_F(SilentManager, PlayMusicTwiceKeepsOneStreamAndStopMusicReturnsIt)
{
    const int music = audio.PreloadMusic(loop);
    audio.PlayMusic(music);
    audio.PlayMusic(music);
    audio.Update();
    EXPECT_EQ(audio.GetStreamCount(), 1u);
    audio.StopMusic();
    audio.Update();
    EXPECT_EQ(audio.GetStreamCount(), 0u);
    audio.PlayMusic(music);
    EXPECT_EQ(audio.GetStreamCount(), 1u);
}

// The file has a valid header and format but no samples, so looping back to its start never yields
// data. A refill that kept reading until its block was full would hang here; returning from Update
// is therefore part of the check, as is the stream staying alive.
TEST_F(SilentManager, MusicWithoutSamplesStreamsSilenceInsteadOfSpinning)
{
    soundgen::PcmClip empty;
    empty.channels = 2;
    const std::string path = dir + "/empty.wav";
    ASSERT_TRUE(soundgen::WriteWav(path, empty));
    const int music = audio.PreloadMusic(path);
    ASSERT_NE(audio.GetMusicFile(music)->GetFormat(), nullptr);
    audio.PlayMusic(music);
    for (int frame = 0; frame < 3; ++frame)
        audio.Update();
    EXPECT_EQ(audio.GetStreamCount(), 1u);
}

// The file objects survive the release, so old indices can still be looked up, but their format is
// null, as after a failed load. Playing such an index creates no buffer.
TEST_F(SilentManager, ReleaseAllClosesEveryFileButKeepsTheIndices)
{
    const int index = audio.LoadSound(beep, 1.0f, 100.0f);
    const int music = audio.PreloadMusic(loop);
    audio.ReleaseAll();
    EXPECT_EQ(audio.GetSoundFile(index)->GetFormat(), nullptr);
    EXPECT_EQ(audio.GetMusicFile(music)->GetFormat(), nullptr);
    audio.PlaySound2D(index, 0);
    EXPECT_EQ(audio.GetBuffer2DSize(), 0u);
}

// Runs in a fresh process so that the sound library reads the driver list set here.
TEST(AudioManagerInit, WithoutASoundDeviceGoesOnSilentAndSaysSoOnce)
{
    // This style runs the test binary again for the child instead of carrying on from a fork,
    // which is what gives it fresh library state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only if both Init calls succeed and the manager reports itself
    // silent. The pattern is anchored at both ends of the error output, so a second "without
    // sound" line from the repeated Init would fail the match; one line about the music that
    // cannot be loaded is allowed.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            tessel::AudioManager audio;
            const bool ok = audio.Init(nullptr, 2, 2, 22050, 16) && audio.Init(nullptr, 2, 2, 22050, 16);
            audio.PlayMusic(audio.PreloadMusic("no-such-music.ogg.txt"));
            audio.Update();
            std::exit(ok && audio.IsSilent() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^Audio: [^\n]*without sound\n(Audio: cannot load [^\n]*\n)?$");
}

}  // namespace
