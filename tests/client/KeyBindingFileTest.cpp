// The key-binding file read as data: what a good file gives, and that a damaged or hostile one is refused (the
// caller then uses the defaults) without running anything of the game's; what Format writes reads back; and
// where Save writes when the folder beside the program does not take the file.
#include "gravelmarch/Client/KeyBindingFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Feeds texts to Parse and takes real files through Save, ReadPath and Load. The refusal tests
// start from this set, whose code 9 occurs in none of their texts, so an overwritten code shows.
// Parse reports success by its result and otherwise puts a reason in its last argument. The
// SavedFile tests depend on two process-wide settings, the working directory and XDG_CONFIG_HOME,
// which SetUp changes before a file is touched.
const KeyBindingFile::Set kUntouched{KeyBinding{9, 4}, KeyBinding{9, 4}, KeyBinding{9, 4}, KeyBinding{9, 4},
                                     KeyBinding{9, 4}};

// The text is a std::string rather than a char pointer because one case holds zero bytes.
struct BadFile {
    const char* what;
    std::string text;
};

void PrintTo(const BadFile& file, std::ostream* out) { *out << file.what; }

class RefusedFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(RefusedFile, IsRefusedWithAReasonAndLeavesTheBindingsAsTheyWere)
{
    // The process id in the name keeps test runs going on at the same time from seeing each
    // other's marker.
    const fs::path marker = fs::temp_directory_path() / ("gm-keybinds-marker-" + std::to_string(getpid()));
    // A marker left by an earlier run would make the last check fail for no reason.
    fs::remove(marker);
    std::string text = GetParam().text;
    // The cases are written without knowing the marker's path, so the placeholder is filled in
    // here, wherever it occurs.
    for (std::size_t at; (at = text.find("MARKER")) != std::string::npos;)
        text.replace(at, 6, marker.string());
    KeyBindingFile::Set bindings = kUntouched;
    std::string why;
    EXPECT_FALSE(KeyBindingFile::Parse(text, "KeyBinds.lua", bindings, why));
    EXPECT_FALSE(why.empty());
    // Guards against a half-applied file: in the mouse button case the first four codes are good
    // and the fifth is refused, yet the first four must not have been stored.
    for (const KeyBinding& binding : bindings)
        EXPECT_EQ(binding.code, 9);
    EXPECT_FALSE(fs::exists(marker)) << "the file ran something of the game's";
}

// Four keys (4) and a mouse button (5). The cases that append it have good kinds, so their refusal
// must come from the rest of the text.
const std::string kKinds = "inputType = { 4, 4, 4, 4, 5 }\n";

// Numbers are refused rather than adjusted: 17.5 is not cut to 17, nor -17 turned into 17. The io,
// os and require cases go on with good tables, so it is the call itself that must make them fail.
// For the endless loop Parse has to stop by itself, as the test sets no time limit. The last case
// gives its length of 12 explicitly, because a string built from the bare literal would end at the
// first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFile,
    ::testing::Values(BadFile{"a key code past the names", "keyBinds = { 999, 31, 30, 32, 3 }\n" + kKinds},
                      BadFile{"a mouse button past the middle one", "keyBinds = { 17, 31, 30, 32, 4 }\n" + kKinds},
                      BadFile{"code 0", "keyBinds = { 0, 31, 30, 32, 3 }\n" + kKinds},
                      BadFile{"a negative code", "keyBinds = { -17, 31, 30, 32, 3 }\n" + kKinds},
                      BadFile{"a kind that is neither key nor mouse", "keyBinds = { 17, 31, 30, 32, 3 }\ninputType = { 7, 4, 4, 4, 5 }\n"},
                      BadFile{"a string entry", "keyBinds = { 'W', 31, 30, 32, 3 }\n" + kKinds},
                      BadFile{"a fraction", "keyBinds = { 17.5, 31, 30, 32, 3 }\n" + kKinds},
                      BadFile{"an entry missing", "keyBinds = { 17, 31, 30, 32 }\n" + kKinds},
                      BadFile{"no kinds table", "keyBinds = { 17, 31, 30, 32, 3 }\n"},
                      BadFile{"a table that is a number", "keyBinds = 17\n" + kKinds},
                      BadFile{"a syntax error", "keyBinds = { 17, 31,, 30 }\n" + kKinds},
                      BadFile{"cut off half way", "keyBinds = { 17, 31, 30"},
                      BadFile{"an empty file", ""},
                      BadFile{"writing a file through io", "io.open('MARKER', 'w'):write('x')\nkeyBinds = { 17, 31, 30, 32, 3 }\n" + kKinds},
                      BadFile{"running a command", "os.execute('touch MARKER')\nkeyBinds = { 17, 31, 30, 32, 3 }\n" + kKinds},
                      BadFile{"loading a library", "require('io')\nkeyBinds = { 17, 31, 30, 32, 3 }\n" + kKinds},
                      BadFile{"a loop that never ends", "while true do end\n"},
                      BadFile{"eating memory", "t = {} for i = 1, 1e9 do t[i] = i end\n"},
                      BadFile{"a precompiled chunk", std::string("\x1bLua\x52\x00\x01\x04\x08\x04\x08\x00", 12)}));

