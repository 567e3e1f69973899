/*
 * Checks that file names written with the wrong case or with backslashes reach the entry that
 * exists on disk, and that reading, opening, listing and existence tests all go through the same
 * matching. Each test works in its own temporary tree, filled before it starts. The expected
 * spellings differ by case alone in places, so the tests need a file system that tells case apart.
 */
#include "platform/fs.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ScriptTestSupport.h"

namespace {

class FsTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir.Write("media/Levels/Level1.lua", "level = 1\n");
        dir.Write("media/cursor.dds", "x");
        dir.Write("Shaders/Scripts/glow.lua", "glow = 1\n");
    }
    script_test::TempDir dir;
};

struct ResolveCase {
    const char* asked;
    const char* found;
};

// GoogleTest prints the parameter with this, so a failure shows the path that was asked for.
std::ostream& operator<<(std::ostream& out, const ResolveCase& c) { return out << c.asked; }

// FsTest already derives from testing::Test, so only the parameter interface is added.
class ResolvePathTest : public FsTest, public testing::WithParamInterface<ResolveCase> {};

TEST_P(ResolvePathTest, FindsTheExistingSpelling)
{
    EXPECT_EQ(platform::ResolvePath(dir.Path(GetParam().asked)), dir.Path(GetParam().found));
}

// Every part of a path is matched separately. For "Media/new-file.txt" the directory becomes
// "media" and the unknown last part stays as written. In the last case the double slash shrinks to
// one, but ".." is kept, not folded away.
INSTANTIATE_TEST_SUITE_P(Cases, ResolvePathTest, testing::Values(
    ResolveCase{"media/cursor.dds", "media/cursor.dds"},
    ResolveCase{"Media/Levels/Level1.lua", "media/Levels/Level1.lua"},
    ResolveCase{"MEDIA/levels/LEVEL1.LUA", "media/Levels/Level1.lua"},
    ResolveCase{"media\\Levels\\Level1.lua", "media/Levels/Level1.lua"},
    ResolveCase{"shaders\\scripts\\GLOW.lua", "Shaders/Scripts/glow.lua"},
    ResolveCase{"Media/new-file.txt", "media/new-file.txt"},      // a file about to be written
    ResolveCase{"Missing/Levels/x.lua", "Missing/Levels/x.lua"},  // nothing to match: as spelt
    ResolveCase{"media//Levels/../cursor.DDS", "media/Levels/../cursor.dds"}));

TEST_F(FsTest, ResolvesRelativePathsAndKeepsEmptyOnes)
{
    EXPECT_EQ(platform::ResolvePath(""), "");
    EXPECT_EQ(platform::NormaliseSeparators("a\\b\\c.lua"), "a/b/c.lua");
    EXPECT_TRUE(platform::FileExists(dir.Path("MEDIA\\cursor.dds")));
    // A directory exists but is not a file, so the answer is false.
    EXPECT_FALSE(platform::FileExists(dir.Path("media")));
    EXPECT_TRUE(platform::DirectoryExists(dir.Path("Media/levels")));
}

TEST_F(FsTest, ListsSortedEntriesAndMarksDirectories)
{
    dir.Write("list/b.lua", "");
    dir.Write("list/B.lua", "");
    dir.Write("list/a.lua", "");
    dir.Write("list/.hidden", "");
    dir.MakeDirectory("list/sub");
    std::vector<platform::DirectoryEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(dir.Path("LIST"), entries));
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.name + (e.isDirectory ? "/" : ""));
    // The order is by byte value: '.' is 46, 'B' is 66 and 'a' is 97, so capitals precede small
    // letters. Hidden entries are listed too.
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "B.lua", "a.lua", "b.lua", "sub/"}));
}

TEST_F(FsTest, UnreadableDirectoryAndFileReportTheirNames)
{
    std::vector<platform::DirectoryEntry> entries;
    std::string error;
    EXPECT_FALSE(platform::ListDirectory(dir.Path("nothing"), entries, &error));
    EXPECT_NE(error.find(dir.Path("nothing")), std::string::npos) << error;
    std::string contents;
    EXPECT_FALSE(platform::ReadFile(dir.Path("nothing.lua"), contents, &error));
    EXPECT_NE(error.find("nothing.lua"), std::string::npos) << error;
}

TEST_F(FsTest, ReadsAndOpensThroughTheResolver)
{
    std::string contents;
    ASSERT_TRUE(platform::ReadFile(dir.Path("MEDIA/LEVELS/level1.lua"), contents));
    EXPECT_EQ(contents, "level = 1\n");
    // The returned FILE belongs to the caller, who has to close it.
    std::FILE* file = platform::OpenFile(dir.Path("Media\\Cursor.dds"), "rb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
}

}  // namespace
