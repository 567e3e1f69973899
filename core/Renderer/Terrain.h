#pragma once
// The ground of a level, a resource named by its terrain script: an 8-bit height map cut into chunks of
// 32 x 32 quads, each drawn at one of six levels of detail with skirts along its borders so that
// neighbours at different levels leave no gap; the full-detail triangles in world coordinates; and the
// triangle tree, read from the level's tree file, that sets nodes onto the ground and answers ground picks.
//
// Grid vertex (gx, gz) sits at x = (gx - (W >> 1)) * WidthScale, z = (gz - (H >> 1)) * LengthScale with
// y = byte / 255 * HeightScale, where W x H is the grid (the image's size plus one). The server loads the
// same resource on the null device: it never draws it but clamps its units with the tree.
#include "core/Math/BoundingBox.h"
#include "core/Math/Triangle.h"
#include "core/Math/TriangleTree.h"
#include "core/Math/TriangleTreeNode.h"
#include "core/Renderer/CollisionGround.h"
#include "core/Resource.h"
#include "core/Renderer/HeightMap.h"
#include "core/Renderer/TerrainCell.h"
#include "core/Renderer/TerrainChunk.h"
#include "platform/gfx/VertexBuffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace math {
class Camera;
}
namespace platform {
namespace gfx {
class Device;
}
}  // namespace platform

namespace tessel {

class Node;
class ResourceManager;

class Terrain : public Resource, public CollisionGround {
public:
    // Position, normal, texture coordinate: the vertex layout of the terrain's buffer.
    static constexpr uint32_t kVertexFvf = 0x112;
    static constexpr uint32_t kVertexStride = 32;

    // What a terrain script says.
    struct Script {
        std::string heightMap;  // "TerrainHeightMap", an image under the media path
        std::string treeFile;   // "TerrainBVH", opened as given
        float heightScale = 0.0f;
        float widthScale = 0.0f;
        float lengthScale = 0.0f;
    };

    Terrain();
    ~Terrain() override;

    // Runs the script in the program's Lua environment and reads its five keys (a number key that is not a
    // number reads 0). False, with the reason, when the script cannot be run or names no height map or tree.
    static bool ReadScript(const std::string& name, Script& script, std::string& error);

    // Runs the terrain script, reads "TerrainHeightMap", "TerrainBVH", "HeightScale", "WidthScale" and
    // "LengthScale", builds the ground and reads the tree file. False, with the reason on standard error and
    // in GetLastError(), when the script fails, the height map is unusable or the tree file is broken.
    bool Load(std::string name) override;
    // The device objects and the grid go; the tree, the names and the scales stay.
    void OnLostDevice() override;
    // Builds the ground again from the stored height-map name and scales.
    void OnResetDevice() override;
    void Unload() override;

    // Reads the height map (with the resource manager's media path) and builds the ground from it.
    bool Build(const std::string& heightMapName, float heightScale, float widthScale, float lengthScale);
    // Builds from heights already read; the tree builder tool and tests come this way.
    bool Build(const HeightMap& heights, float heightScale, float widthScale, float lengthScale);
    // Replaces the tree with the file's (the name is opened as given). On failure the tree is left empty.
    bool LoadBVH(const std::string& name);
    void SetTree(std::unique_ptr<math::TriangleTreeNode> root) { m_treeRoot = std::move(root); }

    // Draws every visible chunk at its level of detail, inside an effect pass that the caller opened: nearest
    // first after an UpdateLOD, else in the order they were built.
    void Render();
    // Visibility and level of detail of every chunk for the camera.
    void UpdateLOD(math::Camera& camera);
    // Sets a node with capsule bounds onto the ground under it: its y becomes the ground's height plus its
    // clamp offset and its ground normal the (not normalised) normal of the triangle hit. False, and the
    // node untouched, for other bounds or where the tree holds no ground.
    bool ClampNode(Node& node);

    float GetHeightScale() const { return m_heightScale; }
    float GetWorldWidth() const { return static_cast<float>(m_gridWidth) * m_widthScale; }
    float GetWorldLength() const { return static_cast<float>(m_gridHeight) * m_lengthScale; }

