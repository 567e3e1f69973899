#include "core/Renderer/Terrain.h"

#include "core/LuaEnv.h"
#include "core/Math/Camera.h"
#include "core/Math/Matrix4.h"
#include "core/Renderer/Node.h"
#include "core/Renderer/TerrainTreeFile.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "platform/gfx/Device.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <limits>
#include <numeric>

namespace tessel {

namespace gfx = platform::gfx;

namespace {

constexpr int kSide = TerrainChunk::kVerticesPerSide;
constexpr int kQuads = TerrainChunk::kQuadsPerSide;
// The collision triangles are laid out on scales a hair larger than the drawn ground's (the tree files
// hold them so).
constexpr float kCollisionScaleSlack = 0.00002f;
// How far outside a triangle's shadow a point may lie and still count as on it: rounding room, so that a
// point on an edge or a corner shared by several triangles is on at least one of them.
constexpr float kOnTriangleSlack = 1e-5f;
// How far the clamping ray and capsule reach above and below any ground.
constexpr float kClampReach = 10000.0f;
// Chunks nearer than these distances take levels 0, 1, 2 and 3; farther ones level 4. Level 3 reaches on
// from 2,560 to 3,200 so that every distance has one level; level 5 is built but never chosen.
constexpr float kLODDistances[] = {640.0f, 1280.0f, 1920.0f, 3200.0f};

enum Edge { kEdgeLowX = 0, kEdgeHighX = 1, kEdgeLowZ = 2, kEdgeHighZ = 3 };

float Height01(uint8_t byte) { return static_cast<float>(byte) / 255.0f; }

// Where a vertical line through (x, z) meets the triangle: the triangle's height there, when the point lies
// within the triangle's shadow on the ground. This is what a ray cast straight down finds, but worked out
// in the ground plane, where a point on a shared edge or corner cannot fall between the triangles by
// rounding (a ray from far above loses the precision to place its hit inside any of them).
bool HeightOnTriangle(const math::Triangle& t, float x, float z, float& height)
{
    const float area = (t.b.z - t.c.z) * (t.a.x - t.c.x) + (t.c.x - t.b.x) * (t.a.z - t.c.z);
    if (area == 0.0f)
        return false;
    const float wa = ((t.b.z - t.c.z) * (x - t.c.x) + (t.c.x - t.b.x) * (z - t.c.z)) / area;
    const float wb = ((t.c.z - t.a.z) * (x - t.c.x) + (t.a.x - t.c.x) * (z - t.c.z)) / area;
    const float wc = 1.0f - wa - wb;
    if (wa < -kOnTriangleSlack || wb < -kOnTriangleSlack || wc < -kOnTriangleSlack)
        return false;
    height = wa * t.a.y + wb * t.b.y + wc * t.c.y;
    return true;
}

}  // namespace

Terrain::Terrain() = default;

Terrain::~Terrain()
{
    Unload();
}

ResourceManager& Terrain::Manager() const
{
    return GetManager() != nullptr ? *GetManager() : Singleton<ResourceManager>::Instance();
}

bool Terrain::Fail(const std::string& reason)
{
    m_lastError = reason;
    std::cerr << "Terrain: " << reason << std::endl;
    return false;
}

bool Terrain::ReadScript(const std::string& name, Script& script, std::string& error)
{
    LuaEnv& lua = Singleton<LuaEnv>::Instance();
    if (!lua.IsInitialised())
        lua.Init();
    const std::string shown = "terrain script \"" + name + "\"";
    // A key the script leaves out must not keep the value an earlier level's script gave it.
    lua.DoString("TerrainHeightMap, TerrainBVH, HeightScale, WidthScale, LengthScale = nil");
    if (lua.DoFile(name) != 0) {
        error = shown + " could not be run";
        return false;
    }
    script.heightMap = lua.GetGlobalString("TerrainHeightMap");
    script.treeFile = lua.GetGlobalString("TerrainBVH");
    script.heightScale = lua.GetGlobalFloat("HeightScale");
    script.widthScale = lua.GetGlobalFloat("WidthScale");
    script.lengthScale = lua.GetGlobalFloat("LengthScale");
    if (script.heightMap.empty() || script.treeFile.empty()) {
        error = shown + " names no " +
                (script.heightMap.empty() ? "height map (TerrainHeightMap)" : "tree file (TerrainBVH)");
        return false;
    }
    return true;
}

bool Terrain::Load(std::string name)
{
    m_lastError.clear();
    Script script;
    std::string error;
    bool loaded = ReadScript(name, script, error) || Fail(error);
    if (loaded)
        loaded = Build(script.heightMap, script.heightScale, script.widthScale, script.lengthScale);
    if (loaded)
        loaded = LoadBVH(script.treeFile);
    if (!loaded) {
        Unload();
        return false;
    }
    SetName(name);
    return true;
}

void Terrain::OnLostDevice()
{
    ReleaseGround();
}

void Terrain::OnResetDevice()
{
    if (!m_heightMapName.empty())
        Build(m_heightMapName, m_heightScale, m_widthScale, m_lengthScale);
}

void Terrain::Unload()
{
    ReleaseGround();
    m_treeRoot.reset();
    m_collisionTriangles.clear();
    m_collisionCells.clear();
}

void Terrain::ReleaseGround()
{
    // Chunks (with their index buffers) and cells go together, so nothing walks a half-released grid.
    m_chunks.clear();
    m_drawOrder.clear();
    m_cells.clear();
    m_chunksX = m_chunksZ = 0;
    m_heights.Clear();
    m_vertexBuffer.reset();
    m_vertexCount = 0;
}

bool Terrain::Build(const std::string& heightMapName, float heightScale, float widthScale, float lengthScale)
{
    m_heightMapName = heightMapName;
    std::string error;
    HeightMap heights;
    if (!heights.Load(Manager(), heightMapName, error)) {
        ReleaseGround();
        return Fail(error);
    }
    return Build(heights, heightScale, widthScale, lengthScale);
}

bool Terrain::Build(const HeightMap& heights, float heightScale, float widthScale, float lengthScale)
{
    ReleaseGround();
    m_heightScale = heightScale;
    m_widthScale = widthScale;
    m_lengthScale = lengthScale;
    m_device = Manager().GetDevice();
    if (m_device == nullptr)
        return Fail("no graphics device to build the ground on");
    if (heights.IsEmpty())
        return Fail("no height map to build the ground from");
    m_heights = heights;
    m_gridWidth = heights.GetWidth() + 1;
    m_gridHeight = heights.GetHeight() + 1;
    m_chunksX = heights.GetWidth() >> 5;
    m_chunksZ = heights.GetHeight() >> 5;
    m_cells.assign(static_cast<size_t>(m_gridWidth) * m_gridHeight, TerrainCell());
    m_collisionTriangles.clear();
    m_collisionCells.clear();

    std::vector<GridVertex> vertices;
    vertices.reserve(static_cast<size_t>(m_chunksX) * m_chunksZ * TerrainChunk::kVertexCount);
    m_chunks.reserve(static_cast<size_t>(m_chunksX) * m_chunksZ);
    for (uint32_t cx = 0; cx < m_chunksX; ++cx) {
        for (uint32_t cz = 0; cz < m_chunksZ; ++cz) {
            m_chunks.emplace_back(static_cast<int>(cx), static_cast<int>(cz));
            BuildChunkVertices(m_chunks.back(), kQuads * cx, kQuads * cz, vertices);
            if (!BuildChunkIndices(m_chunks.back(), vertices)) {
                ReleaseGround();
                return Fail("could not create the index buffer of chunk " + std::to_string(cx) + ", " +
                            std::to_string(cz));
            }
        }
    }
    m_vertexCount = static_cast<uint32_t>(vertices.size());
    ComputeCellNormals();
    if (!FillVertexBuffer(vertices)) {
        ReleaseGround();
        return Fail("could not create the ground's vertex buffer");
    }
    return true;
}

math::Vector3 Terrain::ToWorld(const math::Vector3& grid) const
{
    return math::Vector3((grid.x - static_cast<float>(m_gridWidth >> 1)) * m_widthScale, grid.y * m_heightScale,
                         (grid.z - static_cast<float>(m_gridHeight >> 1)) * m_lengthScale);
}

uint32_t Terrain::CellIndexOf(const math::Vector3& grid) const
{
    return static_cast<uint32_t>(grid.x) * m_gridHeight + static_cast<uint32_t>(grid.z);
}

void Terrain::BuildChunkVertices(TerrainChunk& chunk, uint32_t x0, uint32_t z0, std::vector<GridVertex>& vertices)
{
    for (EdgeList& edge : m_edges)
        edge.clear();
    chunk.firstVertex = static_cast<uint32_t>(vertices.size());
    const float texel = 1.0f / static_cast<float>(m_gridWidth);
    float lowest = std::numeric_limits<float>::max();
    float highest = -lowest;
    for (int i = 0; i < kSide; ++i) {
        for (int j = 0; j < kSide; ++j) {
            const uint32_t gx = x0 + i, gz = z0 + j;
            GridVertex vertex;
            vertex.grid = math::Vector3(static_cast<float>(gx), Height01(m_heights.At(gz, gx)), static_cast<float>(gz));
            vertex.u = static_cast<float>(gx) / static_cast<float>(m_gridWidth);
            vertex.v = static_cast<float>(gz) / static_cast<float>(m_gridHeight);
            const EdgeVertex entry{vertex, static_cast<uint32_t>(vertices.size()), 0};
            vertices.push_back(vertex);
            lowest = std::min(lowest, vertex.grid.y);
            highest = std::max(highest, vertex.grid.y);
            // Border entries carry their texture coordinate moved on by one texel.
            if (i == 0 || i == kQuads) {
                EdgeVertex shifted = entry;
                shifted.vertex.v += texel;
                m_edges[i == 0 ? kEdgeLowX : kEdgeHighX].push_back(shifted);
            }
            if (j == 0 || j == kQuads) {
                EdgeVertex shifted = entry;
                shifted.vertex.u += texel;
                m_edges[j == 0 ? kEdgeLowZ : kEdgeHighZ].push_back(shifted);
            }
        }
    }
    for (EdgeList& edge : m_edges)
        AddSkirt(edge, vertices);
    chunk.lastVertex = static_cast<uint32_t>(vertices.size()) - 1;
    const math::Vector3 low = ToWorld(math::Vector3(static_cast<float>(x0), lowest, static_cast<float>(z0)));
    const math::Vector3 high =
        ToWorld(math::Vector3(static_cast<float>(x0 + kQuads), highest, static_cast<float>(z0 + kQuads)));
    // Sorted per axis, so a negative scale still gives a box with min below max.
    chunk.box = math::BoundingBox(
        math::Vector3(std::min(low.x, high.x), std::min(low.y, high.y), std::min(low.z, high.z)),
        math::Vector3(std::max(low.x, high.x), std::max(low.y, high.y), std::max(low.z, high.z)));
}

void Terrain::AddSkirt(EdgeList& edge, std::vector<GridVertex>& vertices)
{
    float lowest = std::numeric_limits<float>::max();
    for (const EdgeVertex& entry : edge)
        lowest = std::min(lowest, entry.vertex.grid.y);
    for (EdgeVertex& entry : edge) {
        GridVertex skirt = entry.vertex;
        skirt.grid.y = lowest;
        entry.skirtIndex = static_cast<uint32_t>(vertices.size());
        vertices.push_back(skirt);
    }
}

bool Terrain::BuildChunkIndices(TerrainChunk& chunk, const std::vector<GridVertex>& vertices)
{
    std::vector<uint32_t> indices;
    indices.reserve(TerrainChunk::TotalTriangles() * 3);
    auto triangle = [&indices](uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    };
    for (int lod = 0; lod < TerrainChunk::kLODCount; ++lod) {
        const uint32_t s = static_cast<uint32_t>(TerrainChunk::Step(lod));
        const uint32_t trianglesPerStrip = 2 * (kQuads / s);
        // A step of 1 in the vertex index moves one row along z, a step of kSide one column along x.
        uint32_t c = chunk.firstVertex;
        for (uint32_t q = 0; q < TerrainChunk::InteriorTriangles(lod); q += 2) {
            if (q > 0 && q % trianglesPerStrip == 0)
                c += kSide * s - kQuads;
            triangle(c, c + s, c + kSide * s);
            triangle(c + (kSide + 1) * s, c + kSide * s, c + s);
            c += s;
        }
        // The skirts face away from the chunk on every side.
        for (Edge side : {kEdgeLowX, kEdgeHighX, kEdgeHighZ, kEdgeLowZ}) {
            const EdgeList& edge = m_edges[side];
            const bool lowXOrHighZ = side == kEdgeLowX || side == kEdgeHighZ;
            for (uint32_t m = 0; m < static_cast<uint32_t>(kQuads); m += s) {
                const EdgeVertex& e0 = edge[m];
                const EdgeVertex& e1 = edge[m + s];
                if (lowXOrHighZ) {
                    triangle(e0.gridIndex, e0.skirtIndex, e1.skirtIndex);
                    triangle(e1.skirtIndex, e1.gridIndex, e0.gridIndex);
                } else {
                    triangle(e0.gridIndex, e1.skirtIndex, e0.skirtIndex);
                    triangle(e1.skirtIndex, e0.gridIndex, e1.gridIndex);
                }
            }
        }
    }
    chunk.centre = math::Vector3Lerp(chunk.box.min, chunk.box.max, 0.5f);
    AddCollisionTriangles(vertices, indices.data(), TerrainChunk::InteriorTriangles(0));

    const uint32_t bytes = static_cast<uint32_t>(indices.size() * sizeof(uint32_t));
    chunk.indices = m_device->CreateIndexBuffer(bytes, gfx::Usage::WriteOnly, gfx::Format::Index32, gfx::Pool::Default);
    void* target = chunk.indices ? chunk.indices->Lock(0, 0, gfx::LockFlag::None) : nullptr;
    if (target == nullptr)
        return false;
    std::memcpy(target, indices.data(), bytes);
    chunk.indices->Unlock();
    return true;
}

void Terrain::AddCollisionTriangles(const std::vector<GridVertex>& vertices, const uint32_t* indices, uint32_t count)
{
    const float widthScale = m_widthScale + kCollisionScaleSlack;
    const float lengthScale = m_lengthScale + kCollisionScaleSlack;
    auto corner = [&](uint32_t index) {
        const math::Vector3& g = vertices[index].grid;
        m_collisionCells.push_back(CellIndexOf(g));
        return math::Vector3((g.x - static_cast<float>(m_gridWidth >> 1)) * widthScale, g.y * m_heightScale,
                             (g.z - static_cast<float>(m_gridHeight >> 1)) * lengthScale);
    };
    for (uint32_t t = 0; t < count; ++t) {
        const math::Vector3 a = corner(indices[3 * t]);
        const math::Vector3 b = corner(indices[3 * t + 1]);
        const math::Vector3 c = corner(indices[3 * t + 2]);
        m_collisionTriangles.emplace_back(a, b, c);
    }
}

void Terrain::ComputeCellNormals()
{
    // Each corner's cell comes from its grid coordinates, which the build kept beside the triangle.
    for (size_t t = 0; t < m_collisionTriangles.size(); ++t) {
        const math::Triangle& triangle = m_collisionTriangles[t];
        const math::Vector3 faceNormal = math::Vector3Cross(triangle.b - triangle.a, triangle.c - triangle.a);
        for (size_t k = 0; k < 3; ++k)
            m_cells[m_collisionCells[3 * t + k]].AddFaceNormal(faceNormal);
    }
    for (uint32_t gx = 0; gx < m_gridWidth; ++gx) {
        for (uint32_t gz = 0; gz < m_gridHeight; ++gz) {
            TerrainCell& cell = m_cells[gx * m_gridHeight + gz];
            cell.AverageNormals();
            cell.position = ToWorld(
                math::Vector3(static_cast<float>(gx), Height01(m_heights.At(gz, gx)), static_cast<float>(gz)));
        }
    }
}

bool Terrain::FillVertexBuffer(const std::vector<GridVertex>& vertices)
{
    m_vertexBuffer = m_device->CreateVertexBuffer(m_vertexCount * kVertexStride, gfx::Usage::WriteOnly, kVertexFvf,
                                                  gfx::Pool::Default);
    float* out = m_vertexBuffer ? static_cast<float*>(m_vertexBuffer->Lock(0, 0, gfx::LockFlag::None)) : nullptr;
    if (out == nullptr)
        return false;
    for (const GridVertex& vertex : vertices) {
        const math::Vector3 position = ToWorld(vertex.grid);
        const math::Vector3& normal = m_cells[CellIndexOf(vertex.grid)].normal;
        const float fields[8] = {position.x, position.y, position.z, normal.x, normal.y, normal.z, vertex.u, vertex.v};
        std::memcpy(out, fields, sizeof fields);
        out += 8;
    }
    m_vertexBuffer->Unlock();
    return true;
}

math::BoundingBox Terrain::GetGroundBox() const
{
    const float lowX = -static_cast<float>(m_gridWidth >> 1), highX = lowX + static_cast<float>(m_gridWidth - 1);
    const float lowZ = -static_cast<float>(m_gridHeight >> 1), highZ = lowZ + static_cast<float>(m_gridHeight - 1);
    const float ws = m_widthScale + kCollisionScaleSlack, ls = m_lengthScale + kCollisionScaleSlack;
    math::Vector3 min(std::min(lowX * ws, highX * ws), std::min(0.0f, m_heightScale), std::min(lowZ * ls, highZ * ls));
    math::Vector3 max(std::max(lowX * ws, highX * ws), std::max(0.0f, m_heightScale), std::max(lowZ * ls, highZ * ls));
    const math::Vector3 extent = max - min;
    const float room = 0.001f * std::max({extent.x, extent.y, extent.z}) + 0.001f;
    return math::BoundingBox(min - math::Vector3(room, room, room), max + math::Vector3(room, room, room));
}

bool Terrain::LoadBVH(const std::string& name)
{
    m_treeFileName = name;
    std::string error;
    const math::BoundingBox ground = GetGroundBox();
    m_treeRoot = TerrainTreeFile::Read(name, IsBuilt() ? &ground : nullptr, error);
    if (m_treeRoot)
        return true;
    // An empty root: clamping and picking find no ground rather than a part of a broken tree.
    m_treeRoot = std::make_unique<math::TriangleTreeNode>();
    return Fail(error);
}

void Terrain::UpdateLOD(math::Camera& camera)
{
    const math::Vector3 eye = camera.GetPosition();
    m_distances.assign(m_chunks.size(), 0.0f);
    for (size_t i = 0; i < m_chunks.size(); ++i) {
        TerrainChunk& chunk = m_chunks[i];
        m_distances[i] = math::DistBetweenVecs(eye, chunk.centre);
        chunk.visible = camera.IsVisible(chunk.box);
        if (!chunk.visible)
            continue;
        int lod = 0;
        while (lod < 4 && m_distances[i] >= kLODDistances[lod])
            ++lod;
        chunk.SetLOD(lod);
    }
    // Nearest first: the depth test then turns away most of the farther ground a nearer hill hides before it
    // is shaded, which is most of the ground's cost on a software rasteriser.
    m_drawOrder.resize(m_chunks.size());
    std::iota(m_drawOrder.begin(), m_drawOrder.end(), 0u);
    std::stable_sort(m_drawOrder.begin(), m_drawOrder.end(),
                     [this](uint32_t a, uint32_t b) { return m_distances[a] < m_distances[b]; });
}

void Terrain::Render()
{
    if (m_vertexBuffer == nullptr || m_device == nullptr)
        return;
    m_device->SetFvf(kVertexFvf);
    m_device->SetStreamSource(0, m_vertexBuffer.get(), 0, kVertexStride);
    // In the order of the last UpdateLOD, else as built.
    const bool ordered = m_drawOrder.size() == m_chunks.size();
    for (size_t i = 0; i < m_chunks.size(); ++i) {
        const TerrainChunk& chunk = m_chunks[ordered ? m_drawOrder[i] : i];
        if (!chunk.visible)
            continue;
        const int lod = chunk.GetLOD();
        m_device->SetIndices(chunk.indices.get());
        m_device->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, chunk.firstVertex,
                                       chunk.lastVertex - chunk.firstVertex + 1, 3 * TerrainChunk::FirstTriangle(lod),
                                       TerrainChunk::TrianglesOf(lod));
    }
}

