#pragma once
// Reading a built terrain back: its vertices from the vertex buffer's CPU copy and a chunk's indices.
#include "core/Math/Vector3.h"
#include "core/Renderer/Terrain.h"

#include <cstring>
#include <vector>

namespace terraintest {

struct Vertex {
    math::Vector3 position;
    math::Vector3 normal;
    float u, v;
};

inline Vertex VertexAt(const tessel::Terrain& terrain, uint32_t index)
{
    float f[8];
    std::memcpy(f, terrain.GetVertexBuffer()->Data() + static_cast<size_t>(index) * 32, sizeof f);
    return Vertex{math::Vector3(f[0], f[1], f[2]), math::Vector3(f[3], f[4], f[5]), f[6], f[7]};
}

inline std::vector<uint32_t> IndicesOf(const tessel::TerrainChunk& chunk)
{
    std::vector<uint32_t> indices(chunk.indices->Size() / 4);
    std::memcpy(indices.data(), chunk.indices->Data(), chunk.indices->Size());
    return indices;
}

// The triangles of one level of a chunk, as world positions: interior ones first, then the skirts.
inline std::vector<math::Triangle> TrianglesOf(const tessel::Terrain& terrain, const tessel::TerrainChunk& chunk,
                                               int lod, bool skirts)
{
    const std::vector<uint32_t> indices = IndicesOf(chunk);
    const uint32_t first = tessel::TerrainChunk::FirstTriangle(lod) +
                           (skirts ? tessel::TerrainChunk::InteriorTriangles(lod) : 0);
    const uint32_t count =
        skirts ? tessel::TerrainChunk::SkirtTriangles(lod) : tessel::TerrainChunk::InteriorTriangles(lod);
    std::vector<math::Triangle> triangles;
    for (uint32_t t = first; t < first + count; ++t)
        triangles.emplace_back(VertexAt(terrain, indices[3 * t]).position, VertexAt(terrain, indices[3 * t + 1]).position,
                               VertexAt(terrain, indices[3 * t + 2]).position);
    return triangles;
}

}  // namespace terraintest
