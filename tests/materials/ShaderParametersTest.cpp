// How an effect's parameters are filed by semantic (once a frame, per object, textures by slot, the bone
// palette), the limits of each list, parameters left unbound, and the technique chosen for each device.
#include "MaterialsFixture.h"

#include "core/Renderer/DirectX/ShaderSemanticManager.h"

#include <map>
#include <vector>

namespace {

using materialstest::MaterialsTest;
namespace gfx = platform::gfx;
namespace F = tessel::SemanticFlag;

// Holds one parameter of each value type, two matrix arrays, two textures, one parameter without a
// semantic and one with an unknown semantic. The tests index records by position, so the order of
// these lines matters: moving one shifts the expected records.
std::string FilingEffect()
{
    std::string text = "#effect 1\n"
                       "#param float f : SpecularPower\n"
                       "#param int i : VertInfluenceCount\n"
                       "#param bool b : fresnel\n"
                       "#param vec2 v2 : diffuse\n"
                       "#param vec3 v3 : Ambient\n"
                       "#param vec4 v4 : EMISSIVE\n"
                       "#param mat4 m : WorldViewProjection\n"
                       "#param mat4 first[4] : transformarray\n"
                       "#param mat4 second[22] : World\n"
                       "#param tex2d TEXTURE3 : texture\n"
                       "#param tex2d diffuseMap : Normal\n"
                       "#param float loose\n"
                       "#param vec4 odd : sunshine\n";
    // One more than the twenty that the frame list holds, so frame20 must be left out and
    // reported.
    for (int i = 0; i < 21; ++i)
        text += "#param mat4 frame" + std::to_string(i) + " : ViewProjection\n";
    // Seven values per object stand above (f, i, b, v2, v3, v4, m). These four make eleven, one
    // over the limit of ten, so object0 to object2 fit and object3 does not.
    for (int i = 0; i < 4; ++i)
        text += "#param mat4 object" + std::to_string(i) + " : world\n";
    return text + "#technique SHADER_2_0_LOD_HIGH\n" + materialstest::kBarePass;
}

class ParameterFiling : public MaterialsTest {
protected:
    void SetUp() override
    {
        MaterialsTest::SetUp();
        ::testing::internal::CaptureStdout();
        // The parameters are filed during this load, and the complaints about them go to standard
        // output, hence the capture around it. The capture ends before the assertion, which could
        // otherwise leave SetUp with output still redirected.
        effect = Load(WriteEffect("filing", FilingEffect()));
        output = ::testing::internal::GetCapturedStdout();
        ASSERT_NE(effect, nullptr) << output;
    }

    const tessel::ShaderParameters& Parameters() const { return effect->GetParameters(); }

    // Copies the names in record order, so a comparison checks the order as well as the content.
    // The count must be the one belonging to the same list.
    std::vector<std::string> Names(const tessel::ShaderParameterRecord* records, uint32_t count) const
    {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < count; ++i)
            names.push_back(records[i].name);
        return names;
    }

    tessel::ShaderEffect* effect = nullptr;
    std::string output;
};

// Also shows that "second" is missing here: it has the per-object semantic World, but as a matrix
// array it goes to the palette and takes no place in this list.
TEST_F(ParameterFiling, FilesValuesSetPerObjectUpToTen)
{
    EXPECT_EQ(Names(Parameters().GetObjectRecords(), Parameters().GetObjectCount()),
              (std::vector<std::string>{"f", "i", "b", "v2", "v3", "v4", "m", "object0", "object1", "object2"}));
    EXPECT_NE(output.find("\"object3\""), std::string::npos) << output;
}