bool Terrain::ClampNode(Node& node)
{
    const math::Capsule* capsule = node.GetCapsule();
    if (capsule == nullptr || m_treeRoot == nullptr)
        return false;
    math::Transform& transform = node.GetTransform();
    const math::Matrix4& world = transform.GetWorldMatrix();
    const math::Vector3 p0 = math::Vector3TransformCoord(capsule->p0, world);
    const math::Vector3 p1 = math::Vector3TransformCoord(capsule->p1, world);
    const float radius = capsule->radius * transform.GetScale().x;
    m_treeQuery.ClearResults();
    m_treeQuery.SetCapsule(math::Capsule(math::Vector3(p0.x, -kClampReach, p0.z),
                                         math::Vector3(p1.x, kClampReach, p1.z), radius));
    m_treeQuery.Query(m_treeRoot.get(), math::TriangleTree::QUERY_CAPSULE);
    // Straight down from above the capsule's top end. The ground under a point is one surface, so the first
    // triangle met is the one.
    for (const math::Triangle& triangle : m_treeQuery.GetResults()) {
        float height = 0.0f;
        if (!HeightOnTriangle(triangle, p1.x, p1.z, height))
            continue;
        math::Vector3 position = transform.GetPosition();
        position.y = height + node.clampOffset;
        transform.SetPosition(position);
        node.groundNormal = math::Vector3Cross(triangle.b - triangle.a, triangle.c - triangle.a);
        return true;
    }
    return false;
}

}  // namespace tessel
