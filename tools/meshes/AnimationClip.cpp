/*
 * Collects a clip's keys by bone, with turns and moves in separate channels. The key methods
 * append without sorting, and CloseLoops comes after them, once `seconds` has its final value.
 */
#include "AnimationClip.h"

namespace meshgen {

namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;

template <class Key>
void Close(std::map<int, std::vector<Key>>& channels, double seconds)
{
    for (auto& entry : channels) {
        std::vector<Key>& keys = entry.second;
        // A channel already ending at or after the period is left alone, so closing twice adds
        // nothing. Keys at 0 and 0.5 in a one-second clip gain a copy of the first at 1.0.
        if (!keys.empty() && keys.back().seconds < seconds) {
            Key last = keys.front();
            last.seconds = seconds;
            keys.push_back(last);
        }
    }
}

}  // namespace

void AnimationClip::Turn(int bone, double at, const math::Vector3& axis, float degrees)
{
    rotations[bone].push_back(RotationKey{at, math::QuaternionRotationAxis(axis, degrees * kDegrees)});
}

void AnimationClip::TurnXYZ(int bone, double at, float xDegrees, float yDegrees, float zDegrees)
{
    const math::Quaternion x = math::QuaternionRotationAxis(math::Vector3(1, 0, 0), xDegrees * kDegrees);
    const math::Quaternion y = math::QuaternionRotationAxis(math::Vector3(0, 1, 0), yDegrees * kDegrees);
    const math::Quaternion z = math::QuaternionRotationAxis(math::Vector3(0, 0, 1), zDegrees * kDegrees);
    // Quaternion products depend on their order, so swapping factors would change the pose.
    rotations[bone].push_back(RotationKey{at, math::QuaternionMultiply(math::QuaternionMultiply(x, y), z)});
}

void AnimationClip::Move(int bone, double at, const math::Vector3& move)
{
    moves[bone].push_back(MoveKey{at, move});
}

void AnimationClip::CloseLoops()
{
    Close(rotations, seconds);
    Close(moves, seconds);
}

}  // namespace meshgen
