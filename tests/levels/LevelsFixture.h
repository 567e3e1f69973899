#pragma once
// A null-device renderer in a run tree of the test process's own (its Media, Shaders and shared Scripts linked to
// the staged ones), the engine's classes bound, the enumerations and the material scripts loaded: what the
// render-node factory and the level environment need to make nodes and levels as the client does. Files a test
// writes go into a scratch folder of its own.
#include "materials/MaterialsFixture.h"

#include "core/LuaEnv.h"
#include "core/Renderer/RenderNodeFactory.h"
#include "core/ScriptLoader.h"
#include "core/Singleton.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace levelstest {

namespace fs = std::filesystem;

class LevelsTest : public materialstest::MaterialsTest {
protected:
    void SetUp() override
    {
        MaterialsTest::SetUp();
        const fs::path scripts = PrivateTree() / "Bin" / "Scripts";
        if (!fs::exists(fs::symlink_status(scripts)))
            fs::create_directory_symlink(fs::path(GM_RUN_DIR) / "Bin" / "Scripts", scripts);
        ASSERT_EQ(Lua().DoFile("../Scripts/Enumerations.lua"), 0);
        tessel::ScriptLoader loader;
        ::testing::internal::CaptureStderr();
        const bool materials = loader.LoadConfig("../../Shaders/configMaterialScripts.lua");
        const std::string errors = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(materials) << errors;
        scratch = PrivateTree() / ("scratch-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }

    void TearDown() override
    {
        fs::remove_all(scratch);
        MaterialsTest::TearDown();
    }

    static tessel::RenderNodeFactory& Factory() { return tessel::Singleton<tessel::RenderNodeFactory>::Instance(); }

    // Writes a file into the scratch folder; returns its path.
    std::string WriteScratch(const std::string& name, const std::string& text) const
    {
        const fs::path path = scratch / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::string ScratchFolder() const { return scratch.string() + "/"; }

    fs::path scratch;
};

// What a call printed on standard output.
template <class Call>
std::string StdoutOf(Call call)
{
    ::testing::internal::CaptureStdout();
    call();
    return ::testing::internal::GetCapturedStdout();
}

}  // namespace levelstest
