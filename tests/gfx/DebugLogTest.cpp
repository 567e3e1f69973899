/*
 * Checks the HTML page DebugLog writes, character for character, along with the texts it makes for
 * categories, levels and times. An entry reaches the file by a fixed path: Open, AddEntry, Write,
 * then Destroy on the single shared instance. Because that instance and its time source outlive a
 * test, the fixture sets a fixed time and a fresh folder before each test and undoes both
 * afterwards. The later tests call the static text functions directly and need no file.
 */
#include "core/DebugLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using tessel::DebugLog;

// std::tm counts years from 1900 and months from 0, so 2006 and 3 are stored as 106 and 2. The
// weekday is not worked out from the date: the caller has to give the right one, with 0 for
// Sunday.
std::tm At(int year, int month, int day, int weekday, int hour, int minute)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_wday = weekday;
    t.tm_hour = hour;
    t.tm_min = minute;
    return t;
}

// Tuesday, 7 March 2006, 15:05. It is a plain function because its address is passed to DebugLog
// as the time source.
std::tm FixedTime()
{
    return At(2006, 3, 7, 2, 15, 5);
}

std::string ReadAll(const std::string& path)
{
    // Binary mode keeps line ends as they are in the file, since the result is compared exactly. A
    // file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique ending over the six X characters, so the name must be a
        // writable array and not a pointer to a literal.
        char name[] = "/tmp/gm-debuglog-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        file = folder + "/materialDebug.html";
        DebugLog::SetLocalTimeSource(&FixedTime);
    }
    void TearDown() override
    {
        // Comes before the folder is deleted, so that no instance is left over for the next test.
        // After LogTexture the instance is already gone, and Destroy is then called a second time.
        DebugLog::Destroy();
        DebugLog::SetLocalTimeSource(nullptr);
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    // What the material texture loader does for each texture.
    void LogTexture(const std::string& path)
    {
        DebugLog::Instance()->Open(file.c_str());
        // 58 is the line number, 2 the category shown as Render, and 0 the level that gives the
        // rows the class ErrorLevel1.
        DebugLog::Instance()->AddEntry("core\\Renderer\\DirectX\\Material", "tessel::Material::LoadTexture", 58, 2,
                                       0, "Texture path: " + path);
        DebugLog::Instance()->Write();
        DebugLog::Destroy();
    }

    std::string folder;
    std::string file;
};

const char* const kHead =
    "<html>\n<head>\n<link href=\"./debugstyle.css\" rel=\"stylesheet\" type=\"text/css\">\n</head>\n<body>\n";
const char* const kFoot = "</body>\n</html>\n";

// One table row as the log writes it. The class is fixed to ErrorLevel1, so this fits only entries
// of level 0.
std::string Row(const std::string& label, const std::string& value)
{
    return "<tr><td width=\"25%\" align=\"left\" class=\"ErrorLevel1\">" + label +
           "</td><td valign=\"top\" class=\"ErrorLevel1\">" + value + "</td></tr>\n";
}

TEST_F(DebugLogTest, OneEntryIsOneTableOfSixRows)
{
    LogTexture("../../media/a.dds");
    std::string expected = std::string(kHead) + "<table border=\"0\" cellpadding=\"0\" cellspacing=\"3\">\n" +
                           Row("Category", "Render") + Row("File Name", "core\\Renderer\\DirectX\\Material") +
                           Row("Function Name", "tessel::Material::LoadTexture") + Row("Line Number", "58") +
                           Row("Description", "Texture path: ../../media/a.dds") +
                           Row("Timestamp", "Tuesday - March 7, 2006 @ 3:05p.m.") + "</table>\n" + kFoot;
    EXPECT_EQ(ReadAll(file), expected);
}

