#pragma once
// The bones of a generated model in their rest pose: each a name, a parent (or none for the root) and its place
// relative to the parent. Bones are frames of the .x file; the rest pose is also the bind pose of the skin.
#include "core/Math/Vector3.h"

#include <string>
#include <vector>

namespace meshgen {

struct SkeletonBone {
    std::string name;
    int parent;  // -1 for the root
    math::Vector3 offset;
};

class Skeleton {
public:
    // The first bone added is the root (its parent is ignored).
    int Add(const std::string& name, int parent, const math::Vector3& offset);
    // -1 when no bone has the name.
    int Find(const std::string& name) const;
    // The bone's rest position in model space.
    math::Vector3 RestPosition(int bone) const;

    const std::vector<SkeletonBone>& Bones() const { return m_bones; }
    bool Empty() const { return m_bones.empty(); }

private:
    std::vector<SkeletonBone> m_bones;
};

}  // namespace meshgen
