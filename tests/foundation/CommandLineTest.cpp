/*
 * Checks how program arguments become a map of options. A leading dash marks an option, and the
 * next argument becomes its value unless it is empty or starts with a dash; the value is then
 * "noparam". A plain argument that no option takes is stored as "file". One parameterized test
 * compares the whole map for each table row, and a separate test covers lookups by key.
 */
#include "core/CommandLine.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Options = std::map<std::string, std::string>;

struct CommandLineCase {
    const char* name;
    std::vector<std::string> arguments;  // after the program name
    Options expected;
};

class CommandLineParsing : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineParsing, BuildsTheOptionMap) {
    std::vector<std::string> storage{"Program"};
    storage.insert(storage.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    std::vector<char*> argv;
    // The pointers refer to the strings inside storage, so storage must not change from here on.
    // The closing null is not part of the count passed below.
    for (std::string& argument : storage) argv.push_back(argument.data());
    argv.push_back(nullptr);

    tessel::CommandLine line(static_cast<int>(storage.size()), argv.data());
    EXPECT_EQ(line.Options(), GetParam().expected);
}

const CommandLineCase kCases[] = {
    {"OptionValuesAndALoneDash", {"-level", "two", "-fast", "x.cfg", "-"}, {{"level", "two"}, {"fast", "x.cfg"}}},
    {"OptionsWithoutValues", {"-fast", "-level"}, {{"fast", "noparam"}, {"level", "noparam"}}},
    {"PlainArgumentIsAFile", {"maps"}, {{"maps", "file"}}},
    {"EmptyArgumentIsNoValueAndSkipped", {"-a", "", "bb"}, {{"a", "noparam"}, {"bb", "file"}}},
    {"LastOccurrenceWins", {"-a", "x", "-a"}, {{"a", "noparam"}}},
    {"LaterValueReplacesEarlier", {"-a", "x", "-a", "y"}, {{"a", "y"}}},
    {"SingleCharacterSkipped", {"q", "-z"}, {{"z", "noparam"}}},
    {"ValueNeverStartsWithADash", {"-speed", "-5"}, {{"speed", "noparam"}, {"5", "noparam"}}},
    {"NoArguments", {}, {}},
};

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineParsing, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CommandLineCase>& info) { return info.param.name; });

TEST(CommandLine, GetGivesEmptyForAMissingKey) {
    char program[] = "Program";
    char option[] = "-level";
    char value[] = "two";
    char* argv[] = {program, option, value, nullptr};
    tessel::CommandLine line(3, argv);
    EXPECT_EQ(line.Get("level"), "two");
    EXPECT_EQ(line.Get("missing"), "");
    EXPECT_TRUE(line.Has("level"));
}

}  // namespace