TEST_F(DebugLogTest, TwoTexturesLeaveOnlyTheSecond)
{
    // Each call opens the file with a new instance, and opening starts it afresh instead of adding
    // to it. First and last "<table" being at the same place means there is exactly one table.
    LogTexture("first.dds");
    LogTexture("second.dds");
    std::string text = ReadAll(file);
    EXPECT_EQ(text.find("first.dds"), std::string::npos);
    EXPECT_NE(text.find("second.dds"), std::string::npos);
    EXPECT_EQ(text.find("<table"), text.rfind("<table"));
}

TEST_F(DebugLogTest, NoEntriesWriteOnlyHeadAndFoot)
{
    DebugLog::Instance()->Open(file.c_str());
    DebugLog::Instance()->Write();
    EXPECT_EQ(ReadAll(file), std::string(kHead) + kFoot);
}

TEST_F(DebugLogTest, AFileThatCannotBeMadeIsSkipped)
{
    // The folders in this path do not exist, so the file cannot be created. AddEntry and Write
    // must still pass without harm, and the final fopen shows that nothing was made.
    std::string unwritable = folder + "/no/such/folder/log.html";
    DebugLog::Instance()->Open(unwritable.c_str());
    DebugLog::Instance()->AddEntry("f", "g", 1, 0, 0, "x");
    DebugLog::Instance()->Write();
    EXPECT_EQ(std::fopen(unwritable.c_str(), "r"), nullptr);
}

TEST(DebugLogNamesTest, CategoriesAndLevels)
{
    // Categories are single values, not masks: 6, which is 2 and 4 together, gets the fallback
    // text, and so does 1.
    const std::pair<int, const char*> categories[] = {{0, "None"},       {2, "Render"},  {4, "Interface"},
                                                      {8, "AI"},         {16, "Audio"},  {32, "Utilities"},
                                                      {64, "Input"},     {6, "Error Message Not Found!"},
                                                      {1, "Error Message Not Found!"}};
    for (const auto& c : categories)
        EXPECT_EQ(DebugLog::CategoryName(c.first), c.second) << c.first;
    // The text counts from 1 while the level counts from 0, so level 2 reads ErrorLevel3. Values
    // on either side of the range, 3 and -1, share one fallback.
    EXPECT_EQ(DebugLog::LevelName(0), "ErrorLevel1");
    EXPECT_EQ(DebugLog::LevelName(2), "ErrorLevel3");
    EXPECT_EQ(DebugLog::LevelName(3), "Error None");
    EXPECT_EQ(DebugLog::LevelName(-1), "Error None");
}

struct TimeCase {
    std::tm time;
    const char* text;
};

TEST(DebugLogTimestampTest, TwelveHourClockAndTheLogsOwnMonthNames)
{
    // Hour 0 is shown as 12 a.m. and hour 12 as 12 p.m.; from 13 on, 12 is taken off. Minutes get
    // a leading zero but hours and days do not, as in 9:09. "Apri" and "Novemvbr" are the log's
    // own spellings and have to match letter for letter.
    const TimeCase cases[] = {
        {At(2006, 3, 7, 2, 0, 7), "Tuesday - March 7, 2006 @ 12:07a.m."},
        {At(2006, 3, 7, 2, 12, 30), "Tuesday - March 7, 2006 @ 12:30p.m."},
        {At(2006, 3, 7, 2, 13, 5), "Tuesday - March 7, 2006 @ 1:05p.m."},
        {At(2006, 3, 7, 2, 23, 59), "Tuesday - March 7, 2006 @ 11:59p.m."},
        {At(2006, 3, 7, 2, 11, 0), "Tuesday - March 7, 2006 @ 11:00a.m."},
        {At(2010, 4, 4, 0, 9, 9), "Sunday - Apri 4, 2010 @ 9:09a.m."},
        {At(2010, 11, 20, 6, 18, 45), "Saturday - Novemvbr 20, 2010 @ 6:45p.m."},
    };
    for (const TimeCase& c : cases)
        EXPECT_EQ(DebugLog::FormatTimestamp(c.time), c.text);
}

}  // namespace
