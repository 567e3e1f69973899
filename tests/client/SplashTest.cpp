// The splash pictures on the stepped clock: their fades, holds and order, what skips one, and the main menu after
// the last.
#include "ClientFixture.h"

#include <set>
#include <string>

#include "core/Renderer/SpriteNode.h"
#include "core/Renderer/SpriteTexture.h"
#include "gravelmarch/Client/SplashImage.h"
#include "gravelmarch/Client/StateMainMenu.h"
#include "gravelmarch/Client/StateSplash.h"

namespace clienttest {
namespace {

// Steps the client's clock by hand through the splash and reads how far it has come from two
// lists: pictures still pending, the first of them being the one on show, and pictures done.
// StartSplash has to run before the helpers, as they go through the splash pointer it sets. Times
// are checked on the running splash, and skips by sending a key or button and counting the done
// list. When the last picture ends, by time or by a skip, the main menu becomes the current state.
constexpr int kLetterA = 30, kDigit7 = 8, kEscape = 1, kF5 = 63, kLeftShift = 42, kLeftControl = 29;

class Splash : public ClientFixture {
protected:
    void StartSplash()
    {
        tree.AppendToConfig("initialGameState = 0");
        ASSERT_TRUE(Start());
        splash = static_cast<StateSplash*>(Current());
        ASSERT_EQ(Current(), StateOf(kStateSplash));
    }
    int Shown() const { return static_cast<int>(splash->GetDone().size()); }
    // Reads the first pending picture, so there must be one left: not to be called once the splash
    // has ended.
    float Alpha() const { return splash->GetPending().front()->sprite->color.a; }

