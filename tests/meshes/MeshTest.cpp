// Meshes: how the data must fit together, subsets, the in-place optimisation, drawing a subset, and the loader that
// merges every mesh of a file with its frame's matrix.
#include "MeshTestSupport.h"

#include "platform/gfx/DrawLog.h"
#include "platform/gfx/MeshLoader.h"
#include "platform/gfx/XFileCache.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace gfx = platform::gfx;
using meshtest::kTolerance;
using meshtest::NullDeviceTest;

// Float3 takes 12 bytes and is the sole element, so the stride is 12. NumberedVertices writes its
// records with that same size.
std::shared_ptr<const gfx::VertexLayout> PositionLayout()
{
    return gfx::VertexLayout::FromElements({{0, 0, gfx::DeclType::Float3, gfx::DeclUsage::Position, 0}});
}

// Vertices whose x is their own number, so a test can see where each one went.
std::vector<uint8_t> NumberedVertices(uint32_t count)
{
    // The zero fill supplies y and z, because the loop writes just the first four bytes of each
    // 12-byte record.
    std::vector<uint8_t> bytes(count * 12, 0);
    for (uint32_t v = 0; v < count; ++v) {
        const float x = static_cast<float>(v);
        std::memcpy(&bytes[v * 12], &x, 4);
    }
    return bytes;
}

float XOf(const gfx::Mesh& mesh, uint32_t vertex)
{
    // A failed read records a test failure and still returns 0 from the zeroed array. EXPECT is
    // used because ASSERT returns without a value, which a function returning float can't do.
    float position[3] = {};
    EXPECT_TRUE(mesh.ReadFloats(vertex, gfx::DeclUsage::Position, 0, position, 3));
    return position[0];
}

