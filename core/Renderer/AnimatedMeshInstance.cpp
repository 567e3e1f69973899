#include "core/Renderer/AnimatedMeshInstance.h"

namespace tessel {

void AnimatedMeshInstance::PlayAnimation(int index)
{
    m_current = index;
    m_startTime = m_time;
}

void AnimatedMeshInstance::BlendToAnimation(int index, double)
{
    PlayAnimation(index);
}

const math::Matrix4* AnimatedMeshInstance::GetBoneMatrix(const std::string&) const
{
    return nullptr;
}

}  // namespace tessel
