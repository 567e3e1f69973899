#pragma once
// The splash (state 0): four pictures, each fading in, holding and fading out in turn, over the menu music the
// scripts' "playMenuAudio" starts. A typed character or a mouse button ends the current picture at once. After
// the last one the main menu follows.
#include "core/Timer.h"
#include "gravelmarch/States/State.h"

#include <deque>

namespace tessel {
class Scene;
}

class SplashImage;

class StateSplash : public State {
public:
    // Steps shorter than this wait for the next frame.
    static constexpr float kMinimumStep = 1.0e-4f;
    enum Action : unsigned { kLeftButton = 1, kRightButton = 2, kMiddleButton = 3 };
    enum Phase : int { kFadeIn = 0, kHold = 1, kFadeOut = 2 };

    explicit StateSplash(StateMachine* owner);
    ~StateSplash() override;

    void SetScene(tessel::Scene* scene) { this->scene = scene; }

    void Enter() override;
    void Update() override;
    void Exit() override;

    const std::deque<SplashImage*>& GetPending() const { return pending; }
    const std::deque<SplashImage*>& GetDone() const { return done; }
    int GetPhase() const { return phase; }

private:
    // The current picture's fade, hold or fade-out after the time that passed; false while the step is too short.
    void StepTime();
    void ApplyAlpha();
    bool SkipRequested();
    // The current picture goes to the shown ones; true when none is left (the main menu has been entered).
    bool FinishCurrent();
    void DeleteImages(std::deque<SplashImage*>& images);

    tessel::Timer timer;
    tessel::Scene* scene = nullptr;
    std::deque<SplashImage*> pending;
    std::deque<SplashImage*> done;
    int phase = kFadeIn;
    float alpha = 0.0f;  // carried from frame to frame and from picture to picture
};