TEST(Mesh, RefusesDataThatDoNotFitTogether)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> vertices;
        std::vector<uint32_t> indices;
        std::vector<uint32_t> attributes;
    };
    // Each row breaks one rule and keeps the rest valid, so a refusal points to that rule. Index 3
    // is the first one past three vertices, 13 bytes is one 12-byte vertex plus one byte, two
    // indices don't make a triangle, and two attributes don't match one face.
    const Case cases[] = {
        {"an index past the vertices", NumberedVertices(3), {0, 1, 3}, {}},
        {"a partial vertex", std::vector<uint8_t>(13, 0), {0, 0, 0}, {}},
        {"a partial face", NumberedVertices(3), {0, 1}, {}},
        {"no faces", NumberedVertices(3), {}, {}},
        {"attributes for other faces", NumberedVertices(3), {0, 1, 2}, {0, 0}},
    };
    for (const Case& c : cases) {
        std::string error;
        // A null device is accepted by Create, as later tests show, so it isn't the reason for the
        // refusal. Refusal means both an empty result and a filled error text.
        EXPECT_FALSE(gfx::Mesh::Create(nullptr, PositionLayout(), c.vertices, c.indices, c.attributes, &error))
            << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(Mesh, OptimisingSortsFacesByAttributeAndRenumbersVerticesByFirstUse)
{
    // Faces: A(2,3,4) attr 1, B(0,1,2) attr 0, C(4,3,2) attr 1; vertex 5 is never used.
    auto mesh = gfx::Mesh::Create(nullptr, PositionLayout(), NumberedVertices(6), {2, 3, 4, 0, 1, 2, 4, 3, 2},
                                  {1, 0, 1});
    ASSERT_TRUE(mesh);
    // A subset is a run of neighbouring faces with equal attributes, so attribute 1 appears twice
    // until the faces are sorted.
    EXPECT_EQ(mesh->Subsets().size(), 3u);  // runs 1, 0, 1
    ASSERT_EQ(mesh->OptimizeInplace(gfx::MeshOptimize::Compact | gfx::MeshOptimize::AttrSort |
                                    gfx::MeshOptimize::VertexCache),
              gfx::Result::Ok);
    // The order becomes B, A, C. A stays ahead of C although both have attribute 1, and the index
    // check below depends on that.
    EXPECT_EQ(mesh->Attributes(), (std::vector<uint32_t>{0, 1, 1}));
    ASSERT_EQ(mesh->Subsets().size(), 2u);
    EXPECT_EQ(mesh->Subsets()[1].faceStart, 1u);
    EXPECT_EQ(mesh->Subsets()[1].faceCount, 2u);
    // Six vertices become five because no face uses vertex 5.
    EXPECT_EQ(mesh->NumVertices(), 5u);
    // First use after the sort: old 0, 1, 2 (face B), then 3, 4 (face A).
    EXPECT_EQ(mesh->Indices(), (std::vector<uint32_t>{0, 1, 2, 2, 3, 4, 4, 3, 2}));
    // After the sort, first use happens to give each vertex its old number back. Numbering before
    // the sort would have started 2, 3, 4, 0, 1 and put x = 2 in slot 0, so this loop also checks
    // the order of the two steps.
    for (uint32_t v = 0; v < 5; ++v)
        EXPECT_EQ(XOf(*mesh, v), static_cast<float>(v));
    // Faces A and C use vertices 2 to 4, hence start 2 and count 3. Vertex 2 also belongs to face
    // B, so the vertex ranges of two subsets may overlap.
    EXPECT_EQ(mesh->Subsets()[1].vertexStart, 2u);
    EXPECT_EQ(mesh->Subsets()[1].vertexCount, 3u);
}

TEST(Mesh, CompactingAloneKeepsTheOrderOfTheVerticesThatStay)
{
    // Vertices 1 and 3 are unused. The others close up in their old order, 0 to 0, 2 to 1 and 4 to
    // 2, so the indices 4, 2, 0 become 2, 1, 0. Numbering by first use would have given 0, 1, 2.
    auto mesh = gfx::Mesh::Create(nullptr, PositionLayout(), NumberedVertices(5), {4, 2, 0}, {});
    ASSERT_TRUE(mesh);
    mesh->OptimizeInplace(gfx::MeshOptimize::Compact);
    EXPECT_EQ(mesh->NumVertices(), 3u);
    EXPECT_EQ(mesh->Indices(), (std::vector<uint32_t>{2, 1, 0}));
    EXPECT_EQ(XOf(*mesh, 2), 4.0f);
}

TEST(Mesh, UpdateSemanticsKeepsTheStride)
{
    auto mesh = gfx::Mesh::Create(nullptr, PositionLayout(), NumberedVertices(3), {0, 1, 2}, {});
    ASSERT_TRUE(mesh);
    // Float4 needs 16 bytes where the vertices have 12, so this layout is refused.
    EXPECT_EQ(mesh->UpdateSemantics({{0, 0, gfx::DeclType::Float4, gfx::DeclUsage::Position, 0}}),
              gfx::Result::InvalidCall);
    // Eight bytes of Float2 and four of Color make 12 again. The vertex bytes can be read under
    // the new layout, with the colour lying where z was.
    EXPECT_EQ(mesh->UpdateSemantics({{0, 0, gfx::DeclType::Float2, gfx::DeclUsage::Position, 0},
                                     {0, 8, gfx::DeclType::Color, gfx::DeclUsage::Color, 0}}),
              gfx::Result::Ok);
    EXPECT_TRUE(mesh->Layout().HasUsage(gfx::DeclUsage::Color));
}

class MeshOnDevice : public NullDeviceTest {};

TEST_F(MeshOnDevice, DrawingASubsetDrawsItsFacesOverItsVertices)
{
    // The attributes 0 and 7 leave a gap on purpose: DrawSubset takes an attribute value, not a
    // position in the list of subsets.
    auto mesh = gfx::Mesh::Create(device.get(), PositionLayout(), NumberedVertices(6), {0, 1, 2, 3, 4, 5}, {0, 7});
    ASSERT_TRUE(mesh);
    ASSERT_NE(mesh->VB(), nullptr);
    EXPECT_EQ(mesh->IB()->IndexFormat(), gfx::Format::Index16);
    // Attribute 7 exists, so the missing BeginScene is what makes this call fail. The next refusal
    // happens inside the scene and comes from the attribute alone.
    EXPECT_EQ(mesh->DrawSubset(7), gfx::Result::InvalidCall) << "outside a scene";
    ASSERT_EQ(device->BeginScene(), gfx::Result::Ok);
    EXPECT_EQ(mesh->DrawSubset(3), gfx::Result::InvalidCall) << "no such attribute";
    ASSERT_EQ(mesh->DrawSubset(7), gfx::Result::Ok);
    device->EndScene();
    const gfx::DrawCall* draw = nullptr;
    // The log also holds entries of other kinds, so the loop filters for draws and keeps the last
    // one. The pointer stays null if nothing was drawn.
    for (const gfx::DrawLogEntry& entry : device->GetDrawLog()->Entries())
        if (entry.kind == gfx::DrawLogKind::Draw)
            draw = &entry.call;
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->kind, gfx::DrawKind::IndexedPrimitive);
    // Attribute 7 belongs to the second face. Its indices start at 3, and its vertices 3 to 5 give
    // a lowest index of 3 and a span of 3.
    EXPECT_EQ(draw->startIndex, 3u);
    EXPECT_EQ(draw->primitiveCount, 1u);
    EXPECT_EQ(draw->minIndex, 3u);
    EXPECT_EQ(draw->numVertices, 3u);
}

