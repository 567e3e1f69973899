#pragma once
// The animation state of one skinned object: its own clone of its mesh's animation controller, the animation
// playing and since when, and the pose of every bone for the current frame (the skinning palette and each bone's
// model-space matrix).
//
// Two tracks alternate: PlayAnimation restarts the current track on a set at once; BlendToAnimation fades the
// current track out and the other in over the given seconds, and the other becomes current. A track that is not
// current rests disabled at weight and speed 0, so every cross-fade runs from nothing to full, and an animation
// started on its own never mixes with what the other track last played.
//
// An instance that was never given a mesh keeps only the timing (which animation, for how long): every period is
// then 1 s and there are no bones.
#include "core/Math/Matrix4.h"
#include "platform/gfx/AnimationController.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace gfx {
struct Frame;
class SkinInfo;
}  // namespace gfx
}  // namespace platform

namespace tessel {

class AnimatedMesh;

class AnimatedMeshInstance {
public:
    AnimatedMeshInstance();
    ~AnimatedMeshInstance();
    AnimatedMeshInstance(const AnimatedMeshInstance&) = delete;
    AnimatedMeshInstance& operator=(const AnimatedMeshInstance&) = delete;

    // False for a null mesh, a mesh without animations, or a controller that cannot be cloned. Poses the mesh at
    // time 0 on success.
    bool Init(AnimatedMesh* mesh);
    // Switches to the animation at once. False for an index outside the mesh's animations.
    bool PlayAnimation(int index);
    // Cross-fades to the animation over the given seconds. False for an index outside the mesh's animations.
    bool BlendToAnimation(int index, double seconds);
    // Advances the time and recomputes every bone's pose.
    void Update(double dt);
    // The bone's combined model-space matrix, null for a name no bone of the model has (exact, case included).
    const math::Matrix4* GetBoneMatrix(const std::string& boneName) const { return FindBone(boneName); }
    const math::Matrix4* FindBone(const std::string& boneName) const;

    int CurrentAnimation() const { return m_currentAnimation; }
    // Seconds since the last switch.
    double CurrentTime() const { return m_timeSinceSwitch; }
    double AnimationStartTime() const { return m_switchTime; }
    // The period of an animation set in seconds (0 outside the table; 1 for an instance without a mesh).
    double AnimationPeriod(int index) const;
    // The animation now playing has played its period, but for the last tenth of a second.
    bool IsCurrentAnimationDone() const;

    int NumAnimations() const { return static_cast<int>(m_animations.size()); }
    const std::string& AnimationName(int index) const;
    uint32_t NumBones() const { return static_cast<uint32_t>(m_boneMatrices.size()); }
    const std::vector<std::string>& BoneNames() const { return m_boneNames; }
    // The skinning palette: per bone, its offset matrix times its combined matrix.
    const math::Matrix4* GetBoneMatrices() const { return m_boneMatrices.data(); }
    uint32_t CurrentTrack() const { return m_currentTrack; }
    const platform::gfx::AnimationController* GetController() const { return m_controller.get(); }
    AnimatedMesh* GetMesh() const { return m_mesh; }

    static constexpr double kDoneSlackSeconds = 0.1;

private:
    struct Animation {
        std::string name;
        const platform::gfx::AnimationSet* set;
    };

    bool IsAnimation(int index) const { return index >= 0 && index < NumAnimations(); }
    // The mesh still holds the frames this instance was linked to (it is not unloaded).
    bool MeshIsLive() const;
    void LinkBones();
    void UpdateFrameMatrices(platform::gfx::Frame* frame, const math::Matrix4& parent);
    void RestTrack(uint32_t track);
    void MarkSwitch(int index);

    AnimatedMesh* m_mesh = nullptr;
    std::unique_ptr<platform::gfx::AnimationController> m_controller;
    platform::gfx::Frame* m_frameRoot = nullptr;
    const platform::gfx::SkinInfo* m_skinInfo = nullptr;
    std::vector<std::string> m_boneNames;
    std::vector<math::Matrix4> m_boneMatrices;
    // Per bone, the combined matrix of the frame of its name (null when no frame has it), and this instance's copy
    // of it, which FindBone hands out.
    std::vector<const math::Matrix4*> m_boneFrameMatrices;
    std::vector<math::Matrix4> m_boneCombined;
    std::vector<Animation> m_animations;
    math::Matrix4 m_rootMatrix;
    double m_timeSinceSwitch = 0.0;
    double m_switchTime = 0.0;
    uint32_t m_currentTrack = 0;
    int m_currentAnimation = 0;
};

}  // namespace tessel
