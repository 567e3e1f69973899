/*
 * Plays skeletal animation for one object through a private clone of its mesh's controller. Init
 * makes the clone, ties bones to the frames of the same name and sets a first pose. PlayAnimation
 * and BlendToAnimation only program the two tracks; the pose follows at the next Update, which
 * advances the controller, combines the frame matrices down the tree and builds the palette. The
 * frames belong to the mesh, so another instance of it may overwrite them: each Update copies its
 * results out.
 */
#include "core/Renderer/AnimatedMeshInstance.h"

#include "core/Renderer/DirectX/AnimatedMesh.h"
#include "core/Renderer/DirectX/MeshFrame.h"
#include "platform/gfx/MeshLoader.h"

#include <iostream>

namespace tessel {

namespace gfx = platform::gfx;

namespace {

// Room for everything a program could key on one instance.
constexpr uint32_t kCloneLimit = 255;
// Must stay 2: the code finds the other track as 1 - m_currentTrack.
constexpr uint32_t kTrackCount = 2;

}  // namespace

AnimatedMeshInstance::AnimatedMeshInstance() = default;
AnimatedMeshInstance::~AnimatedMeshInstance() = default;

bool AnimatedMeshInstance::Init(AnimatedMesh* mesh)
{
    if (mesh == nullptr || mesh->GetAnimationController() == nullptr)
        return false;
    std::unique_ptr<gfx::AnimationController> clone;
    if (!gfx::Succeeded(mesh->GetAnimationController()->Clone(kCloneLimit, kCloneLimit, kCloneLimit, kCloneLimit,
                                                              &clone)))
        return false;
    // Members change only once the clone exists, so a failed Init leaves the instance as it was. A
    // mesh without a frame root still succeeds, but no bones or animations are linked and Update
    // poses nothing.
    m_mesh = mesh;
    m_controller = std::move(clone);
    m_frameRoot = mesh->GetFrameRoot();
    if (m_frameRoot == nullptr)
        return true;
    m_skinInfo = mesh->GetSkinInfo();
    LinkBones();
    m_animations.clear();
    for (uint32_t i = 0; i < m_controller->NumAnimationSets(); ++i) {
        const gfx::AnimationSet* set = m_controller->GetAnimationSet(i);
        m_animations.push_back(Animation{set->Name(), set});
    }
    m_controller->SetTrackEnable(m_currentTrack, true);
    m_controller->SetTrackWeight(m_currentTrack, 1.0f);
    m_controller->SetTrackSpeed(m_currentTrack, 1.0f);
    for (uint32_t track = 0; track < kTrackCount; ++track)
        if (track != m_currentTrack)
            RestTrack(track);
    // Needs the bones linked and the tracks set; a step of zero fills the bone matrices before the
    // first timed Update.
    Update(0.0);
    return true;
}

void AnimatedMeshInstance::LinkBones()
{
    const uint32_t count = m_skinInfo != nullptr ? m_skinInfo->NumBones() : 0;
    m_boneNames.assign(count, std::string());
    m_boneMatrices.assign(count, math::Matrix4());
    m_boneFrameMatrices.assign(count, nullptr);
    m_boneCombined.assign(count, math::Matrix4());
    for (uint32_t i = 0; i < count; ++i) {
        m_boneNames[i] = m_skinInfo->BoneName(i);
        auto* frame = static_cast<MeshFrame*>(gfx::FrameFind(m_frameRoot, m_boneNames[i]));
        if (frame != nullptr)
            m_boneFrameMatrices[i] = &frame->combinedTransformationMatrix;
        else
            std::cerr << "AnimatedMeshInstance: the bone \"" << m_boneNames[i]
                      << "\" has no frame; its vertices keep their place" << std::endl;
    }
}

bool AnimatedMeshInstance::MeshIsLive() const
{
    // A different root means the linked frame pointers are stale, so Update must not follow them.
    return m_mesh != nullptr && m_frameRoot != nullptr && m_mesh->IsLoaded() && m_mesh->GetFrameRoot() == m_frameRoot;
}

void AnimatedMeshInstance::Update(double dt)
{
    // Time counts even without a controller, so an instance with no mesh can still finish its 1 s
    // animation.
    m_timeSinceSwitch += dt;
    if (!m_controller || !MeshIsLive())
        return;
    // The order matters: frames are combined after the controller has moved, and the palette is
    // built from the combined matrices.
    m_controller->AdvanceTime(dt);
    m_rootMatrix = math::Matrix4();
    UpdateFrameMatrices(m_frameRoot, m_rootMatrix);
    for (size_t i = 0; i < m_boneMatrices.size(); ++i) {
        const math::Matrix4& offset = m_skinInfo->BoneOffsetMatrix(static_cast<uint32_t>(i));
        if (m_boneFrameMatrices[i] == nullptr) {
            m_boneMatrices[i] = offset;
            continue;
        }
        m_boneCombined[i] = *m_boneFrameMatrices[i];
        m_boneMatrices[i] = math::Matrix4Multiply(offset, m_boneCombined[i]);
    }
}

void AnimatedMeshInstance::UpdateFrameMatrices(gfx::Frame* frame, const math::Matrix4& parent)
{
    // Siblings share one parent matrix and are walked in the loop; only children recurse, so a
    // frame must be combined before its children are visited.
    for (; frame != nullptr; frame = frame->sibling) {
        auto* meshFrame = static_cast<MeshFrame*>(frame);
        meshFrame->combinedTransformationMatrix = math::Matrix4Multiply(frame->transformationMatrix, parent);
        UpdateFrameMatrices(frame->firstChild, meshFrame->combinedTransformationMatrix);
    }
}

const math::Matrix4* AnimatedMeshInstance::FindBone(const std::string& boneName) const
{
    // A bone that no frame matched gives null too, although its name is known.
    for (size_t i = 0; i < m_boneNames.size(); ++i)
        if (m_boneNames[i] == boneName)
            return m_boneFrameMatrices[i] != nullptr ? &m_boneCombined[i] : nullptr;
    return nullptr;
}

void AnimatedMeshInstance::RestTrack(uint32_t track)
{
    m_controller->SetTrackEnable(track, false);
    m_controller->SetTrackWeight(track, 0.0f);
    m_controller->SetTrackSpeed(track, 0.0f);
}

void AnimatedMeshInstance::MarkSwitch(int index)
{
    m_currentAnimation = index;
    m_timeSinceSwitch = 0.0;
    m_switchTime = 0.0;
}

bool AnimatedMeshInstance::PlayAnimation(int index)
{
    if (!m_controller) {
        MarkSwitch(index);
        return true;
    }
    if (!IsAnimation(index))
        return false;
    // Keys left by an unfinished blend could otherwise still fire and fade the restarted track.
    for (uint32_t track = 0; track < kTrackCount; ++track)
        m_controller->UnkeyAllTrackEvents(track);
    m_controller->ResetTime();
    m_controller->SetTrackPosition(m_currentTrack, 0.0);
    if (!gfx::Succeeded(m_controller->SetTrackAnimationSet(m_currentTrack, m_animations[index].set)))
        return false;
    // A blend cut short would otherwise leave both tracks mixing at their partial weights and speeds for good.
    m_controller->SetTrackEnable(m_currentTrack, true);
    m_controller->SetTrackWeight(m_currentTrack, 1.0f);
    m_controller->SetTrackSpeed(m_currentTrack, 1.0f);
    RestTrack(1 - m_currentTrack);
    MarkSwitch(index);
    return true;
}

bool AnimatedMeshInstance::BlendToAnimation(int index, double seconds)
{
    if (!m_controller) {
        MarkSwitch(index);
        return true;
    }
    if (!IsAnimation(index))
        return false;
    const uint32_t other = 1 - m_currentTrack;
    m_controller->UnkeyAllTrackEvents(0);
    m_controller->UnkeyAllTrackEvents(1);
    if (!gfx::Succeeded(m_controller->SetTrackAnimationSet(other, m_animations[index].set)))
        return false;
    // The outgoing track is keyed before ResetTime, at times counted from the last switch, and the
    // incoming one after it, from 0. With 3 s played and a 0.5 s blend, the old track fades from
    // 3.0 and is disabled at 3.5, while the new one is keyed from 0.0 to 0.5.
    const double now = m_timeSinceSwitch;
    m_controller->KeyTrackEnable(m_currentTrack, false, now + seconds);
    m_controller->KeyTrackSpeed(m_currentTrack, 0.0f, now, seconds, gfx::Transition::Linear);
    m_controller->KeyTrackWeight(m_currentTrack, 0.0f, now, seconds, gfx::Transition::Linear);
    m_controller->ResetTime();
    m_timeSinceSwitch = 0.0;
    m_controller->SetTrackEnable(other, true);
    m_controller->KeyTrackSpeed(other, 1.0f, 0.0, seconds, gfx::Transition::Linear);
    m_controller->KeyTrackWeight(other, 1.0f, 0.0, seconds, gfx::Transition::Linear);
    m_currentTrack = other;
    MarkSwitch(index);
    return true;
}

double AnimatedMeshInstance::AnimationPeriod(int index) const
{
    if (!m_controller)
        return 1.0;
    return IsAnimation(index) ? m_animations[index].set->Period() : 0.0;
}

bool AnimatedMeshInstance::IsCurrentAnimationDone() const
{
    // For a period of 2 s this is false at 1.85 s (1.95 falls short of 2) and true at 1.95 s. With
    // a controller, an index outside the table has period 0 and counts as done at once.
    return AnimationPeriod(m_currentAnimation) <= CurrentTime() - AnimationStartTime() + kDoneSlackSeconds;
}

const std::string& AnimatedMeshInstance::AnimationName(int index) const
{
    static const std::string kNone;
    return IsAnimation(index) ? m_animations[index].name : kNone;
}

}  // namespace tessel
