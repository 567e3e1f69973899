// Materials: what a material script sets, the textures a material holds and gives back, the texture log, and
// what a material that cannot be had is drawn with.
#include "MaterialsFixture.h"

#include "core/DebugLog.h"
#include "core/Renderer/Scene.h"
#include "core/TextureFromFile.h"

#include <fstream>
#include <sstream>

namespace {

using materialstest::MaterialsTest;
namespace gfx = platform::gfx;

// The smallest effect with a colour and a texture parameter. Its technique has no pass yet; SetUp
// appends kBarePass to complete it.
const char* kTexturedEffect = "#effect 1\n#param vec4 diffuse : diffuse\n#param tex2d texture0 : texture\n"
                              "#technique SHADER_2_0_LOD_HIGH\n";

// A file that cannot be opened gives an empty string, so a missing log shows up as failed counts.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts occurrences that do not overlap: "aa" is found twice in "aaaa". The part must not be
// empty, or the search would never move on.
size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class MaterialScripts : public MaterialsTest {
protected:
    void SetUp() override
    {
        // The base comes first because it prepares the run tree that the effect is written into.
        MaterialsTest::SetUp();
        effectPath = WriteEffect("textured", std::string(kTexturedEffect) + materialstest::kBarePass);
    }

    // Loads the effect of that material, with what it printed.
    tessel::ShaderEffect* LoadReporting(const std::string& name)
    {
        ::testing::internal::CaptureStdout();
        // Material messages are read from standard output, whereas the tests take Lua errors and
        // missing textures from standard error. Output is replaced on each call, so it describes
        // the latest load only.
        tessel::ShaderEffect* effect = Load(name);
        output = ::testing::internal::GetCapturedStdout();
        return effect;
    }

    // The default material of the content, as the start-up scripts define it.
    void DefineDefaultMaterial() { ASSERT_EQ(Lua().DoFile("../../Shaders/Scripts/defaultMaterial.lua"), 0); }

    std::string effectPath;
    std::string output;
};

TEST_F(MaterialScripts, SetEverythingTheMaterialHolds)
{
    // Slot 1 is filled and slot 0 left empty, so a slot number shifted by one would show. Ambient
    // is left out to check that an unset colour stays zero.
    DefineMaterial("crate", effectPath,
                   "m:SetDiffuse(Vector4(0.5, 0.25, 1, 1)) m:SetSpecularPower(7) "
                   "m:SetTexture(1, LoadMaterialTexture('cursor.dds'))");
    tessel::ShaderEffect* effect = Load("crate");
    ASSERT_NE(effect, nullptr);
    const tessel::Material& material = effect->GetMaterial();
    EXPECT_EQ(material.GetScriptName(), "crate");
    EXPECT_EQ(material.GetEffectPath(), effectPath);
    EXPECT_EQ(material.GetDiffuse(), math::Vector4(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_EQ(material.GetAmbient(), math::Vector4());
    EXPECT_EQ(material.GetSpecularPower(), 7.0f);
    ASSERT_NE(material.GetTexture(1), nullptr);
    // The holder and the device texture inside it are checked separately, since a holder alone
    // does not prove that the file was loaded.
    EXPECT_NE(material.GetTexture(1)->GetTexture(), nullptr);
    EXPECT_EQ(material.GetTexture(0), nullptr);
}

TEST_F(MaterialScripts, ASlotPastTheEighthChangesNothing)
{
    // Slots run from 0 to 7, so 8 is the first one outside. The script must still finish, and the
    // loop below also reads slot 8, which must give null.
    DefineMaterial("wide", effectPath, "m:SetTexture(8, LoadMaterialTexture('cursor.dds'))");
    tessel::ShaderEffect* effect = Load("wide");
    ASSERT_NE(effect, nullptr);
    for (unsigned slot = 0; slot <= 8; ++slot)
        EXPECT_EQ(effect->GetMaterial().GetTexture(slot), nullptr) << slot;
}

TEST_F(MaterialScripts, AMissingTextureIsNamedAndLeavesItsSlotEmptySoTheEffectBindsNothing)
{
    DefineMaterial("bare", effectPath, "m:SetTexture(0, LoadMaterialTexture('no-such-texture.dds'))");
    ::testing::internal::CaptureStderr();
    // The material function runs to its end although the texture is missing, so the effect is
    // still had.
    tessel::ShaderEffect* effect = Load("bare");
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(errors.find("no-such-texture.dds"), std::string::npos) << errors;
    EXPECT_EQ(effect->GetMaterial().GetTexture(0), nullptr);
    // Binding must cope with an empty slot: the effect has a texture parameter, and it has to end
    // up holding nothing.
    effect->BindMaterialTextures();
    gfx::Effect& raw = *effect->GetEffect();
    EXPECT_EQ(raw.GetTexture(raw.GetParameterByName("texture0")), nullptr);
}

TEST_F(MaterialScripts, EveryTextureLoadWritesOneEntryNamingIt)
{
    // Two files that exist and one that does not, because a failed load must be logged as well.
    for (const char* path : {"cursor.dds", "commoncontrols.dds", "no-such-texture.dds"}) {
        ::testing::internal::CaptureStderr();
        // The Lua call itself succeeds even for the missing file.
        ASSERT_EQ(Lua().DoString(std::string("LoadMaterialTexture('") + path + "')"), 0);
        ::testing::internal::GetCapturedStderr();
        const std::string log = ReadFile("materialDebug.html");
        EXPECT_EQ(Count(log, "<table"), 1u) << path << ": the log holds the latest load alone";
        EXPECT_EQ(Count(log, std::string("Texture path: ") + path), 1u) << log;
        // This cell and those below are fixed text, the same for all three loads, the failed one
        // included.
        EXPECT_NE(log.find(">Render</td>"), std::string::npos);
        EXPECT_NE(log.find("class=\"ErrorLevel1\""), std::string::npos);
        EXPECT_NE(log.find(">tessel::Material::LoadTexture</td>"), std::string::npos);
        EXPECT_NE(log.find(">58</td>"), std::string::npos);
        EXPECT_NE(log.find(">core/Renderer/DirectX/Material</td>"), std::string::npos);
    }
}

TEST_F(MaterialScripts, ATextureSetAgainGivesTheOneBeforeBackAndUnloadingGivesBackTheRest)
{
    // The second SetTexture on slot 0 pushes out the cursor, and the other texture then sits in
    // slots 0 and 3.
    DefineMaterial("twice", effectPath,
                   "m:SetTexture(0, LoadMaterialTexture('cursor.dds')) "
                   "local shared = LoadMaterialTexture('commoncontrols.dds') "
                   "m:SetTexture(0, shared) m:SetTexture(3, shared)");
    tessel::ShaderEffect* effect = Load("twice");
    ASSERT_NE(effect, nullptr);
    // Getting the texture adds a reference of the test's own. A count of 1 therefore means the
    // material has let go; had it kept the cursor, the count would be 2.
    auto* cursor = Resources().Get<tessel::TextureFromFile>("cursor.dds", true);
    EXPECT_EQ(Resources().GetReferenceCount(cursor), 1u) << "only this test's reference is left";
    Resources().Release(cursor);
    tessel::TextureFromFile* shared = effect->GetMaterial().GetTexture(3);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(effect->GetMaterial().GetTexture(0), shared);
    // The test has taken no reference of its own this time, so the 1 is the material's.
    EXPECT_EQ(Resources().GetReferenceCount(shared), 1u) << "two slots share the material's one reference";
    // Gives back the reference taken by Load. Afterwards the texture's pointer serves only as a
    // key for the cache and must not be followed.
    Resources().Release(effect);
    EXPECT_FALSE(Resources().IsCached(shared));
}

// A way for a material script to fail. The first field also becomes part of the test's name, so it
// must be unique among the cases.
struct BrokenMaterial {
    const char* what;
    const char* script;      // Lua defining (or not) the function "broken"; "%s" is the effect path
    const char* reported;    // a piece of the message
};

class BrokenMaterials : public MaterialScripts, public ::testing::WithParamInterface<BrokenMaterial> {};

TEST_P(BrokenMaterials, AreNamedAndDrawnWithTheDefaultMaterial)
{
    DefineDefaultMaterial();
    // Written empty first to obtain the path; the script replaces the text below, once the effect
    // path has been put into it.
    const std::string file = WriteEffect("broken-material", "");  // a script file, so errors carry its line
    std::string script = GetParam().script;
    // Only the first "%s" is replaced; cases without one are used as they stand.
    const size_t at = script.find("%s");
    if (at != std::string::npos)
        script.replace(at, 2, effectPath);
    // The temporary stream closes at the end of the statement, so the text is on disk before Lua
    // reads it.
    std::ofstream(file) << script;
    ::testing::internal::CaptureStderr();
    // The result is not checked because the syntax case is meant to fail here, while the others
    // load and fail only when the material is asked for.
    Lua().DoFile(file);
    const std::string loadErrors = ::testing::internal::GetCapturedStderr();
    tessel::ShaderEffect* effect = LoadReporting("broken");
    ASSERT_NE(effect, nullptr) << output;
    EXPECT_TRUE(effect->IsStandIn());
    // The piece must be in the output of the material load; the errors from loading the script are
    // added only to explain a failure.
    EXPECT_NE(output.find(GetParam().reported), std::string::npos) << output << loadErrors;
    EXPECT_NE(output.find("\"broken\" is drawn with \"defaultMaterial\""), std::string::npos) << output;
    EXPECT_NE(effect->GetMaterial().GetEffectPath().find("Default.effect"), std::string::npos);
    // The "raises" case fills slot 0 before it fails on its third line, so a half-built material
    // would show here.
    EXPECT_EQ(effect->GetMaterial().GetTexture(0), nullptr) << "nothing of the broken script is kept";
    EXPECT_TRUE(effect->SelectTechnique());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenMaterials,
    ::testing::Values(
        BrokenMaterial{"missing", "x = 1\n", "no material function \"broken\""},
        BrokenMaterial{"syntax", "function broken(m)\n  m:SetEffectPath('%s'\nend\n",
                       "no material function \"broken\""},
        BrokenMaterial{"raises",
                       "function broken(m)\n  m:SetTexture(0, LoadMaterialTexture('cursor.dds'))\n"
                       "  m:SetDiffuse(nothing.colour)\nend\n",
                       "broken-material.effect:3:"},
        BrokenMaterial{"no effect", "function broken(m)\n  m:SetDiffuse(Vector4(1, 0, 0, 1))\nend\n",
                       "names no effect file"},
        BrokenMaterial{"not a function", "broken = 'a string'\n", "no material function \"broken\""}),
    [](const ::testing::TestParamInfo<BrokenMaterial>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "not a
        // function" becomes "not_a_function".
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST_F(MaterialScripts, WithoutTheDefaultMaterialABrokenOneGivesNoEffect)
{
    // Each test has a fresh Lua state, so nothing has defined the default material. The fallback
    // fails in turn, and the message names it.
    tessel::ShaderEffect* effect = LoadReporting("nothingAtAll");
    EXPECT_EQ(effect, nullptr);
    EXPECT_NE(output.find("no material function \"defaultMaterial\""), std::string::npos) << output;
}

TEST_F(MaterialScripts, AnEffectFileThatCannotBeReadGivesNoEffectAndIsNamed)
{
    DefineDefaultMaterial();
    DefineMaterial("lost", "../../Shaders/Scripts/Effects/NoSuchFile.effect");
    tessel::ShaderEffect* effect = LoadReporting("lost");
    EXPECT_EQ(effect, nullptr);
    EXPECT_NE(output.find("NoSuchFile.effect"), std::string::npos) << output;
}

TEST_F(MaterialScripts, ABrokenPostProcessIsLeftOutOfTheFrameRatherThanDrawnWithTheDefault)
{
    DefineDefaultMaterial();
    // Defining the function succeeds; the error is raised only when the renderer asks for the
    // material.
    ASSERT_EQ(Lua().DoString("function postProcess(m) error('broken on purpose') end"), 0);
    tessel::Scene scene;
    ::testing::internal::CaptureStdout();
    renderer->RenderFrame(&scene);
    ::testing::internal::GetCapturedStdout();
    // No copy of the back buffer in the log means the post-process step did not run at all.
    EXPECT_EQ(Log().Count(gfx::DrawLogKind::CopyBackBuffer), 0u);
}

}  // namespace
