#pragma once
// A short-lived effect drawn as a band of camera-facing quads.
namespace tessel {

class QuadEffect {
public:
    virtual ~QuadEffect() = default;
    virtual void Update(float dt) = 0;
};

}  // namespace tessel
