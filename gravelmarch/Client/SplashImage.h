#pragma once
// One picture of the splash: a full-screen sprite whose source rectangle is scaled to fill the back buffer, with
// the seconds of fade-in, hold and fade-out still to run (the scripts' "splashFadeInTime", "splashHoldTime" and
// "splashFadeOutTime", else 2, 1 and 2). It goes into the scene transparent, and leaves it when deleted.
#include <string>

namespace tessel {
class Scene;
class SpriteNode;
}  // namespace tessel

struct SplashRect {
    int left, top, right, bottom;
};

class SplashImage {
public:
    SplashImage(const std::string& fileName, tessel::Scene* scene, const SplashRect& rect);
    ~SplashImage();
    SplashImage(const SplashImage&) = delete;
    SplashImage& operator=(const SplashImage&) = delete;

    tessel::SpriteNode* sprite;
    tessel::Scene* scene;
    float fadeInLeft = 2.0f;
    float fadeInElapsed = 0.0f;
    float fadeOutLeft = 2.0f;
    float invFadeIn = 0.5f;
    float invFadeOut = 0.5f;
    float holdLeft = 1.0f;
};
