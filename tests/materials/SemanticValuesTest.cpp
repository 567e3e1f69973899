// Every group of semantics takes its value from its source: the renderer's matrices (and products, inverses and
// transposes in the row-vector order) and fog, the material's colours and textures, the atmosphere, and the bone
// palette. Expected matrices are worked out here in double precision, independently of the engine's math.
#include "MaterialsFixture.h"

#include "core/Math/Camera.h"
#include "core/Renderer/Atmosphere.h"
#include "core/TextureFromFile.h"

#include <array>
#include <cmath>

namespace {

using materialstest::MaterialsTest;
namespace gfx = platform::gfx;
using Rows = std::array<std::array<double, 4>, 4>;

// Widens the engine's floats to double and keeps the row index first, so that the expected
// matrices are worked out with errors far below the tolerance used in ExpectNear.
Rows FromMatrix(const math::Matrix4& m)
{
    Rows r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r[i][j] = m.m[i][j];
    return r;
}

// Plain a times b. In the row-vector order the left factor is applied first, so world, view,
// projection is written Multiply(Multiply(w, v), p). The sums build up in r, which is why it has
// to start at zero.
Rows Multiply(const Rows& a, const Rows& b)
{
    Rows r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r[i][j] += a[i][k] * b[k][j];
    return r;
}

Rows Transpose(const Rows& a)
{
    Rows r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r[i][j] = a[j][i];
    return r;
}

// Gauss-Jordan elimination with partial pivoting.
Rows Inverse(Rows a)
{
    // r starts as the identity and receives the same row operations as a, so it holds the inverse
    // once a has been reduced to the identity. The parameter is a copy, so the caller's matrix
    // stays as it was. The matrix must be invertible: a zero pivot is not looked for.
    Rows r{};
    for (int i = 0; i < 4; ++i)
        r[i][i] = 1.0;
    for (int column = 0; column < 4; ++column) {
        // The row with the largest absolute value at or below the diagonal becomes the pivot row.
        // This keeps a zero or tiny diagonal element from being the divisor.
        int pivot = column;
        for (int row = column + 1; row < 4; ++row)
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column]))
                pivot = row;
        std::swap(a[pivot], a[column]);
        std::swap(r[pivot], r[column]);
        // Copied before the loop, because a[column][column] is itself divided and becomes 1 on the
        // way; later elements would otherwise be divided by 1.
        const double scale = a[column][column];
        for (int j = 0; j < 4; ++j) {
            a[column][j] /= scale;
            r[column][j] /= scale;
        }
        for (int row = 0; row < 4; ++row) {
            if (row == column)
                continue;
            // Copied for the same reason as scale: the loop turns a[row][column] into 0 when j
            // reaches column, and the remaining elements still need the old value.
            const double factor = a[row][column];
            for (int j = 0; j < 4; ++j) {
                a[row][j] -= factor * a[column][j];
                r[row][j] -= factor * r[column][j];
            }
        }
    }
    return r;
}

// Uses EXPECT rather than ASSERT, so one run reports the whole pattern of wrong elements. A
// transposed or wrongly ordered matrix is easy to recognise from that.
void ExpectNear(const math::Matrix4& actual, const Rows& expected, const std::string& what)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // Relative for large elements and absolute for small ones: an expected 250 allows
            // 0.025, while an expected 0.01 still allows 0.0001. The engine works in float, so a
            // fixed bound would be too strict for the large elements of an inverse.
            const double tolerance = 1e-4 * std::max(1.0, std::fabs(expected[i][j]));
            EXPECT_NEAR(actual.m[i][j], expected[i][j], tolerance) << what << " [" << i << "][" << j << "]";
        }
}

void ExpectFloats(const std::array<float, 3>& actual, const std::array<float, 3>& expected)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(actual[i], expected[i]) << i;
}

