#pragma once
// One square of 32 x 32 quads of the ground: where its vertices sit in the terrain's shared vertex buffer,
// its own index buffer holding all six levels of detail (interior triangles followed by the skirts that
// hang from its borders), its box and centre in world coordinates, and the level of detail it draws at.
//
// The per-level counts are the same for every chunk of every terrain, so they are constants here rather
// than tables that each chunk would allocate and free.
#include "core/Math/BoundingBox.h"
#include "core/Math/Vector3.h"
#include "platform/gfx/IndexBuffer.h"

#include <cstdint>
#include <memory>

namespace tessel {

class TerrainChunk {
public:
    static constexpr int kQuadsPerSide = 32;
    static constexpr int kVerticesPerSide = kQuadsPerSide + 1;
    static constexpr uint32_t kGridVertices = kVerticesPerSide * kVerticesPerSide;
    static constexpr uint32_t kSkirtVertices = 4 * kVerticesPerSide;
    static constexpr uint32_t kVertexCount = kGridVertices + kSkirtVertices;
    static constexpr int kLODCount = 6;

    // The quad step of a level: 1, 2, 4, ... 32.
    static constexpr int Step(int lod) { return 1 << lod; }
    static constexpr uint32_t InteriorTriangles(int lod)
    {
        return 2u * (kQuadsPerSide / Step(lod)) * (kQuadsPerSide / Step(lod));
    }
    static constexpr uint32_t SkirtTriangles(int lod) { return 8u * (kQuadsPerSide / Step(lod)); }
    static constexpr uint32_t TrianglesOf(int lod) { return InteriorTriangles(lod) + SkirtTriangles(lod); }
    // Where the level's triangles start in a chunk's index buffer.
    static constexpr uint32_t FirstTriangle(int lod)
    {
        return lod == 0 ? 0u : FirstTriangle(lod - 1) + TrianglesOf(lod - 1);
    }
    static constexpr uint32_t TotalTriangles() { return FirstTriangle(kLODCount); }

    TerrainChunk(int chunkColumn, int chunkRow) : column(chunkColumn), row(chunkRow) {}

    int GetLOD() const { return m_lod; }
    // Any level outside 0..5 selects the coarsest.
    void SetLOD(int lod) { m_lod = (lod < 0 || lod >= kLODCount) ? kLODCount - 1 : lod; }

    std::unique_ptr<platform::gfx::IndexBuffer> indices;
    int column;
    int row;
    uint32_t firstVertex = 0;
    uint32_t lastVertex = 0;
    math::Vector3 centre;
    math::BoundingBox box;
    bool visible = true;

private:
    int m_lod = 0;
};

static_assert(TerrainChunk::TotalTriangles() == 3234, "a chunk's index buffer holds 3,234 triangles");
static_assert(TerrainChunk::FirstTriangle(5) == 3224, "the coarsest level starts at triangle 3,224");

}  // namespace tessel