TEST_F(MeshOnDevice, AMeshWithoutADeviceCannotDraw)
{
    auto mesh = gfx::Mesh::Create(nullptr, PositionLayout(), NumberedVertices(3), {0, 1, 2}, {});
    ASSERT_TRUE(mesh);
    // The result differs from the InvalidCall given outside a scene, so a caller can tell a mesh
    // with no device from a call made at the wrong time.
    EXPECT_EQ(mesh->DrawSubset(0), gfx::Result::NotAvailable);
}

// Matrices are written row by row with the translation in the last row. The second frame is a
// child of the first, so its mesh passes through both matrices. The first mesh leaves out normals
// and texture coordinates, which makes the loader fill in what the merged layout needs.
const char* kTwoFrames = R"(xof 0303txt 0032
Frame left {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, -10,0,0,1;; }
  Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;
    MeshMaterialList { 1; 1; 0;; Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; } } }
  Frame turned {
    FrameTransformMatrix { 0,1,0,0, -1,0,0,0, 0,0,1,0, 0,0,5,1;; }
    Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;
      MeshNormals { 1; 1;0;0;; 1; 3;0,0,0;; }
      MeshTextureCoords { 3; 0;0;, 1;0;, 0;1;; }
      MeshMaterialList { 1; 1; 0;; Material { 0;1;0;1;; 0; 0;0;0;; 0;0;0;; } } }
  }
}
)";

TEST_F(MeshOnDevice, LoadingAFileMergesItsMeshesThroughTheirFrames)
{
    std::unique_ptr<gfx::Mesh> mesh;
    std::vector<gfx::XMaterial> materials;
    std::string messages;
    ASSERT_EQ(gfx::LoadMeshFromX(WriteFile("two.x", kTwoFrames), device.get(), &materials, &mesh, &messages),
              gfx::Result::Ok)
        << messages;
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[1].diffuse.y, 1.0f);
    EXPECT_EQ(mesh->NumFaces(), 2u);
    // Both files' material lists start at 0. The second mesh's index is moved up by the one
    // material already collected, so its face ends with attribute 1.
    EXPECT_EQ(mesh->Attributes(), (std::vector<uint32_t>{0, 1}));
    ASSERT_TRUE(mesh->Layout().HasUsage(gfx::DeclUsage::TexCoord)) << "one mesh has them, so all do";
    // The second mesh is turned 90 degrees about z, moved 5 along z, then by its parent 10 to the left.
    float p[3], n[3], uv[2];
    // Vertex 4 is the second mesh's vertex 1, after three from the first mesh. It goes from (1, 0,
    // 0) to (0, 1, 0) by the turn, to (0, 1, 5) by its own offset and to (-10, 1, 5) by the
    // parent.
    ASSERT_TRUE(mesh->ReadFloats(4, gfx::DeclUsage::Position, 0, p, 3));
    EXPECT_NEAR(p[0], -10.0f, kTolerance);
    EXPECT_NEAR(p[1], 1.0f, kTolerance);
    EXPECT_NEAR(p[2], 5.0f, kTolerance);
    ASSERT_TRUE(mesh->ReadFloats(4, gfx::DeclUsage::Normal, 0, n, 3));
    // The normal (1, 0, 0) turns to (0, 1, 0), and neither frame's translation may be added to it.
    EXPECT_NEAR(n[1], 1.0f, kTolerance);
    ASSERT_TRUE(mesh->ReadFloats(4, gfx::DeclUsage::TexCoord, 0, uv, 2));
    EXPECT_EQ(uv[0], 1.0f);
    // The first mesh had no normals: its face, clockwise seen from -z, gets smooth normals towards -z.
    ASSERT_TRUE(mesh->ReadFloats(0, gfx::DeclUsage::Normal, 0, n, 3));
    EXPECT_NEAR(n[2], -1.0f, kTolerance);
}