// The text stops at the technique line; SetUp appends the pass. Parameter names differ from their
// semantics so that a lookup by the wrong one shows, and the semantics mix upper and lower case.
// The two textures share one semantic and differ just in their names, which decide the slot.
const char* kValuesEffect = R"(#effect 1
#param mat4 wvp : worldviewprojection
#param mat4 wvpit : WorldViewProjectionInverseTranspose
#param mat4 wi : worldinverse
#param mat4 wv : worldview
#param mat4 wt : worldtranspose
#param mat4 vpit : viewprojectioninversetranspose
#param mat4 vi : viewinverse
#param mat4 pi : projectioninverse
#param mat4 vt : viewtranspose
#param vec4 fogColour : fogcolor
#param float fogStart : fogstart
#param float fogEnd : fogend
#param vec4 diffuse : diffuse
#param vec4 ambient : ambient
#param vec4 specular : specular
#param vec4 emissive : emissive
#param float power : specularpower
#param vec3 betaRay : betaray
#param vec3 betaMie : betamie
#param vec3 hg : hgg
#param vec4 constants : atmosphereconstants
#param vec4 sun : sundirection
#param vec3 reflectance : terrainreflectance
#param mat4 bones[3] : transformarray
#param tex2d texture2 : texture
#param tex2d other : texture
#technique SHADER_2_0_LOD_HIGH
)";

class SemanticValues : public MaterialsTest {
protected:
    void SetUp() override
    {
        MaterialsTest::SetUp();
        const std::string path = WriteEffect("values", std::string(kValuesEffect) + materialstest::kBarePass);
        // The components of each colour differ from one another, and so do the colours, so a
        // swapped channel or colour fails a test. Slots 0 and 2 get different pictures, which
        // tells a texture from the wrong slot apart.
        DefineMaterial("valuesMaterial", path,
                       "m:SetDiffuse(Vector4(0.1, 0.2, 0.3, 0.4)) m:SetAmbient(Vector4(0.5, 0.6, 0.7, 0.8)) "
                       "m:SetSpecular(Vector4(1, 0.9, 0.8, 0.7)) m:SetEmissive(Vector4(0.25, 0, 0.5, 1)) "
                       "m:SetSpecularPower(12.5) "
                       "m:SetTexture(0, LoadMaterialTexture('cursor.dds')) "
                       "m:SetTexture(2, LoadMaterialTexture('commoncontrols.dds'))");
        effect = Load("valuesMaterial");
        ASSERT_NE(effect, nullptr);
        ASSERT_FALSE(effect->IsStandIn());
        // Scales, then rotates, then translates. The uneven scale matters: with a pure rotation
        // the inverse would equal the transpose, and mixing them up in the upper 3x3 part would go
        // unnoticed.
        world = math::Matrix4Multiply(math::Matrix4Scaling(2.0f, 0.5f, 3.0f),
                                      math::Matrix4Multiply(math::Matrix4RotationAxis(math::Vector3(1, 2, 3), 0.7f),
                                                            math::Matrix4Translation(4, -5, 6)));
        view = math::Matrix4LookAtRH(math::Vector3(10, 20, -30), math::Vector3(1, 0, 2), math::Vector3(0, 1, 0));
        math::Matrix4PerspectiveRH(projection, 1.1f, 1.6f, 1.0f, 500.0f);
        projection.m[2][1] = 0.3f;  // a skewed projection, so that no transpose can pass for an inverse
        // These calls change the renderer's state. The tests bring the values into the effect
        // themselves, through UpdateObjectParameters or SelectTechnique, and so can check which
        // call delivers which values.
        renderer->SetWorld(world);
        renderer->SetView(view);
        renderer->SetProjection(projection);
        renderer->SetFog(12.0f, 340.0f, tessel::ColorRGBA(0.2f, 0.4f, 0.6f, 0.8f));
    }

    // The helpers below read from the underlying gfx effect, so the tests see what really arrived
    // there and not what the wrapper believes it has set.
    gfx::Effect& Raw() { return *effect->GetEffect(); }
    math::Matrix4 Matrix(const char* name) { return ValueOf<math::Matrix4>(Raw(), name); }
    math::Vector4 Vector(const char* name) { return ValueOf<math::Vector4>(Raw(), name); }
    std::array<float, 3> Triple(const char* name) { return ValueOf<std::array<float, 3>>(Raw(), name); }
    float Float(const char* name) { return ValueOf<float>(Raw(), name); }

