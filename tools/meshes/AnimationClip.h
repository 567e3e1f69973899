#pragma once
// One animation of a generated model: per bone, rotation keys (turns from the rest pose) and position keys
// (moves from the rest offset), in seconds. A bone without keys holds its rest pose for the whole clip; every
// clip is written with a channel for every bone, so cross-fades between clips always blend like with like.
#include "core/Math/Quaternion.h"
#include "core/Math/Vector3.h"

#include <map>
#include <string>
#include <vector>

namespace meshgen {

struct RotationKey {
    double seconds;
    math::Quaternion rotation;
};

struct MoveKey {
    double seconds;
    math::Vector3 move;
};

struct AnimationClip {
    std::string name;
    double seconds = 1.0;  // the period: every channel ends with a key at this time
    std::map<int, std::vector<RotationKey>> rotations;
    std::map<int, std::vector<MoveKey>> moves;

    // A key that turns the bone by `degrees` about `axis` at that time (keys must be added in time order).
    void Turn(int bone, double at, const math::Vector3& axis, float degrees);
    // A key turning the bone by a combination of turns, applied x, then y, then z.
    void TurnXYZ(int bone, double at, float xDegrees, float yDegrees, float zDegrees);
    void Move(int bone, double at, const math::Vector3& move);
    // The same keys repeated so the clip loops: key 0 is copied to the end of every channel.
    void CloseLoops();
};

}  // namespace meshgen
