/*
 * Plays a queue of pictures by changing the alpha of the front one. Enter fills `pending`; each
 * Update steps the front picture's time, sets its alpha and, once its fade-out is used up or the
 * player skips it, moves it to `done`. When `pending` runs empty, FinishCurrent changes to the
 * main menu. Both queues own their pictures, which Exit and the destructor delete.
 */
#include "gravelmarch/Client/StateSplash.h"

#include "core/Input/Input.h"
#include "core/LuaEnv.h"
#include "core/Renderer/SpriteNode.h"
#include "core/Singleton.h"
#include "gravelmarch/Client/InputFocus.h"
#include "gravelmarch/Client/SplashImage.h"
#include "gravelmarch/Client/StateFactory.h"
#include "gravelmarch/States/StateMachine.h"

namespace {

struct SplashPicture {
    const char* file;
    SplashRect rect;
};

// Three 400 x 300 pictures and one of 640 x 480. A 400 x 300 picture is sampled as 399 x 299.
const SplashPicture kPictures[] = {
    {"splash_harborline.dds", {0, 0, 399, 299}},
    {"splash_loftgrove.dds", {0, 0, 640, 480}},
    {"splash_zw.dds", {0, 0, 399, 299}},
    {"splash_tidewater.dds", {0, 0, 399, 299}},
};

// 1 or more gives 1, 0 or less gives 0; so does a fade of no length (1/0 times 0 is not a number).
float Clamped(float alpha)
{
    if (alpha >= 1.0f)
        return 1.0f;
    return alpha > 0.0f ? alpha : 0.0f;
}

}  // namespace

StateSplash::StateSplash(StateMachine* owner) : State(owner)
{
    input->MapActionToMouse(kLeftButton, tessel::Key(1));
    input->MapActionToMouse(kMiddleButton, tessel::Key(3));
    input->MapActionToMouse(kRightButton, tessel::Key(2));
}

StateSplash::~StateSplash()
{
    DeleteImages(pending);
    DeleteImages(done);
}

void StateSplash::Enter()
{
    for (const SplashPicture& picture : kPictures)
        pending.push_back(new SplashImage(picture.file, scene, picture.rect));
    phase = kFadeIn;
    tessel::Singleton<tessel::LuaEnv>::Instance().DoString("playMenuAudio( )");
    timer.Reset();
}

void StateSplash::Update()
{
    if (pending.empty())
        return;
    StepTime();
    ApplyAlpha();
    // True means the last picture is finished and `pending` is empty, so its front must not be
    // read below.
    if (pending.front()->fadeOutLeft <= 0.0f && FinishCurrent())
        return;
    if (SkipRequested()) {
        // A skipped picture stays alive in `done` until Exit, where ApplyAlpha no longer reaches
        // it, so it is made invisible here.
        pending.front()->sprite->color.a = 0.0f;
        timer.Reset();
        FinishCurrent();
    }
}

void StateSplash::Exit()
{
    DeleteImages(done);
    // Only a change made from outside leaves pictures unshown; they go as well.
    DeleteImages(pending);
}

void StateSplash::StepTime()
{
    const float dt = static_cast<float>(timer.GetElapsedSeconds());
    // The timer runs on here, so short frames add up: two of 0.00006 s make one step of 0.00012 s.
    if (dt < kMinimumStep)
        return;
    SplashImage& image = *pending.front();
    // A step belongs to one stage, and time left over is not carried on. With 0.01 s of fade-in
    // left and a step of 0.03 s, `holdLeft` loses nothing until the next step.
    if (image.fadeInLeft > 0.0f) {
        image.fadeInElapsed += dt;
        image.fadeInLeft -= dt;
        phase = kFadeIn;
    } else if (image.holdLeft > 0.0f) {
        image.holdLeft -= dt;
        phase = kHold;
    } else if (image.fadeOutLeft > 0.0f) {
        image.fadeOutLeft -= dt;
        phase = kFadeOut;
    }
    timer.Reset();
}

void StateSplash::ApplyAlpha()
{
    // The hold computes no alpha, so the last value of the fade-in stays.
    const SplashImage& image = *pending.front();
    if (phase == kFadeIn)
        alpha = image.invFadeIn * image.fadeInElapsed;
    else if (phase == kFadeOut)
        alpha = image.fadeOutLeft * image.invFadeOut;
    image.sprite->color.a = Clamped(alpha);
}

bool StateSplash::SkipRequested()
{
    InputFocus focus(input);
    if (!focus)
        return false;
    return input->GetTypedChar() != 0 || input->WasActionPressed(kLeftButton) ||
           input->WasActionPressed(kMiddleButton) || input->WasActionPressed(kRightButton);
}

bool StateSplash::FinishCurrent()
{
    done.push_back(pending.front());
    pending.pop_front();
    if (!pending.empty())
        return false;
    owner->ChangeState(tessel::Singleton<StateFactory>::Instance().GetState(kStateMainMenu));
    return true;
}

void StateSplash::DeleteImages(std::deque<SplashImage*>& images)
{
    while (!images.empty()) {
        delete images.front();
        images.pop_front();
    }
}
