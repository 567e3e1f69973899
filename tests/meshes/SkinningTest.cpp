// Skin information and its conversion to an indexed blended mesh.
#include "MeshTestSupport.h"

#include "platform/gfx/SkinInfo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace gfx = platform::gfx;

// The stride is 12 + 12 + 8 = 32 bytes, which is eight floats. Vertex v lies at x = v with its
// normal along +z and u = 0.25 v, so vertex 2 has x = 2 and u = 0.5. Extra vertices come after the
// triangle and no face uses them.
std::unique_ptr<gfx::Mesh> Triangle(uint32_t extraVertices = 0)
{
    auto layout = gfx::VertexLayout::FromElements({{0, 0, gfx::DeclType::Float3, gfx::DeclUsage::Position, 0},
                                                   {0, 12, gfx::DeclType::Float3, gfx::DeclUsage::Normal, 0},
                                                   {0, 24, gfx::DeclType::Float2, gfx::DeclUsage::TexCoord, 0}});
    const uint32_t count = 3 + extraVertices;
    std::vector<uint8_t> bytes(count * 32, 0);
    for (uint32_t v = 0; v < count; ++v) {
        const float vertex[8] = {float(v), 0, 0, 0, 0, 1, 0.25f * v, 0.5f};
        std::memcpy(&bytes[v * 32], vertex, 32);
    }
    return gfx::Mesh::Create(nullptr, layout, bytes, {0, 1, 2}, {});
}

// The two lists run in parallel: weights[i] belongs to vertices[i]. The offset matrix keeps its
// default value, as these tests look at weights and indices.
gfx::SkinInfo::Bone Bone(const char* name, std::vector<uint32_t> vertices, std::vector<float> weights)
{
    return gfx::SkinInfo::Bone{name, math::Matrix4(), std::move(vertices), std::move(weights)};
}

// Four bones can influence a vertex but three weights are stored. The last is what remains to 1:
// with 0.4, 0.3 and 0.2 stored, the fourth bone has 0.1.
struct Blended {
    float weights[3];
    uint8_t indices[4];
};

// This needs a mesh that came out of the conversion, because the blend index element is used
// without a null check. The indices are bytes rather than floats, so they are copied straight from
// the vertex data at the element's offset.
Blended Read(const gfx::Mesh& mesh, uint32_t vertex)
{
    Blended b{};
    mesh.ReadFloats(vertex, gfx::DeclUsage::BlendWeight, 0, b.weights, 3);
    const gfx::VertexElement* element = mesh.Layout().Find(gfx::DeclUsage::BlendIndices);
    std::memcpy(b.indices, &mesh.Vertices()[vertex * mesh.Stride() + element->offset], 4);
    return b;
}

TEST(SkinInfo, KeepsTheFourHeaviestInfluencesScaledToOne)
{
    // Vertex 0: five bones; vertex 1: bones 1 and 3 evenly; vertex 2: bone 4 alone, twice as heavy as nothing.
    gfx::SkinInfo skin({Bone("a", {0}, {0.1f}), Bone("b", {0, 1}, {0.3f, 2.0f}), Bone("c", {0}, {0.05f}),
                        Bone("d", {0, 1}, {0.2f, 2.0f}), Bone("e", {0, 2}, {0.4f, 0.5f})});
    auto mesh = Triangle();
    std::unique_ptr<gfx::Mesh> blended;
    uint32_t most = 0;
    std::vector<gfx::BoneCombination> combinations;
    ASSERT_EQ(skin.ConvertToIndexedBlendedMesh(*mesh, nullptr, 22, &most, &combinations, &blended),
              gfx::Result::Ok);
    // Vertex 0 has five influences, but the count is taken after the cut to four.
    EXPECT_EQ(most, 4u);
    const Blended v0 = Read(*blended, 0);
    // Kept: e 0.4, b 0.3, d 0.2, a 0.1 (c 0.05 dropped); they sum to 1.0 already.
    EXPECT_EQ((std::vector<int>(v0.indices, v0.indices + 4)), (std::vector<int>{4, 1, 3, 0}));
    EXPECT_NEAR(v0.weights[0], 0.4f, 1e-6f);
    EXPECT_NEAR(v0.weights[1], 0.3f, 1e-6f);
    EXPECT_NEAR(v0.weights[2], 0.2f, 1e-6f);
    const Blended v1 = Read(*blended, 1);
    // The weights 2.0 and 2.0 are divided by their sum of 4. With equal weights the lower bone
    // number comes first.
    EXPECT_EQ(v1.indices[0], 1);
    EXPECT_EQ(v1.indices[1], 3);
    EXPECT_NEAR(v1.weights[0], 0.5f, 1e-6f);
    EXPECT_NEAR(v1.weights[1], 0.5f, 1e-6f);
    const Blended v2 = Read(*blended, 2);
    EXPECT_EQ(v2.indices[0], 4);
    // A single influence of 0.5 is scaled up to 1, and the unused weight is zero.
    EXPECT_NEAR(v2.weights[0], 1.0f, 1e-6f);
    EXPECT_EQ(v2.weights[1], 0.0f);
    ASSERT_EQ(combinations.size(), 1u);
    // Bone 2 stays in the palette although its one influence was dropped. The blend indices are
    // therefore the skin's own bone numbers.
    EXPECT_EQ(combinations[0].boneIds, (std::vector<uint32_t>{0, 1, 2, 3, 4}));
}

