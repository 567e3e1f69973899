#pragma once
// The sky's sun parameters of a level. Writers raise the changed flag so the renderer takes the
// new values on its next frame.
namespace tessel {

class Atmosphere {
public:
    float theta = 0.0f;
    float phi = 0.0f;
    float intensity = 1.0f;
    float turbidity = 2.0f;
    bool changed = false;
};

}  // namespace tessel
