/*
 * Keeps bones in a flat list whose indices serve as parent links, and sums offsets along those
 * links.
 */
#include "Skeleton.h"

namespace meshgen {

int Skeleton::Add(const std::string& name, int parent, const math::Vector3& offset)
{
    m_bones.push_back(SkeletonBone{name, m_bones.empty() ? -1 : parent, offset});
    return static_cast<int>(m_bones.size()) - 1;
}

int Skeleton::Find(const std::string& name) const
{
    for (size_t i = 0; i < m_bones.size(); ++i)
        if (m_bones[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Rest frames have no rotation, so adding offsets up to the root's -1 is enough.
math::Vector3 Skeleton::RestPosition(int bone) const
{
    math::Vector3 position;
    for (int b = bone; b >= 0; b = m_bones[b].parent)
        position += m_bones[b].offset;
    return position;
}

}  // namespace meshgen