TEST_F(ParameterFiling, FilesValuesSetOnceAFrameUpToTwenty)
{
    // An assertion, because the loop below reads twenty records.
    ASSERT_EQ(Parameters().GetFrameCount(), 20u);
    for (uint32_t i = 0; i < 20; ++i) {
        EXPECT_EQ(Parameters().GetFrameRecords()[i].name, "frame" + std::to_string(i));
        // Records set once a frame carry the PerFrame flag beside their type; a matrix set per
        // object, such as "m", carries Matrix alone.
        EXPECT_EQ(Parameters().GetFrameRecords()[i].typeFlags, F::Matrix | F::PerFrame);
    }
    EXPECT_NE(output.find("\"frame20\""), std::string::npos) << output;
}

// The vec2 with the semantic "diffuse" must come out as Float2, although a material's diffuse
// colour has four components: the declared type counts, not the semantic's usual one.
TEST_F(ParameterFiling, TypesComeFromTheParameterAndNamesMatchTheTableWithoutRegardToCase)
{
    const std::map<std::string, uint32_t> expected = {{"f", F::Float},   {"i", F::Int},     {"b", F::Bool},
                                                      {"v2", F::Float2}, {"v3", F::Float3}, {"v4", F::Float4},
                                                      {"m", F::Matrix}};
    const tessel::ShaderParameterRecord* records = Parameters().GetObjectRecords();
    auto& table = tessel::Singleton<tessel::ShaderSemanticManager>::Instance();
    // Covers the seven typed parameters, which come before the object matrices. A record with an
    // unexpected name makes at() throw, which fails the test.
    for (uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(records[i].typeFlags, expected.at(records[i].name)) << records[i].name;
    // The effect spells it WorldViewProjection, yet the record must point at the same table entry
    // that the lower-case lookup finds.
    EXPECT_EQ(records[6].semantic, table.Find("worldviewprojection"));
    EXPECT_EQ(records[0].semantic, table.Find("specularpower"));
}

// "TEXTURE3" takes slot 3 although it is in capitals. "diffuseMap" is filed as a texture even with
// the semantic Normal, and gets slot 0 because its name has no number.
TEST_F(ParameterFiling, TexturesTakeTheSlotOfTheirNameOrSlotZero)
{
    ASSERT_EQ(Parameters().GetTextureCount(), 2u);
    EXPECT_EQ(Parameters().GetTextureRecords()[0].name, "TEXTURE3");
    EXPECT_EQ(Parameters().GetTextureRecords()[0].slot, 3u);
    EXPECT_EQ(Parameters().GetTextureRecords()[1].name, "diffuseMap");
    EXPECT_EQ(Parameters().GetTextureRecords()[1].slot, 0u);
}

// "first" has the semantic meant for palettes and still loses to "second", which comes later. For
// the palette record, slot holds the length of the array, here 22.
TEST_F(ParameterFiling, TheLastMatrixArrayIsThePaletteWhateverItsSemantic)
{
    EXPECT_EQ(Parameters().GetPaletteRecord().name, "second");
    EXPECT_EQ(Parameters().GetPaletteRecord().slot, 22u);
    EXPECT_EQ(Parameters().GetPaletteRecord().typeFlags, F::MatrixArray);
}

TEST_F(ParameterFiling, TheVertexInfluenceCountIsTheDrawingCodesToSetAndKeepsWhatItWasGiven)
{
    ASSERT_EQ(Parameters().GetInfluencesRecord().name, "i");
    effect->SetVertexInfluences(2);
    effect->UpdateObjectParameters();  // the object records give it no value of their own
    // Starts at 0 so that a read which leaves it untouched cannot pass for the expected 2.
    int32_t count = 0;
    ASSERT_EQ(effect->GetEffect()->GetValue(Parameters().GetInfluencesRecord().handle, &count, sizeof count),
              gfx::Result::Ok);
    EXPECT_EQ(count, 2);
}

TEST_F(ParameterFiling, ParametersWithoutAKnownSemanticAreLeftUnboundAndTheUnknownOneIsNamedWithItsFile)
{
    // Ten is the full length of the object list and the first half of the frame list.
    for (const auto* list : {Parameters().GetObjectRecords(), Parameters().GetFrameRecords()})
        for (uint32_t i = 0; i < 10; ++i)
            EXPECT_TRUE(list[i].name != "loose" && list[i].name != "odd");
    // A parameter with an unknown semantic is reported with the semantic and the effect's file, so
    // its author can find it. One with no semantic at all must pass silently.
    EXPECT_NE(output.find("filing.effect"), std::string::npos) << output;
    EXPECT_NE(output.find("\"sunshine\""), std::string::npos) << output;
    EXPECT_EQ(output.find("\"loose\""), std::string::npos) << "a parameter without a semantic is the code's to set";
}

// The context is the address a record's value is read from: the effect's own material or the
// renderer. It is null where the semantic supplies no value, and such records still take their
// place in the list.
TEST_F(ParameterFiling, RecordsReadTheirValuesFromTheContextTheirSemanticNames)
{
    const tessel::ShaderParameterRecord* records = Parameters().GetObjectRecords();
    EXPECT_EQ(records[0].context, &effect->GetMaterial());  // specularpower
    EXPECT_EQ(records[1].context, nullptr);                  // vertinfluencecount has no value
    EXPECT_EQ(records[2].context, nullptr);                  // nor has fresnel
    EXPECT_EQ(records[6].context, renderer.get());           // worldviewprojection
    EXPECT_EQ(Parameters().GetFrameRecords()[0].context, renderer.get());
}

// --- techniques -------------------------------------------------------------------------------------------------

std::string TechniqueEffect(const std::vector<std::string>& techniques)
{
    // The viewprojection parameter is a probe: it is set once a frame, so its value tells whether
    // SelectTechnique went on to set the values of the frame.
    std::string text = "#effect 1\n#param mat4 vp : viewprojection\n";
    // The techniques share the same pass and differ only in name, and they are recorded in the
    // order of the list.
    for (const std::string& name : techniques)
        text += "#technique " + name + "\n" + materialstest::kBarePass;
    return text;
}

// One device and one effect: the shader version reported, the technique names in recorded order,
// and the name expected to be selected.
struct TechniqueCase {
    uint32_t major, minor;
    std::vector<std::string> techniques;
    const char* chosen;  // null: no technique of a level-of-detail name
};

class TechniqueChoice : public MaterialsTest, public ::testing::WithParamInterface<TechniqueCase> {};

TEST_P(TechniqueChoice, IsTheFirstTheDeviceAllowsElseTheFirstRecorded)
{
    const TechniqueCase& c = GetParam();
    // The version is set before the effect is loaded, so the parameters are bound under it.
    UseShaderVersion(c.major, c.minor);
    std::string name;
    // The file name is built from the technique names, so effects with different lists do not
    // share a file.
    for (const std::string& t : c.techniques)
        name += t + "-";
    tessel::ShaderEffect* effect = Load(WriteEffect(name, TechniqueEffect(c.techniques)));
    ASSERT_NE(effect, nullptr);
    // Sets the view alone. The check at the end expects viewprojection to equal it, which relies
    // on the renderer's projection still being the identity.
    renderer->SetView(math::Matrix4Translation(1, 2, 3));
    gfx::Effect& raw = *effect->GetEffect();
    // False means that no name carries a level of detail. The effect then keeps its starting
    // technique and the probe stays zero.
    ASSERT_EQ(effect->SelectTechnique(), c.chosen != nullptr);
    const std::string current = raw.GetTechniqueDesc(effect->GetTechnique())->name;
    if (c.chosen == nullptr) {
        EXPECT_EQ(current, c.techniques.front()) << "the effect keeps the technique it starts with";
        EXPECT_EQ(ValueOf<math::Matrix4>(raw, "vp"), math::Matrix4::Zero()) << "and nothing is set";
        return;
    }
    EXPECT_EQ(current, c.chosen);
    EXPECT_EQ(ValueOf<math::Matrix4>(raw, "vp"), math::Matrix4Translation(1, 2, 3)) << "values of the frame are set";
}

const std::vector<std::string> kHighThenMedium{"SHADER_2_0_LOD_HIGH", "SHADER_1_1_LOD_MED"};
const std::vector<std::string> kLowThenHigh{"SHADER_1_1_LOD_LOW", "SHADER_2_0_LOD_HIGH"};
const std::vector<std::string> kOnlyNewLow{"SHADER_2_0_LOD_LOW"};
const std::vector<std::string> kNoLevels{"Plain", "Other"};
const std::vector<std::string> kPlainFirst{"Plain", "shader_1_1_lod_med"};

// The first allowed technique wins, not the best: a 2.0 device given low then high takes low.
// Where nothing is allowed, the first with a level-of-detail name is taken, so version 0.0 gets
// high from high then medium. Version 1.4 also allows nothing, so kPlainFirst passes over "Plain"
// and takes the lower-case name.
INSTANTIATE_TEST_SUITE_P(
    Devices, TechniqueChoice,
    ::testing::Values(TechniqueCase{1, 1, kHighThenMedium, "SHADER_1_1_LOD_MED"},
                      TechniqueCase{2, 0, kHighThenMedium, "SHADER_2_0_LOD_HIGH"},
                      TechniqueCase{3, 0, kHighThenMedium, "SHADER_2_0_LOD_HIGH"},
                      TechniqueCase{0, 0, kHighThenMedium, "SHADER_2_0_LOD_HIGH"},
                      TechniqueCase{1, 1, kLowThenHigh, "SHADER_1_1_LOD_LOW"},
                      TechniqueCase{2, 0, kLowThenHigh, "SHADER_1_1_LOD_LOW"},
                      TechniqueCase{0, 0, kLowThenHigh, "SHADER_1_1_LOD_LOW"},
                      TechniqueCase{1, 1, kOnlyNewLow, "SHADER_2_0_LOD_LOW"},
                      TechniqueCase{3, 0, kOnlyNewLow, "SHADER_2_0_LOD_LOW"},
                      TechniqueCase{1, 4, kPlainFirst, "shader_1_1_lod_med"},
                      TechniqueCase{2, 0, kNoLevels, nullptr}, TechniqueCase{1, 1, kNoLevels, nullptr}));

// Versions are matched exactly, not by range: 1.4 and 2.1 get 0 just as 0.0 does, although they
// lie above 1.1 and 2.0. A cap of 0 leaves technique selection to its fallback.
TEST_F(MaterialsTest, TheLevelOfDetailCapFollowsTheVertexShaderVersion)
{
    const struct {
        uint32_t major, minor;
        int cap;
    } cases[] = {{1, 1, 2}, {2, 0, 5}, {3, 0, 5}, {0, 0, 0}, {1, 4, 0}, {2, 1, 0}};
    for (const auto& c : cases) {
        UseShaderVersion(c.major, c.minor);
        tessel::ShaderEffect* effect = Load(WriteEffect("cap", TechniqueEffect(kOnlyNewLow)));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->GetParameters().GetLevelOfDetailCap(), c.cap) << c.major << "." << c.minor;
    }
}

TEST_F(MaterialsTest, ParametersAreBoundOnlyOnce)
{
    tessel::ShaderEffect* effect = Load(WriteEffect("once", TechniqueEffect(kOnlyNewLow)));
    ASSERT_NE(effect, nullptr);
    // A second set of parameters for an effect that already has its own, so that Init can be
    // called directly. The repeated call must refuse and change nothing: the frame list keeps its
    // one record for "vp" instead of gaining another.
    tessel::ShaderParameters parameters;
    EXPECT_TRUE(parameters.Init(effect->GetEffect()));
    EXPECT_FALSE(parameters.Init(effect->GetEffect()));
    EXPECT_EQ(parameters.GetFrameCount(), 1u);
}

}  // namespace