TEST_F(MeshOnDevice, CornersWithDifferentNormalsBecomeSeparateVertices)
{
    // The two faces share positions 0 and 2 but use different normals. A vertex holds one normal,
    // so the distinct pairs of position and normal count: three from each face, six in all from
    // four positions.
    const char* cube = R"(xof 0303txt 0032
Mesh { 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;1;;
  2; 3;0,1,2;, 3;0,2,3;;
  MeshNormals { 2; 0;0;1;, 1;0;0;; 2; 3;0,0,0;, 3;1,1,1;; } }
)";
    std::unique_ptr<gfx::Mesh> mesh;
    std::string messages;
    // Passing null for the materials is allowed when the caller doesn't want them.
    ASSERT_EQ(gfx::LoadMeshFromX(WriteFile("split.x", cube), device.get(), nullptr, &mesh, &messages),
              gfx::Result::Ok)
        << messages;
    EXPECT_EQ(mesh->NumVertices(), 6u) << "positions 0 and 2 appear with two normals each";
}

TEST_F(MeshOnDevice, LoadFailuresSayWhichFile)
{
    std::unique_ptr<gfx::Mesh> mesh;
    std::string messages;
    EXPECT_EQ(gfx::LoadMeshFromX(dir.Path() + "/absent.x", device.get(), nullptr, &mesh, &messages),
              gfx::Result::NotFound);
    EXPECT_NE(messages.find("absent.x"), std::string::npos);
    // Without this, text from the first failure would still be there when the second message is
    // searched.
    messages.clear();
    const std::string empty = WriteFile("empty.x", "xof 0303txt 0032\nFrame nothing { }\n");
    // This file parses, since an empty frame is valid. The loader is what refuses it, for having
    // nothing to merge.
    EXPECT_EQ(gfx::LoadMeshFromX(empty, device.get(), nullptr, &mesh, &messages), gfx::Result::InvalidData);
    EXPECT_NE(messages.find("empty.x: error: the file holds no mesh"), std::string::npos) << messages;
    EXPECT_FALSE(mesh);
}

TEST_F(MeshOnDevice, TheParseCacheReadsAFileAgainOnlyWhenItChanges)
{
    // The cache is static and outlives a single test, so entries left by earlier loads are dropped
    // first.
    gfx::XFileCache::Clear();
    const std::string path = WriteFile("cached.x", kTwoFrames);
    std::string messages;
    auto first = gfx::XFileCache::Load(path, messages);
    auto second = gfx::XFileCache::Load(path, messages);
    ASSERT_TRUE(first);
    // Equal pointers show that the same parsed document was handed out, not a second one with
    // equal contents.
    EXPECT_EQ(first, second);
    // The added comment changes the file but not its meaning, so a different pointer can come only
    // from reading it again.
    WriteFile("cached.x", std::string(kTwoFrames) + "\n// changed\n");
    auto third = gfx::XFileCache::Load(path, messages);
    ASSERT_TRUE(third);
    EXPECT_NE(third, first);
    // The path still has a good document from the previous load. A broken file must give null and
    // an error rather than that older result.
    WriteFile("cached.x", "xof 0303txt 0032\nFrame {");
    EXPECT_FALSE(gfx::XFileCache::Load(path, messages));
    EXPECT_NE(messages.find("cached.x:2: error:"), std::string::npos) << messages;
}

}  // namespace
