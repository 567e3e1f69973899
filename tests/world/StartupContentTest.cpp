// The game bootstrap fails, naming what is missing, when the scripts lack an enumeration family, a state table, a
// function or a number the world needs, or give a number that breaks its rule; with the shipped scripts it succeeds, and a missing sound file is named without failing it. Each case boots a fresh copy of the program on a copy of the
// content tree with one piece taken out.
#include "core/LuaEnv.h"
#include "core/Renderer/Scene.h"
#include "core/ScriptLoader.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/InitGameWorld.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Copies the content tree, lets `edit` change one of its scripts, boots the world in it and exits with 0 when the
// bootstrap succeeded, 1 when it failed.
void BootOnEditedContent(const char* script, const std::string& drop, const std::string& append)
{
    const fs::path root = fs::temp_directory_path() / ("gm-startup-content-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::copy(GM_SOURCE_DIR "/content", root, fs::copy_options::recursive);
    const fs::path edited = root / "Bin" / "Scripts" / script;
    std::ifstream in(edited);
    std::ostringstream kept;
    for (std::string line; std::getline(in, line);) {
        if (drop.empty() || line.rfind(drop, 0) != 0)
            kept << line << '\n';
    }
    in.close();
    std::ofstream(edited) << kept.str() << append << '\n';
    if (chdir((root / "Bin" / "Server").c_str()) != 0)
        std::_Exit(3);
    // Kept for the process, as the programs keep theirs (never freed, so no exit-time destructor meets them gone).
    static tessel::Scene* const scene = new tessel::Scene();
    static tessel::ScriptLoader* const loader = new tessel::ScriptLoader();
    const bool booted = InitGameWorld(scene, *loader, nullptr);
    fs::remove_all(root);
    tessel::Singleton<ObjectManager>::Instance().ClearAllObjects();
    tessel::Singleton<tessel::LuaEnv>::Instance().Close();  // nothing left holds a script reference
    std::exit(booted ? 0 : 1);
}

struct StartupCase {
    const char* name;
    const char* script;
    const char* drop;    // lines starting with this are taken out
    const char* append;  // and this is added at the end
    int exitCode;
    const char* said;
};

// The source tree holds no generated media: every sound the scripts name is missing there. A missing sound is
// named, and the start-up goes on (the game plays without it, as it does without a sound device).
const StartupCase kStartupCases[] = {
    {"the shipped content", "Enumerations.lua", "", "", 0, ""},
    {"no sound files", "Enumerations.lua", "", "", 0, "Audio: cannot load \"../../Media/Sounds/"},
    {"no object types", "Enumerations.lua", "ZOMBIE_", "", 1, "object types: ZOMBIE_BRAWLER is missing"},
    {"no attack table", "UnitStates.lua", "", "StateCombatUnitAttack = nil", 1,
     "state table StateCombatUnitAttack is missing"},
    {"no gunner initialiser", "Units.lua", "", "InitRobotGunner = nil", 1, "function InitRobotGunner is missing"},
    {"a gravity that lifts", "Projectiles.lua", "", "GRAVITY = 5", 1, "number: GRAVITY is 5, but must be below 0"},
};

class StartupContent : public ::testing::TestWithParam<StartupCase> {};

TEST_P(StartupContent, NamesWhatIsMissing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const StartupCase& c = GetParam();
    EXPECT_EXIT(BootOnEditedContent(c.script, c.drop, c.append), ::testing::ExitedWithCode(c.exitCode), c.said);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupContent, ::testing::ValuesIn(kStartupCases),
                         [](const ::testing::TestParamInfo<StartupCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

}  // namespace
