#pragma once
// A null-device renderer in a run tree of the test process's own, with the engine's classes bound and the
// enumerations and material scripts loaded: what the render-node factory and the level environment need to make
// nodes and levels as the programs do. The tree's shared scripts and shaders are links to the staged ones; its
// media folder links every staged entry but the levels, whose folder holds links to the staged levels and a level
// list of the test's own, so a test may add levels (LevelsTest::AddLevel) without touching what others read.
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

// The game's own levels, as the content's level list names them.
inline const std::vector<std::string>& ContentLevels()
{
    static const std::vector<std::string> levels = {"AshenCrossing.lua", "RustmireDelta.lua"};
    return levels;
}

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

    static fs::path PrivateTree() { return fs::path(GM_BINARY_DIR) / "levels-test" / std::to_string(getpid()); }
    static fs::path LevelsFolder() { return PrivateTree() / "Media" / "Levels"; }

    // This process's run tree, made on first use; Bin/Client to work in.
    static std::string PrivateClientFolder()
    {
        const fs::path tree = PrivateTree(), run = GM_RUN_DIR;
        fs::create_directories(tree / "Bin" / "Client");
        LinkOnce(run / "Bin" / "Scripts", tree / "Bin" / "Scripts");
        LinkOnce(run / "Shaders", tree / "Shaders");
        fs::create_directories(LevelsFolder());
        for (const auto& entry : fs::directory_iterator(run / "Media"))
            if (entry.path().filename() != "Levels")
                LinkOnce(entry.path(), tree / "Media" / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(run / "Media" / "Levels"))
            if (entry.path().filename() != "LevelList.lua")
                LinkOnce(entry.path(), LevelsFolder() / entry.path().filename());
        return (tree / "Bin" / "Client").string();
    }

    // The level list: the game's levels and the named ones.
    static void WriteLevelList(const std::vector<std::string>& more)
    {
        std::ofstream list(LevelsFolder() / "LevelList.lua");
        list << "levelList = {\n";
        for (const std::string& level : ContentLevels())
            list << "    \"" << level << "\",\n";
        for (const std::string& level : more)
            list << "    \"" << level << "\",\n";
        list << "}\n";
    }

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

private:
    static void LinkOnce(const fs::path& target, const fs::path& link)
    {
        if (!fs::exists(fs::symlink_status(link)))
            fs::create_symlink(target, link);
    }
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