    // The tree of the ground's triangles, and the query state the scene and the camera share for it.
    const math::TriangleTreeNode* GetTreeRoot() const { return m_treeRoot.get(); }
    // The same tree, as the effects that collide with the ground and the shadows laid on it ask for it.
    const math::TriangleTreeNode* GetTriangleTree() const override { return m_treeRoot.get(); }
    math::TriangleTree& GetTreeQuery() { return m_treeQuery; }
    // Every full-detail interior triangle of every chunk, in world coordinates (the tree file's content).
    const std::vector<math::Triangle>& GetCollisionTriangles() const { return m_collisionTriangles; }
    // The box every corner of this ground's tree lies in, with a little room for rounding.
    math::BoundingBox GetGroundBox() const;

    uint32_t GetGridWidth() const { return m_gridWidth; }
    uint32_t GetGridHeight() const { return m_gridHeight; }
    uint32_t GetChunksX() const { return m_chunksX; }
    uint32_t GetChunksZ() const { return m_chunksZ; }
    bool IsBuilt() const { return !m_chunks.empty(); }
    TerrainChunk& GetChunk(uint32_t cx, uint32_t cz) { return m_chunks[cx * m_chunksZ + cz]; }
    const TerrainCell& GetCell(uint32_t gx, uint32_t gz) const { return m_cells[gx * m_gridHeight + gz]; }
    const platform::gfx::VertexBuffer* GetVertexBuffer() const { return m_vertexBuffer.get(); }
    uint32_t GetVertexCount() const { return m_vertexCount; }
    const std::string& GetHeightMapName() const { return m_heightMapName; }
    const std::string& GetTreeFileName() const { return m_treeFileName; }
    const std::string& GetLastError() const { return m_lastError; }

private:
    // A vertex while the ground is built: grid coordinates (x, z) with the height 0..1 as y.
    struct GridVertex {
        math::Vector3 grid;
        float u = 0.0f;
        float v = 0.0f;
    };
    // A vertex on a chunk border with the skirt vertex hanging below it.
    struct EdgeVertex {
        GridVertex vertex;
        uint32_t gridIndex = 0;
        uint32_t skirtIndex = 0;
    };
    using EdgeList = std::vector<EdgeVertex>;

    ResourceManager& Manager() const;
    bool Fail(const std::string& reason);
    void ReleaseGround();
    void BuildChunkVertices(TerrainChunk& chunk, uint32_t x0, uint32_t z0, std::vector<GridVertex>& vertices);
    void AddSkirt(EdgeList& edge, std::vector<GridVertex>& vertices);
    bool BuildChunkIndices(TerrainChunk& chunk, const std::vector<GridVertex>& vertices);
    void AddCollisionTriangles(const std::vector<GridVertex>& vertices, const uint32_t* indices, uint32_t count);
    void ComputeCellNormals();
    bool FillVertexBuffer(const std::vector<GridVertex>& vertices);
    math::Vector3 ToWorld(const math::Vector3& grid) const;
    uint32_t CellIndexOf(const math::Vector3& grid) const;

    std::vector<TerrainChunk> m_chunks;
    // The chunks' distances from the camera of the last UpdateLOD, and their indices nearest first.
    std::vector<float> m_distances;
    std::vector<uint32_t> m_drawOrder;
    std::vector<TerrainCell> m_cells;
    uint32_t m_chunksX = 0;
    uint32_t m_chunksZ = 0;
    std::unique_ptr<math::TriangleTreeNode> m_treeRoot;
    math::TriangleTree m_treeQuery;
    HeightMap m_heights;
    std::unique_ptr<platform::gfx::VertexBuffer> m_vertexBuffer;
    platform::gfx::Device* m_device = nullptr;
    std::vector<math::Triangle> m_collisionTriangles;
    // The grid cells of each collision triangle's corners, for the normals.
    std::vector<uint32_t> m_collisionCells;
    uint32_t m_gridWidth = 0;
    uint32_t m_gridHeight = 0;
    uint32_t m_vertexCount = 0;
    std::string m_heightMapName;
    std::string m_treeFileName;
    float m_heightScale = 0.0f;
    float m_widthScale = 0.0f;
    float m_lengthScale = 0.0f;
    // Four border lists of the chunk being built: x = x0, x = x0 + 32, z = z0, z = z0 + 32.
    EdgeList m_edges[4];
    std::string m_lastError;
};

}  // namespace tessel
