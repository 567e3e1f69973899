#pragma once
// One named animation of a skeleton: per animated frame a channel of scale, rotation and position keys in ticks,
// sampled at a time in seconds. Matrix keys of a file are split into scale, rotation and position when the set is
// made, so every channel blends the same way. Sets are immutable once made and shared by the controllers that
// play them.
#include "platform/gfx/XFileDocument.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace gfx {

// A frame's local transform in parts: scale, then rotation, then translation.
struct Pose {
    math::Vector3 scale{1.0f, 1.0f, 1.0f};
    math::Quaternion rotation;
    math::Vector3 translation;
};
// The matrix of the parts (row vectors: scaled, rotated, then moved).
math::Matrix4 PoseMatrix(const Pose& pose);
// The parts of an affine matrix without shear (a negative determinant flips the x scale).
Pose DecomposePose(const math::Matrix4& matrix);

class AnimationSet {
public:
    struct Channel {
        std::string frameName;
        std::vector<XKey<math::Vector3>> scales;
        std::vector<XKey<math::Quaternion>> rotations;
        std::vector<XKey<math::Vector3>> positions;
        bool open = false;
    };

    AnimationSet(const XAnimationSet& source, uint32_t ticksPerSecond);

    const std::string& Name() const { return m_name; }
    // Seconds from the first tick 0 to the last key of any channel.
    double Period() const { return m_period; }
    double TicksPerSecond() const { return m_ticksPerSecond; }
    // Closed sets (every channel closed) loop; a set with an open channel holds its last pose.
    bool Loops() const { return m_loops; }
    // The position within one period that a track position plays.
    double PeriodicPosition(double position) const;

    size_t NumChannels() const { return m_channels.size(); }
    const Channel& GetChannel(size_t index) const { return m_channels[index]; }
    // The channel's pose at `seconds` (already periodic); parts without keys keep those of `rest`.
    void Sample(size_t channel, double seconds, const Pose& rest, Pose& out) const;

private:
    std::string m_name;
    std::vector<Channel> m_channels;
    double m_ticksPerSecond;
    double m_period = 0.0;
    bool m_loops = true;
};

}  // namespace gfx
}  // namespace platform
