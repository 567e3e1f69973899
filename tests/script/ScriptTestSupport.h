#pragma once
// Fixtures shared by the script tests: a fresh Lua state per test, and a scratch directory.
#include "core/LuaEnv.h"
#include "core/Singleton.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace script_test {

// Opens the singleton's state before each test and closes it after, so no test sees another's globals.
class FreshLuaState : public testing::Test {
protected:
    void SetUp() override
    {
        lua().Close();
        lua().Init();
    }
    void TearDown() override { lua().Close(); }

    static tessel::LuaEnv& lua() { return tessel::Singleton<tessel::LuaEnv>::Instance(); }
    static lua_State* state() { return lua().GetState(); }
};

// A directory under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "gm-script-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "mkdtemp failed";
        root_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Writes `contents` to root/relative, making the folders on the way.
    void Write(const std::string& relative, const std::string& contents) const
    {
        std::filesystem::path file = std::filesystem::path(root_) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
    }
    void MakeDirectory(const std::string& relative) const
    {
        std::filesystem::create_directories(std::filesystem::path(root_) / relative);
    }
    std::string Path(const std::string& relative = "") const
    {
        return relative.empty() ? root_ : root_ + "/" + relative;
    }

private:
    std::string root_;
};

}  // namespace script_test
