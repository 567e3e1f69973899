#pragma once
// The animation controller of one skinned unit: which animation set plays, since when, and the
// bone matrices it poses. This form keeps the timing; posing comes with the mesh loader.
#include "core/Math/Matrix4.h"

#include <string>

namespace tessel {

class AnimatedMesh;

class AnimatedMeshInstance {
public:
    AnimatedMeshInstance() = default;

    void Init(AnimatedMesh* mesh) { m_mesh = mesh; }
    // Switches to the animation at once.
    void PlayAnimation(int index);
    // Cross-fades to the animation over the given seconds.
    void BlendToAnimation(int index, double seconds);
    void Update(double dt) { m_time += dt; }
    // The bone's combined model-space matrix, null for a name the model does not hold.
    const math::Matrix4* GetBoneMatrix(const std::string& boneName) const;

    int CurrentAnimation() const { return m_current; }
    double CurrentTime() const { return m_time; }
    double AnimationStartTime() const { return m_startTime; }
    // The period of an animation set in seconds (1 until meshes carry their own).
    double AnimationPeriod(int) const { return 1.0; }
    // True once the animation now playing has at most 0.1 s of its period left, so the unit and the
    // hero switch away from an attack, a cast or a death in time for its last frame.
    bool IsCurrentAnimationDone() const
    {
        return AnimationPeriod(m_current) <= m_time - m_startTime + kDoneSlackSeconds;
    }

    static constexpr double kDoneSlackSeconds = 0.1;

private:
    AnimatedMesh* m_mesh = nullptr;
    int m_current = 0;
    double m_time = 0.0;
    double m_startTime = 0.0;
};

}  // namespace tessel
