// A tinted mesh draws its meshes in one pass of the "ColorDiffuse" technique with its tint and matrices set.
#include "MeshTestSupport.h"

#include "core/Renderer/DirectX/TintedMesh.h"
#include "platform/gfx/DrawLog.h"

#include <gtest/gtest.h>

namespace {

namespace gfx = platform::gfx;

// The wanted technique comes second, so a mesh that relied on the first one would fail the test.
// It reuses the pass of the other technique, and the two differ in name alone.
const char* kTintEffect = R"(#effect 1
#param mat4 worldViewProj
#param mat4 worldInverseTranspose
#param vec4 materialDiffuse
#technique Other
#pass p
#vertex
layout(location = ATTR_POSITION) in vec3 aPosition;
void main() { gl_Position = tessel_clip(worldViewProj * vec4(aPosition, 1.0)); }
#fragment
out vec4 fragColor;
void main() { fragColor = vec4(0.0); }
#technique ColorDiffuse
#pass p
#use Other.p
)";

std::unique_ptr<gfx::Mesh> Triangle(gfx::Device& device)
{
    // 36 zero bytes are three positions of 12 bytes. The triangle has no area, which doesn't
    // matter because draws are counted in the log and no pixels are examined.
    auto layout = gfx::VertexLayout::FromElements({{0, 0, gfx::DeclType::Float3, gfx::DeclUsage::Position, 0}});
    return gfx::Mesh::Create(&device, layout, std::vector<uint8_t>(36, 0), {0, 1, 2}, {});
}

class TintedMeshTest : public meshtest::NullDeviceTest {};

TEST_F(TintedMeshTest, DrawsOneOrThreeMeshesInColorDiffuseWithItsValues)
{
    std::string messages;
    auto effect = gfx::Effect::CreateFromText(*device, kTintEffect, "tint.effect", &messages);
    ASSERT_TRUE(effect) << messages;
    auto a = Triangle(*device), b = Triangle(*device), c = Triangle(*device);
    for (uint32_t count : {1u, 3u}) {
        // The list holds three meshes in both rounds, and the count decides how many are drawn.
        // The mesh pointers are borrowed from a, b and c, which outlive this object.
        tessel::TintedMesh tinted(*device, {a.get(), b.get(), c.get()}, count, *effect);
        tinted.SetTint(tessel::ColorRGBA(0.5f, 0.25f, 1.0f, 1.0f));
        // Without clearing, the second round would find 1 + 3 = 4 draws in the log instead of 3.
        device->GetDrawLog()->Clear();
        device->BeginScene();
        EXPECT_TRUE(tinted.Draw(math::Matrix4Scaling(2, 2, 2), math::Matrix4Translation(1, 2, 3)));
        device->EndScene();
        EXPECT_EQ(device->GetDrawLog()->Count(gfx::DrawLogKind::Draw), count) << count;
        EXPECT_EQ(effect->GetCurrentTechnique(), effect->GetTechniqueByName("ColorDiffuse"));
        math::Vector4 tint;
        effect->GetValue(effect->GetParameterByName("materialDiffuse"), &tint, sizeof tint);
        EXPECT_EQ(tint, math::Vector4(0.5f, 0.25f, 1.0f, 1.0f));
        math::Matrix4 inverseTranspose;
        effect->GetValue(effect->GetParameterByName("worldInverseTranspose"), &inverseTranspose, sizeof inverseTranspose);
        // The first matrix given to Draw is the world matrix. Its scale of 2 inverts to 0.5, and
        // transposing leaves the diagonal alone. Using the translation by mistake would give 1
        // here.
        EXPECT_FLOAT_EQ(inverseTranspose.m[0][0], 0.5f);
    }
}

}  // namespace
