#pragma once
// The client's match (state 8), still to be written: entering it returns to the main menu. The application
// already hands it the scene and the camera the match will draw with.
#include "gravelmarch/Client/UnfinishedState.h"

namespace math {
class Camera;
}
namespace tessel {
class Scene;
}

class StateInGame : public UnfinishedState {
public:
    explicit StateInGame(StateMachine* owner) : UnfinishedState(owner, "The match") {}

    void SetScene(tessel::Scene* scene) { this->scene = scene; }
    void SetCamera(math::Camera* camera) { this->camera = camera; }
    tessel::Scene* GetScene() const { return scene; }
    math::Camera* GetCamera() const { return camera; }

private:
    tessel::Scene* scene = nullptr;
    math::Camera* camera = nullptr;
};
