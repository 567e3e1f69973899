// Every material script of the content loads through the start-up configuration, names an effect that loads with
// every semantic known, and offers a technique for both kinds of device.
#include "MaterialsFixture.h"

#include "core/Renderer/DirectX/ShaderSemanticManager.h"
#include "core/ScriptLoader.h"

#include <filesystem>
#include <set>

namespace {

using materialstest::MaterialsTest;

// The content's rule: each script in the material folder is named after the material function it defines.
std::vector<std::string> ContentMaterialNames()
{
    // Read from the source folder instead of the test's run tree. The search does not enter
    // subfolders, and a script whose name starts with an underscore is not taken for a material.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(GM_SOURCE_DIR) + "/content/Shaders/Scripts"))
        if (entry.path().extension() == ".lua" && entry.path().stem().string().front() != '_')
            names.push_back(entry.path().stem().string());
    // The order of a directory listing is unspecified; sorting makes the loads happen in the same
    // order on each run.
    std::sort(names.begin(), names.end());
    return names;
}

class ContentMaterials : public MaterialsTest {
protected:
    void SetUp() override
    {
        // Must come first: it changes into the run tree, on which the relative paths below depend,
        // and opens a fresh Lua state, which is why the scripts are loaded again for each test.
        MaterialsTest::SetUp();
        tessel::ScriptLoader loader;
        ::testing::internal::CaptureStderr();
        const bool loaded = loader.LoadConfig("../../Shaders/configMaterialScripts.lua");
        const std::string errors = ::testing::internal::GetCapturedStderr();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its material functions.
        ASSERT_TRUE(loaded) << errors;
        EXPECT_EQ(loader.GetCriticalScripts(), std::vector<std::string>{"../../Shaders/Scripts/defaultMaterial.lua"});
    }
};

TEST_F(ContentMaterials, EachLoadsItsOwnEffectWithAHighAndALowTechnique)
{
    const std::vector<std::string> names = ContentMaterialNames();
    // Guards against a folder that is empty or has lost a script, where the loop below would pass
    // with little or nothing to check.
    for (const char* required : {"defaultMaterial", "skyMaterial", "postProcess", "renderGlowSource",
                                 "terrainMaterial", "skinnedMaterial"})
        EXPECT_NE(std::find(names.begin(), names.end(), required), names.end()) << required;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ::testing::internal::CaptureStdout();
        // Loading by file name works only while the script defines a function of the same name.
        tessel::ShaderEffect* effect = Load(name);
        const std::string output = ::testing::internal::GetCapturedStdout();
        ASSERT_NE(effect, nullptr) << output;
        // A broken material also gives an effect, one that stands in with the default material, so
        // the null check alone would miss it.
        EXPECT_FALSE(effect->IsStandIn()) << output;
        EXPECT_EQ(output.find("left unset"), std::string::npos) << output;
        const tessel::ShaderParameters& parameters = effect->GetParameters();
        // A set, because several techniques may share a level; levels other than 5 and 0 are
        // allowed.
        std::set<int> levels;
        for (uint32_t i = 0; i < parameters.GetTechniqueCount(); ++i)
            levels.insert(parameters.GetTechniques()[i].levelOfDetail);
        EXPECT_TRUE(levels.count(5)) << "a technique for shader model 2 devices";
        EXPECT_TRUE(levels.count(0)) << "a technique for every device";
    }
}

TEST_F(ContentMaterials, TheSkinnedMaterialTakesABonePaletteAndTheSkyAndGroundTheAtmosphere)
{
    auto& table = tessel::Singleton<tessel::ShaderSemanticManager>::Instance();
    tessel::ShaderEffect* skinned = Load("skinnedMaterial");
    ASSERT_NE(skinned, nullptr);
    // Semantics are compared through a look-up by name, so this test does not depend on their
    // positions in the table.
    EXPECT_EQ(skinned->GetParameters().GetPaletteRecord().semantic, table.Find("transformarray"));
    EXPECT_EQ(skinned->GetParameters().GetPaletteRecord().slot, 22u);
    for (const char* name : {"skyMaterial", "terrainMaterial"}) {
        tessel::ShaderEffect* effect = Load(name);
        ASSERT_NE(effect, nullptr) << name;
        // Starts again for each material, so the sky's result cannot cover for the ground. Only
        // the records of the frame are searched.
        bool readsTheSun = false;
        const tessel::ShaderParameters& parameters = effect->GetParameters();
        for (uint32_t i = 0; i < parameters.GetFrameCount(); ++i)
            readsTheSun = readsTheSun || parameters.GetFrameRecords()[i].semantic == table.Find("sundirection");
        EXPECT_TRUE(readsTheSun) << name;
    }
}

}  // namespace