    // Comes from Load in SetUp and is not deleted here.
    tessel::ShaderEffect* effect = nullptr;
    math::Matrix4 world, view, projection;
};

// The inverses are taken of the double precision products, so an error in the engine's own product
// cannot cancel out against one in its inverse.
TEST_F(SemanticValues, ObjectMatricesComeFromTheRendererInRowVectorOrder)
{
    effect->UpdateObjectParameters();
    const Rows w = FromMatrix(world), v = FromMatrix(view), p = FromMatrix(projection);
    const Rows wvp = Multiply(Multiply(w, v), p);
    ExpectNear(Matrix("wvp"), wvp, "worldviewprojection");
    ExpectNear(Matrix("wvpit"), Transpose(Inverse(wvp)), "worldviewprojectioninversetranspose");
    ExpectNear(Matrix("wi"), Inverse(w), "worldinverse");
    ExpectNear(Matrix("wv"), Multiply(w, v), "worldview");
    ExpectNear(Matrix("wt"), Transpose(w), "worldtranspose");
}

// Calls SelectTechnique alone, without UpdateObjectParameters, which is why wvp must still be zero
// at the end. Fog is compared exactly because it is copied with no arithmetic, unlike the
// matrices.
TEST_F(SemanticValues, FrameValuesComeFromTheRendererWhenTheTechniqueIsSelected)
{
    ASSERT_TRUE(effect->SelectTechnique());
    const Rows v = FromMatrix(view), p = FromMatrix(projection);
    ExpectNear(Matrix("vpit"), Transpose(Inverse(Multiply(v, p))), "viewprojectioninversetranspose");
    ExpectNear(Matrix("vi"), Inverse(v), "viewinverse");
    ExpectNear(Matrix("pi"), Inverse(p), "projectioninverse");
    ExpectNear(Matrix("vt"), Transpose(v), "viewtranspose");
    EXPECT_EQ(Vector("fogColour"), math::Vector4(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(Float("fogStart"), 12.0f);
    EXPECT_EQ(Float("fogEnd"), 340.0f);
    EXPECT_EQ(Matrix("wvp"), math::Matrix4::Zero()) << "values per object wait for the object";
}

// The first update puts the world from SetUp into the effect, so the second has an old value to
// replace. No technique is selected in between: with the transpose, the last column must change
// from 4, -5, 6 to 7, 8, 9 through the object update alone.
TEST_F(SemanticValues, ObjectValuesFollowTheWorldOfEachObject)
{
    effect->UpdateObjectParameters();
    renderer->SetWorld(math::Matrix4Translation(7, 8, 9));
    effect->UpdateObjectParameters();
    ExpectNear(Matrix("wt"), Transpose(FromMatrix(math::Matrix4Translation(7, 8, 9))), "worldtranspose");
}

TEST_F(SemanticValues, ColoursComeFromTheMaterial)
{
    effect->UpdateObjectParameters();
    EXPECT_EQ(Vector("diffuse"), math::Vector4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(Vector("ambient"), math::Vector4(0.5f, 0.6f, 0.7f, 0.8f));
    EXPECT_EQ(Vector("specular"), math::Vector4(1.0f, 0.9f, 0.8f, 0.7f));
    EXPECT_EQ(Vector("emissive"), math::Vector4(0.25f, 0.0f, 0.5f, 1.0f));
    EXPECT_EQ(Float("power"), 12.5f);
}

// The digit in the name "texture2" picks slot 2, and "other", having no digit, falls back to slot
// 0. The null check comes first because the next line dereferences that texture.
TEST_F(SemanticValues, TexturesComeFromTheMaterialSlotOfTheirName)
{
    effect->BindMaterialTextures();
    ASSERT_NE(effect->GetMaterialTexture(2), nullptr);
    EXPECT_EQ(Raw().GetTexture(Raw().GetParameterByName("texture2")), effect->GetMaterialTexture(2)->GetTexture());
    EXPECT_EQ(Raw().GetTexture(Raw().GetParameterByName("other")), effect->GetMaterialTexture(0)->GetTexture());
}

TEST_F(SemanticValues, AtmosphereValuesArriveWithTheAtmosphereAndFollowItsChanges)
{
    effect->SelectTechnique();
    EXPECT_EQ(Vector("sun"), math::Vector4()) << "no atmosphere yet: nothing set";
    tessel::Atmosphere atmosphere;
    // Handing over the atmosphere is followed by SelectTechnique, the call that carries its values
    // into the effect.
    effect->SetAtmosphere(&atmosphere);
    effect->SelectTechnique();
    const std::array<float, 3> betaRay{6.955496e-6f, 1.1761114e-5f, 2.4387849e-5f};
    EXPECT_EQ(Triple("betaRay"), betaRay);
    EXPECT_FLOAT_EQ(Triple("betaMie")[2], 0.01f * 0.010514312f);
    // With g = 0.8 the three numbers are 1 - g*g = 0.36, 1 + g*g = 1.64 and 2*g = 1.6.
    ExpectFloats(Triple("hg"), {0.36f, 1.64f, 1.6f});
    EXPECT_FLOAT_EQ(Vector("constants").w, 0.0138f);
    EXPECT_FLOAT_EQ(Triple("reflectance")[1], 0.0113f);
    // The height of the sun's direction is the cosine of Theta: 1.47 gives about 0.1, a sun just
    // above the horizon.
    EXPECT_FLOAT_EQ(Vector("sun").y, std::cos(1.47f));
    // Selecting the technique has taken the sun and cleared its changed mark. A later Load has to
    // raise the mark again for the new sun to reach the effect.
    EXPECT_FALSE(atmosphere.GetSun().IsChanged());

    // WriteEffect serves here to write a Lua script. Theta = 0 has cosine 1, so the sun stands
    // straight overhead at (0, 1, 0), whatever Phi is.
    const std::string script = WriteEffect("zenith-sun", "Theta = 0 Phi = 0 Intensity = 50 Turbidity = 2");
    atmosphere.Load(script);
    EXPECT_TRUE(atmosphere.GetSun().IsChanged());
    effect->SelectTechnique();
    EXPECT_EQ(Vector("sun"), math::Vector4(0, 1, 0, 1));
    EXPECT_FALSE(atmosphere.GetSun().IsChanged());
}

// The effect declares bones[3] but is given five matrices, so the last two must be dropped. Each
// bone moves by its own index along y, which makes a shifted or repeated entry visible. The
// palette count still reports the five that were given.
TEST_F(SemanticValues, ThePaletteTakesTheBoneMatricesItHoldsAndNoMore)
{
    math::Matrix4 bones[5];
    for (int i = 0; i < 5; ++i)
        bones[i] = math::Matrix4Translation(0, static_cast<float>(i), 0);
    effect->SetMatrixPalette(bones, 5);
    const auto palette = ValueOf<std::array<math::Matrix4, 3>>(Raw(), "bones");
    EXPECT_EQ(palette[0], bones[0]);
    EXPECT_EQ(palette[2], bones[2]);
    EXPECT_EQ(effect->GetParameters().GetPaletteCount(), 5u);
}

TEST_F(SemanticValues, AGoneAtmosphereIsNeverReadAgainAndTheNextOneIsTaken)
{
    {
        // Lives in an inner block so that it is destroyed while the effect still refers to it. Its
        // end must reset the effect's pointer, which the check after the block confirms.
        tessel::Atmosphere first;
        effect->SetAtmosphere(&first);
        EXPECT_EQ(effect->GetAtmosphere(), &first);
    }
    EXPECT_EQ(effect->GetAtmosphere(), nullptr);
    effect->SelectTechnique();  // must not read the destroyed atmosphere
    tessel::Atmosphere second;
    second.GetParameters().henyeyGreensteinG = 0.5f;
    // The parameter is written directly, without a script, so the values derived from it have to
    // be computed again before the effect takes them. For g = 0.5 they are 1 - 0.25 = 0.75, 1 +
    // 0.25 = 1.25 and 2 * 0.5 = 1.
    second.Recompute();
    effect->SetAtmosphere(&second);
    effect->SelectTechnique();
    ExpectFloats(Triple("hg"), {0.75f, 1.25f, 1.0f});
}

}  // namespace