    StateSplash* splash = nullptr;
};

TEST_F(Splash, QueuesFourPicturesEachFillingTheScreen)
{
    StartSplash();
    ASSERT_EQ(splash->GetPending().size(), 4u);
    const char* files[] = {"splash_harborline.dds", "splash_loftgrove.dds", "splash_zw.dds", "splash_tidewater.dds"};
    // Screen size over picture size on each axis, so a 640 x 480 picture is scaled by 1.25 both
    // ways and a 399 x 299 one by a little over 2.
    const float scales[][2] = {{800.0f / 399, 600.0f / 299}, {800.0f / 640, 600.0f / 480}, {800.0f / 399, 600.0f / 299},
                               {800.0f / 399, 600.0f / 299}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(files[i]);
        const tessel::SpriteNode* sprite = splash->GetPending()[i]->sprite;
        ASSERT_NE(sprite->texture, nullptr) << "the generated picture";
        EXPECT_NE(sprite->texture->GetName().find(files[i]), std::string::npos);
        EXPECT_FLOAT_EQ(sprite->scale[0], scales[i][0]);
        EXPECT_FLOAT_EQ(sprite->scale[1], scales[i][1]);
        EXPECT_EQ(sprite->color.a, 0.0f);
        // All four are in the scene from the start, and it is their alpha of 0 that keeps the
        // waiting ones unseen.
        EXPECT_TRUE(app->GetScene()->Contains(sprite));
    }
}

TEST_F(Splash, EachPictureFadesInHoldsAndFadesOutForFiveSecondsThenTheMenuFollows)
{
    StartSplash();
    RunFor(1.0f, 0.1f);
    // A fade takes two seconds, so one frame of 0.1 changes alpha by 0.05. The tolerance of 0.06
    // allows the clock to be one frame off.
    EXPECT_NEAR(Alpha(), 0.5f, 0.06f) << "half way into the fade-in";
    EXPECT_EQ(splash->GetPhase(), StateSplash::kFadeIn);
    // The checks fall at about 2.5 seconds for the hold, 4.0 for the middle of the fade-out and
    // 5.1 for the end of the first picture. At 19.1 the fourth is still on, and at 20.6 the menu
    // has come.
    RunFor(1.5f, 0.1f);
    EXPECT_EQ(splash->GetPhase(), StateSplash::kHold);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    RunFor(1.5f, 0.1f);
    EXPECT_EQ(splash->GetPhase(), StateSplash::kFadeOut);
    EXPECT_NEAR(Alpha(), 0.5f, 0.06f) << "half way out";
    RunFor(1.1f, 0.1f);
    EXPECT_EQ(Shown(), 1) << "the first picture after about five seconds";
    RunFor(14.0f, 0.1f);
    EXPECT_EQ(Current(), StateOf(kStateSplash)) << "about twenty seconds in all";
    RunFor(1.5f, 0.1f);
    EXPECT_EQ(Current(), StateOf(kStateMainMenu));
    EXPECT_TRUE(splash->GetPending().empty() && splash->GetDone().empty()) << "the pictures go with the splash";
}

TEST_F(Splash, WithoutItsPicturesTheSplashKeepsItsTimesAndTheMenuWorksWithoutItsBackground)
{
    const std::set<std::string> missing{"splash_harborline.dds", "splash_loftgrove.dds", "splash_zw.dds",
                                        "splash_tidewater.dds", "main_menu.dds"};
    // The pictures have to be gone before Start, so that the client meets their absence while
    // loading.
    ASSERT_TRUE(tree.LeaveOutMedia(missing)) << tree.Error();
    ::testing::internal::CaptureStderr();
    tree.AppendToConfig("initialGameState = 0");
    const bool started = Start();
    splash = static_cast<StateSplash*>(Current());
    RunFor(19.0f, 0.1f);
    // Noted now and asserted later, because a failing ASSERT would return while stderr is still
    // captured.
    const bool stillSplash = Current() == StateOf(kStateSplash);
    RunFor(1.5f, 0.1f);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started) << errors;
    EXPECT_TRUE(stillSplash) << "the four pictures' times run without their pictures";
    ASSERT_EQ(Current(), StateOf(kStateMainMenu)) << errors;
    auto* menu = static_cast<StateMainMenu*>(Current());
    EXPECT_EQ(menu->GetPicture()->texture, nullptr);
    EXPECT_EQ(menu->GetBand()->texture, nullptr);
    for (const std::string& name : missing)
        EXPECT_NE(errors.find(name), std::string::npos) << name << " is named among\n" << errors;
    RunFor(0.5f);
    TapKey(kEscape);
    EXPECT_TRUE(app->QuitPosted()) << "the menu still answers";
}

TEST_F(Splash, AStepShorterThanATenThousandthIsCountedWithTheNextFrame)
{
    StartSplash();
    const SplashImage& first = *splash->GetPending().front();
    // Half of a ten-thousandth of a second: too short to be applied, so both values stay at
    // exactly 0. The next step of 0.2 then counts 0.20005 in all, and alpha is that over the two
    // seconds of the fade, about 0.1.
    Step(0.00005f);
    EXPECT_EQ(first.fadeInElapsed, 0.0f);
    EXPECT_EQ(Alpha(), 0.0f);
    Step(0.2f);
    EXPECT_NEAR(first.fadeInElapsed, 0.20005f, 1e-5f) << "the timer kept running";
    EXPECT_NEAR(Alpha(), 0.1f, 1e-3f);
}

TEST_F(Splash, AClickDuringTheSecondPicturesHoldEndsItAndTheThirdFadesIn)
{
    StartSplash();
    RunFor(5.2f, 0.1f);
    ASSERT_EQ(Shown(), 1);
    // About 7.7 seconds in all, which is 2.7 into the second picture and so inside its hold,
    // between 2 and 3.
    RunFor(2.5f, 0.1f);
    ASSERT_EQ(splash->GetPhase(), StateSplash::kHold);
    devices->ButtonDown(0);
    Step();
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(splash->GetDone().back()->sprite->color.a, 0.0f);
    devices->ButtonUp(0);
    RunFor(0.5f, 0.1f);
    // Still 2 after the release and five more frames: one click skips one picture, and letting go
    // of the button skips nothing.
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(splash->GetPhase(), StateSplash::kFadeIn);
    EXPECT_GT(Alpha(), 0.1f);
}

struct SkipCase {
    const char* what;
    int key;
    int modifier;  // held around the key, 0 for none
    bool skips;
};

class SplashKeys : public Splash, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SplashKeys, AKeyThatTypesACharacterSkipsThePicture)
{
    StartSplash();
    RunFor(0.5f);
    // The modifier goes down before the key and up after it, so it is held for the whole tap.
    if (GetParam().modifier != 0)
        devices->KeyDown(GetParam().modifier);
    TapKey(GetParam().key);
    if (GetParam().modifier != 0)
        devices->KeyUp(GetParam().modifier);
    EXPECT_EQ(Shown(), GetParam().skips ? 1 : 0) << GetParam().what;
}

// Shift appears twice: alone it types nothing and skips nothing, while held around a letter it
// leaves the skip working.
INSTANTIATE_TEST_SUITE_P(Keys, SplashKeys,
                         ::testing::Values(SkipCase{"a", kLetterA, 0, true}, SkipCase{"7", kDigit7, 0, true},
                                           SkipCase{"Esc", kEscape, 0, true}, SkipCase{"F5", kF5, 0, false},
                                           SkipCase{"Shift", kLeftShift, 0, false},
                                           SkipCase{"Ctrl", kLeftControl, 0, false},
                                           SkipCase{"Shift+a", kLetterA, kLeftShift, true}),
                         [](const ::testing::TestParamInfo<SkipCase>& info) {
                             // GoogleTest does not accept characters such as + in a test name, so
                             // they become underscores: \"Shift+a\" turns into \"Shift_a\".
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST_F(Splash, SkippingTheLastPictureEntersTheMainMenuInTheSameFrame)
{
    StartSplash();
    // Three clicks finish three of the four pictures, leaving the last one on show.
    for (int picture = 0; picture < 3; ++picture)
        Click(0);
    ASSERT_EQ(Shown(), 3);
    devices->ButtonDown(1);  // the right button skips as well
    // A single frame with the button down must be enough both to end the last picture and to
    // change the state.
    Step();
    EXPECT_EQ(Current(), StateOf(kStateMainMenu));
}

}  // namespace
}  // namespace clienttest