// The leading Lua comment checks that a file may hold more than the two tables.
TEST(KeyBindingFile, AGoodFileGivesItsFiveBindings)
{
    KeyBindingFile::Set bindings;
    std::string why;
    ASSERT_TRUE(KeyBindingFile::Parse("-- saved\nkeyBinds = { 16, 31, 30, 32, 2 }\ninputType = { 4, 4, 4, 4, 5 }\n",
                                      "KeyBinds.lua", bindings, why))
        << why;
    EXPECT_EQ(bindings[0].code, 16);
    EXPECT_EQ(bindings[0].kind, 4);
    EXPECT_EQ(bindings[4].code, 2);
    EXPECT_EQ(bindings[4].kind, 5);
}

// Uses values near the edges: code 1 is the lowest, as 0 is refused, and mouse button 3 the
// highest, as 4 is refused. Code 1 appears both as a key and as a mouse button, so a kind that was
// lost or swapped would be noticed.
TEST(KeyBindingFile, WhatFormatWritesReadsBack)
{
    const KeyBindingFile::Set written{KeyBinding{1, 4}, KeyBinding{237, 4}, KeyBinding{1, 5}, KeyBinding{0x43, 4},
                                      KeyBinding{3, 5}};
    KeyBindingFile::Set read;
    std::string why;
    ASSERT_TRUE(KeyBindingFile::Parse(KeyBindingFile::Format(written), "written", read, why)) << why;
    for (int i = 0; i < KeyBindingFile::kCount; ++i) {
        EXPECT_EQ(read[i].code, written[i].code) << i;
        EXPECT_EQ(read[i].kind, written[i].kind) << i;
    }
}

// In a folder of the test's own, with a configuration folder of its own.
class SavedFile : public ::testing::Test {
protected:
    // The old working directory must be read before it is changed, or TearDown could not go back.
    // Standing in "program" matters because the file is saved under the bare name KeyBinds.lua.
    // The config folder is named but not created, which lets the tests see whether the code makes
    // it.
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("gm-keybinds-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "program");
        previous = fs::current_path();
        fs::current_path(root / "program");
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    }
    void TearDown() override
    {
        // Leave the folder before deleting it, so that the process is not left in a directory that
        // no longer exists.
        fs::current_path(previous);
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(root);
    }
    // Varies the first code alone, so that code tells which save a later Load has read: 16 or 18
    // in these tests.
    static KeyBindingFile::Set Bindings(int first)
    {
        return {KeyBinding{first, 4}, KeyBinding{31, 4}, KeyBinding{30, 4}, KeyBinding{32, 4}, KeyBinding{3, 5}};
    }

    fs::path root, previous;
};

// Save reports the relative name it used, and ReadPath must name the same file, or the next Load
// would miss what was saved.
TEST_F(SavedFile, IsWrittenBesideTheProgramWhenThatFolderTakesIt)
{
    std::string writtenTo, why;
    ASSERT_TRUE(KeyBindingFile::Save(Bindings(16), writtenTo, why)) << why;
    EXPECT_EQ(writtenTo, "KeyBinds.lua");
    EXPECT_EQ(KeyBindingFile::ReadPath(), "KeyBinds.lua");
    KeyBindingFile::Set read;
    ASSERT_TRUE(KeyBindingFile::Load(read, why)) << why;
    EXPECT_EQ(read[0].code, 16);
    for (const fs::directory_entry& entry : fs::directory_iterator(root / "program"))
        EXPECT_EQ(entry.path().filename(), "KeyBinds.lua") << "no temporary file is left behind";
}

// The folder in the way is not empty, so it cannot be replaced by a rename or removed like a plain
// file. Save must still succeed, creating the configuration folder as it goes. The second save,
// with 18 instead of 16, shows that the copy there is overwritten and that Load follows ReadPath
// to it.
TEST_F(SavedFile, GoesToTheConfigurationFolderWhenTheProgramsFolderRefusesIt)
{
    // A folder where the file should be: nothing can be renamed over it.
    fs::create_directories(root / "program" / "KeyBinds.lua" / "in-the-way");
    std::string writtenTo, why;
    ASSERT_TRUE(KeyBindingFile::Save(Bindings(16), writtenTo, why)) << why;
    EXPECT_EQ(writtenTo, (root / "config" / "gravelmarch" / "KeyBinds.lua").string());
    EXPECT_EQ(KeyBindingFile::ReadPath(), writtenTo) << "the player's copy is read from now on";
    ASSERT_TRUE(KeyBindingFile::Save(Bindings(18), writtenTo, why)) << why;
    EXPECT_EQ(writtenTo, KeyBindingFile::ReadPath()) << "and kept up to date";
    KeyBindingFile::Set read;
    ASSERT_TRUE(KeyBindingFile::Load(read, why)) << why;
    EXPECT_EQ(read[0].code, 18);
}

TEST_F(SavedFile, AMissingFileIsSaidAndReadingMakesNoConfigurationFolder)
{
    KeyBindingFile::Set read;
    std::string why;
    EXPECT_FALSE(KeyBindingFile::Load(read, why));
    // The reason has to name the file, so that a message made from it tells the player what was
    // not found.
    EXPECT_NE(why.find("KeyBinds.lua"), std::string::npos) << why;
    EXPECT_FALSE(fs::exists(root / "config")) << "only a write that needs it makes the folder";
    std::string writtenTo;
    // The same check again after a write: a save that succeeds beside the program must not create
    // the configuration folder either.
    ASSERT_TRUE(KeyBindingFile::Save(KeyBindingFile::Set{KeyBinding{16, 4}, KeyBinding{31, 4}, KeyBinding{30, 4},
                                                         KeyBinding{32, 4}, KeyBinding{3, 5}},
                                     writtenTo, why));
    EXPECT_FALSE(fs::exists(root / "config")) << "the file went beside the program";
}

}  // namespace
