#pragma once
// One vertex of the terrain's grid: its world position and the unit normal averaged from the faces that
// share it. Face normals are summed as they are found and averaged once the build has met every face.
#include "core/Math/Vector3.h"

#include <cstdint>

namespace tessel {

class TerrainCell {
public:
    void AddFaceNormal(const math::Vector3& faceNormal)
    {
        m_sum += faceNormal;
        ++m_count;
    }
    // The mean of the faces' normals, made unit length; a cell no face touches points straight up.
    void AverageNormals()
    {
        normal = m_count == 0 ? math::Vector3(0.0f, 1.0f, 0.0f)
                              : math::Vector3Normalize(m_sum / static_cast<float>(m_count));
        m_sum = math::Vector3();
        m_count = 0;
    }

    math::Vector3 normal;
    math::Vector3 position;

private:
    math::Vector3 m_sum;
    uint32_t m_count = 0;
};

}  // namespace tessel
