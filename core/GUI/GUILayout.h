#pragma once
// Where the groups put their next control: at the group's own position for the first, else right below
// the previous one (its position moved down by its height).
#include "core/GUI/DXControl.h"

namespace tessel {

inline math::Vector3 NextInColumn(const DXControl* previous, const math::Vector3& groupPosition) {
    if (previous == nullptr) return groupPosition;
    const math::Vector3& above = previous->GetPosition();
    return math::Vector3(above.x, above.y + static_cast<float>(previous->GetHeight()), above.z);
}

}  // namespace tessel
