#pragma once
// A null-device renderer in a level run tree of the test process's own (LevelRunTree.h), with the engine's classes
// bound and the enumerations and material scripts loaded: what the render-node factory and the level environment
// need to make nodes and levels as the programs do. A test may add levels (AddLevel) and scratch files.
#include "LevelRunTree.h"
#include "renderer/RendererFixture.h"

#include "core/LuaEnv.h"
#include "core/Renderer/RenderNodeFactory.h"
#include "core/Singleton.h"
#include "support/ContentMaterials.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace levelstest {

namespace fs = std::filesystem;

class LevelsTest : public renderertest::RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        ASSERT_EQ(chdir(PrivateClientFolder().c_str()), 0);
        Lua().Close();  // a fresh state for each test, with the engine's classes bound once
        ::testing::internal::CaptureStderr();
        const bool materials = testsupport::LoadContentMaterials();
        const std::string errors = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(materials) << errors;
        ASSERT_EQ(Lua().DoFile("../Scripts/Enumerations.lua"), 0);
        scratch = PrivateTree() / "scratch";
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        WriteLevelList({});
    }

    void TearDown() override
    {
        RendererTest::TearDown();
        for (const std::string& level : added)
            fs::remove(LevelsFolder() / level);
        added.clear();
        fs::remove_all(scratch);
        Lua().Close();
    }

    static tessel::LuaEnv& Lua() { return tessel::Singleton<tessel::LuaEnv>::Instance(); }
    static tessel::RenderNodeFactory& Factory() { return tessel::Singleton<tessel::RenderNodeFactory>::Instance(); }

    static const LevelRunTree& Tree()
    {
        static const LevelRunTree tree("levels-test");
        return tree;
    }
    static fs::path PrivateTree() { return Tree().Root(); }
    static fs::path LevelsFolder() { return Tree().LevelsFolder(); }
    static std::string PrivateClientFolder() { return Tree().ClientFolder(); }
    static void WriteLevelList(const std::vector<std::string>& more) { Tree().WriteLevelList(more); }

    // Writes a level file into the levels folder; it is removed when the test ends.
    void AddLevel(const std::string& name, const std::string& text)
    {
        std::ofstream(LevelsFolder() / name, std::ios::binary) << text;
        added.push_back(name);
    }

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
    std::vector<std::string> added;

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
