/*
 * Converts file channels into sorted scale, rotation and position keys, then samples them as
 * poses. The constructor builds the channels and derives the period and looping from them. A
 * caller first maps its track position with PeriodicPosition and passes the result to Sample,
 * which does no wrapping itself. PoseMatrix and DecomposePose convert between matrices and the
 * parts that can be blended.
 */
#include "platform/gfx/AnimationSet.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace gfx {

math::Matrix4 PoseMatrix(const Pose& pose)
{
    math::Matrix4 m = math::Matrix4RotationQuaternion(pose.rotation);
    const float scale[3] = {pose.scale.x, pose.scale.y, pose.scale.z};
    // Scaling the rows of the rotation applies the scale before the rotation for row vectors.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m.m[row][column] *= scale[row];
    m.m[3][0] = pose.translation.x;
    m.m[3][1] = pose.translation.y;
    m.m[3][2] = pose.translation.z;
    return m;
}

Pose DecomposePose(const math::Matrix4& matrix)
{
    Pose pose;
    pose.translation = math::Vector3(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
    math::Vector3 rows[3];
    float lengths[3];
    for (int r = 0; r < 3; ++r) {
        rows[r] = math::Vector3(matrix.m[r][0], matrix.m[r][1], matrix.m[r][2]);
        lengths[r] = math::Vector3Length(rows[r]);
    }
    // A mirrored matrix is no pure rotation. Rows (-2,0,0), (0,3,0), (0,0,1) give -6 here, so the
    // scale becomes (-2,3,1) and dividing by it turns the first row into (1,0,0).
    if (math::Vector3DotProduct(math::Vector3Cross(rows[0], rows[1]), rows[2]) < 0.0f)
        lengths[0] = -lengths[0];
    math::Matrix4 rotation;
    for (int r = 0; r < 3; ++r) {
        // A row of length zero stays zero instead of being divided by zero.
        const float inverse = lengths[r] != 0.0f ? 1.0f / lengths[r] : 0.0f;
        rotation.m[r][0] = rows[r].x * inverse;
        rotation.m[r][1] = rows[r].y * inverse;
        rotation.m[r][2] = rows[r].z * inverse;
    }
    pose.scale = math::Vector3(lengths[0], lengths[1], lengths[2]);
    pose.rotation = math::QuaternionRotationMatrix(rotation);
    return pose;
}

namespace {

// The two keys around `tick` and how far between them it lies; a tick before the first or after the last key
// takes that key.
template <class Value>
bool Bracket(const std::vector<XKey<Value>>& keys, double tick, size_t& first, size_t& second, float& t)
{
    if (keys.empty())
        return false;
    // Needs keys in ascending tick order. For ticks 0, 100, 200 and tick 150 it finds index 2, so
    // the pair is 1 and 2 with t = 0.5.
    auto after = std::upper_bound(keys.begin(), keys.end(), tick,
                                  [](double value, const XKey<Value>& key) { return value < key.tick; });
    if (after == keys.begin() || after == keys.end()) {
        first = second = after == keys.begin() ? 0 : keys.size() - 1;
        t = 0.0f;
        return true;
    }
    second = static_cast<size_t>(after - keys.begin());
    first = second - 1;
    // Above zero even with duplicate ticks, because the second key lies strictly after `tick` and
    // the first does not.
    const double span = double(keys[second].tick) - keys[first].tick;
    t = static_cast<float>((tick - keys[first].tick) / span);
    return true;
}

void SampleVector(const std::vector<XKey<math::Vector3>>& keys, double tick, math::Vector3& out)
{
    size_t a = 0, b = 0;
    float t = 0.0f;
    // Without keys `out` is left alone, which is how the rest value set by Sample survives.
    if (Bracket(keys, tick, a, b, t))
        out = math::Vector3Lerp(keys[a].value, keys[b].value, t);
}

void SampleRotation(const std::vector<XKey<math::Quaternion>>& keys, double tick, math::Quaternion& out)
{
    size_t a = 0, b = 0;
    float t = 0.0f;
    if (Bracket(keys, tick, a, b, t))
        out = a == b ? keys[a].value : math::QuaternionSlerp(keys[a].value, keys[b].value, t);
}

// Reads only the last key of each list, relying on the same ascending order as Bracket.
uint32_t LastTick(const AnimationSet::Channel& channel)
{
    uint32_t last = 0;
    if (!channel.scales.empty())
        last = std::max(last, channel.scales.back().tick);
    if (!channel.rotations.empty())
        last = std::max(last, channel.rotations.back().tick);
    if (!channel.positions.empty())
        last = std::max(last, channel.positions.back().tick);
    return last;
}

AnimationSet::Channel MakeChannel(const XAnimationChannel& source)
{
    AnimationSet::Channel channel;
    channel.frameName = source.frameName;
    channel.open = source.open;
    // Matrix keys take precedence: when there are any, the separate lists of the source are
    // ignored.
    if (!source.matrices.empty()) {
        for (const XKey<math::Matrix4>& key : source.matrices) {
            const Pose pose = DecomposePose(key.value);
            channel.scales.push_back({key.tick, pose.scale});
            channel.rotations.push_back({key.tick, pose.rotation});
            channel.positions.push_back({key.tick, pose.translation});
        }
        return channel;
    }
    channel.scales = source.scales;
    channel.rotations = source.rotations;
    channel.positions = source.positions;
    // Interpolation between rotations expects unit quaternions, and the file's values may not be.
    for (XKey<math::Quaternion>& key : channel.rotations)
        key.value = math::QuaternionNormalize(key.value);
    return channel;
}

}  // namespace

// Zero ticks per second falls back to 4800, which keeps the divisor of the period above zero. A
// last key at tick 9600 then gives 2 seconds. One open channel is enough to stop the whole set
// from looping.
AnimationSet::AnimationSet(const XAnimationSet& source, uint32_t ticksPerSecond)
    : m_name(source.name), m_ticksPerSecond(ticksPerSecond > 0 ? ticksPerSecond : 4800)
{
    uint32_t last = 0;
    for (const XAnimationChannel& channel : source.channels) {
        m_channels.push_back(MakeChannel(channel));
        last = std::max(last, LastTick(m_channels.back()));
        m_loops = m_loops && !channel.open;
    }
    m_period = last / m_ticksPerSecond;
}

double AnimationSet::PeriodicPosition(double position) const
{
    if (m_period <= 0.0)
        return 0.0;
    if (!m_loops)
        return std::clamp(position, 0.0, m_period);
    // fmod keeps the sign of the position, so with a period of 2, -0.5 needs the period added to
    // become 1.5. A position of exactly 2 plays as 0.
    const double wrapped = std::fmod(position, m_period);
    return wrapped < 0.0 ? wrapped + m_period : wrapped;
}

// The index is not checked and must be below NumChannels.
void AnimationSet::Sample(size_t index, double seconds, const Pose& rest, Pose& out) const
{
    const Channel& channel = m_channels[index];
    const double tick = seconds * m_ticksPerSecond;
    out = rest;
    SampleVector(channel.scales, tick, out.scale);
    SampleRotation(channel.rotations, tick, out.rotation);
    SampleVector(channel.positions, tick, out.translation);
}

}  // namespace gfx
}  // namespace platform