TEST(SkinInfo, TheBlendedLayoutCarriesPositionWeightsIndicesNormalAndTexture)
{
    gfx::SkinInfo skin({Bone("a", {0, 1, 2}, {1, 1, 1})});
    auto mesh = Triangle();
    std::unique_ptr<gfx::Mesh> blended;
    // The counts and combinations are optional outputs, so null is accepted for both.
    ASSERT_EQ(skin.ConvertToIndexedBlendedMesh(*mesh, nullptr, 22, nullptr, nullptr, &blended), gfx::Result::Ok);
    const auto& elements = blended->Layout().Elements();
    ASSERT_EQ(elements.size(), 5u);
    EXPECT_EQ(elements[0].usage, gfx::DeclUsage::Position);
    EXPECT_EQ(elements[1].usage, gfx::DeclUsage::BlendWeight);
    EXPECT_EQ(elements[1].type, gfx::DeclType::Float3);
    EXPECT_EQ(elements[2].usage, gfx::DeclUsage::BlendIndices);
    EXPECT_EQ(elements[2].type, gfx::DeclType::UByte4);
    EXPECT_EQ(elements[3].usage, gfx::DeclUsage::Normal);
    EXPECT_EQ(elements[4].usage, gfx::DeclUsage::TexCoord);
    // Position 12, weights 12, indices 4, normal 12 and texture coordinates 8 add up to 48.
    EXPECT_EQ(blended->Stride(), 48u);
    float uv[2];
    ASSERT_TRUE(blended->ReadFloats(2, gfx::DeclUsage::TexCoord, 0, uv, 2));
    EXPECT_EQ(uv[0], 0.5f);
    float p[3];
    ASSERT_TRUE(blended->ReadFloats(1, gfx::DeclUsage::Position, 0, p, 3));
    EXPECT_EQ(p[0], 1.0f);
}

TEST(SkinInfo, RefusesMoreBonesThanThePaletteAndVerticesPastTheMesh)
{
    std::vector<gfx::SkinInfo::Bone> bones;
    // All the bones weight the same vertex, which shows that the limit applies to the number of
    // bones in the skin and not to the influences kept for a vertex.
    for (int b = 0; b < 23; ++b)
        bones.push_back(Bone("bone", {0}, {1}));
    auto mesh = Triangle();
    std::unique_ptr<gfx::Mesh> blended;
    std::string error;
    EXPECT_EQ(gfx::SkinInfo(bones).ConvertToIndexedBlendedMesh(*mesh, nullptr, 22, nullptr, nullptr, &blended, &error),
              gfx::Result::InvalidCall);
    EXPECT_NE(error.find("23 bones"), std::string::npos) << error;
    // Exactly 22 bones still fit, so the limit is inclusive.
    bones.resize(22);
    EXPECT_EQ(gfx::SkinInfo(bones).ConvertToIndexedBlendedMesh(*mesh, nullptr, 22, nullptr, nullptr, &blended),
              gfx::Result::Ok);
    // The triangle has vertices 0 to 2, which makes 3 the first one out of range. The message
    // names the bone so that the faulty skin data can be found.
    EXPECT_EQ(gfx::SkinInfo({Bone("far", {3}, {1})})
                  .ConvertToIndexedBlendedMesh(*mesh, nullptr, 22, nullptr, nullptr, &blended, &error),
              gfx::Result::InvalidCall);
    EXPECT_NE(error.find("\"far\" weights vertex 3"), std::string::npos) << error;
}

TEST(SkinInfo, BoneQueriesPastTheEndAreHarmless)
{
    // One bone means that index 5 is past the end. Each query then has its own neutral answer: an
    // empty name, a default matrix or a null pointer.
    gfx::SkinInfo skin({Bone("only", {0}, {1})});
    EXPECT_EQ(skin.BoneName(0), "only");
    EXPECT_EQ(skin.BoneName(5), "");
    EXPECT_EQ(skin.BoneOffsetMatrix(5), math::Matrix4());
    EXPECT_EQ(skin.GetBone(5), nullptr);
}

}  // namespace
