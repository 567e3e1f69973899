/*
 * Turns a layout's text into the lists and settings a level is built from. Parse takes the text
 * line by line, Words splits each line, and ParseLine matches the first word against the commands,
 * checks the arguments and stores the result. The lists keep the file's order, which matters when
 * the shapes are applied. The first bad line ends the parse, with what came before it still
 * stored.
 */
#include "LevelLayout.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace levelgen {

namespace {

struct ObjectWord {
    const char* word;
    char code;
};

// The letters the game server reads from an object map.
constexpr ObjectWord kObjects[] = {{"flyer", 'F'},     {"ranged", 'G'}, {"melee", 'H'}, {"hero", 'I'},
                                   {"channeler", 'J'}, {"node", 'K'},   {"base", 'L'},  {"cell", 'M'}};

bool ReadNumber(const std::string& word, float& value)
{
    char* end = nullptr;
    value = std::strtof(word.c_str(), &end);
    // Rejects an empty word, trailing characters as in "12x", and the infinities and NaNs that
    // strtof can return. The value is overwritten even on failure.
    return end != word.c_str() && *end == '\0' && std::isfinite(value);
}

bool ReadCount(const std::string& word, int& value)
{
    float number = 0.0f;
    // The number goes through float, so "12.0" and "1e3" pass too; the range keeps the cast to int
    // exact.
    if (!ReadNumber(word, number) || number != std::floor(number) || number < 1.0f || number > 10000.0f)
        return false;
    value = static_cast<int>(number);
    return true;
}

bool ReadOwner(const std::string& word, uint8_t& owner)
{
    if (word == "p1" || word == "p2") {
        owner = static_cast<uint8_t>(word[1] - '0');
        return true;
    }
    if (word == "neutral") {
        owner = 255;
        return true;
    }
    return false;
}

// The numbers of words[first ...]; false when one is not a number.
bool ReadNumbers(const std::vector<std::string>& words, size_t first, std::vector<float>& values)
{
    // No count is checked here: with no words left this succeeds and adds nothing, so callers
    // compare the argument count first.
    for (size_t i = first; i < words.size(); ++i) {
        float value = 0.0f;
        if (!ReadNumber(words[i], value))
            return false;
        values.push_back(value);
    }
    return true;
}

std::vector<std::string> Words(const std::string& line)
{
    // Without a '#', find gives npos and substr takes the whole line. A carriage return counts as
    // white space and drops out.
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

}  // namespace

char ObjectCode(const std::string& word)
{
    for (const ObjectWord& object : kObjects)
        if (word == object.word)
            return object.code;
    return 0;
}

bool LevelLayout::Parse(const std::string& text, std::string& error)
{
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const std::vector<std::string> words = Words(line);
        // Blank and comment lines are skipped after being counted, so the reported number is the
        // line's place in the text. ParseLine needs at least one word.
        if (!words.empty() && !ParseLine(words, number, error)) {
            error = "line " + std::to_string(number) + ": " + error;
            return false;
        }
    }
    return true;
}

bool LevelLayout::ParseLine(const std::vector<std::string>& words, int line, std::string& error)
{
    const std::string& command = words[0];
    const size_t arguments = words.size() - 1;
    auto wrong = [&](const char* usage) {
        error = "\"" + command + "\" takes " + usage;
        return false;
    };
    // The count and order of the arguments are what HeightField::Apply indexes, so a change here
    // needs one there.
    static const struct {
        const char* name;
        Shape::Kind kind;
        size_t count;
        const char* usage;
    } kShapes[] = {{"rim", Shape::Rim, 2, "RISE WIDTH"},
                   {"hill", Shape::Hill, 4, "X Z RADIUS RISE"},
                   {"ridge", Shape::Ridge, 6, "X1 Z1 X2 Z2 WIDTH RISE"},
                   {"plateau", Shape::Plateau, 4, "X Z RADIUS HEIGHT"},
                   {"noise", Shape::Noise, 3, "AMPLITUDE WAVELENGTH SEED"}};
    for (const auto& shape : kShapes) {
        if (command != shape.name)
            continue;
        Shape parsed{shape.kind, {}, line};
        if (arguments != shape.count || !ReadNumbers(words, 1, parsed.values))
            return wrong(shape.usage);
        shapes.push_back(parsed);
        return true;
    }
    std::vector<float> values;
    if (command == "maps") {
        int heightSide = 0, objectSide = 0;
        if (arguments != 2 || !ReadCount(words[1], heightSide) || !ReadCount(words[2], objectSide))
            return wrong("HEIGHT_MAP_SIDE OBJECT_MAP_SIDE");
        // Stored after both counts have passed, so a bad line leaves the sides as they were.
        heightMapSide = static_cast<uint32_t>(heightSide);
        objectMapSide = static_cast<uint32_t>(objectSide);
        return true;
    }
    if (command == "ground") {
        if (arguments != 1 || !ReadNumbers(words, 1, values))
            return wrong("HEIGHT");
        ground = values[0];
        return true;
    }
    if (command == "place" || command == "line") {
        const bool isLine = command == "line";
        const char* usage = isLine ? "WHAT OWNER COUNT X1 Z1 X2 Z2" : "WHAT OWNER X Z";
        uint8_t owner = 0;
        int count = 1;
        const char code = arguments >= 1 ? ObjectCode(words[1]) : 0;
        // The argument count is tested first, which makes sure words[2] and words[3] exist for the
        // tests after it. A line has its COUNT in words[3], so its coordinates start one word
        // later.
        if (arguments != (isLine ? 7u : 4u) || code == 0 || !ReadOwner(words[2], owner) ||
            (isLine && !ReadCount(words[3], count)) || !ReadNumbers(words, isLine ? 4 : 3, values))
            return wrong(usage);
        for (int i = 0; i < count; ++i) {
            // Spreads the objects evenly with both ends included: 5 from x = 0 to x = 100 stand at
            // 0, 25, 50, 75 and 100. A count of 1 stands at the start, which avoids 0 / 0.
            const float t = count == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(count - 1);
            const float x = isLine ? values[0] + t * (values[2] - values[0]) : values[0];
            const float z = isLine ? values[1] + t * (values[3] - values[1]) : values[1];
            placements.push_back(Placement{code, owner, x, z, line});
        }
        return true;
    }
    if (command == "scenery") {
        if (arguments != 3 || !ReadNumbers(words, 2, values))
            return wrong("NAME X Z");
        // The name is stored unchecked, as parsing knows no scenery codes.
        scenery.push_back(Scenery{words[1], values[0], values[1], line});
        return true;
    }
    if (command == "scatter") {
        int count = 0;
        if (arguments != 7 || !ReadCount(words[2], count) || !ReadNumbers(words, 3, values) ||
            values[0] != std::floor(values[0]) || values[0] < 0.0f)
            return wrong("NAME COUNT SEED X1 Z1 X2 Z2");
        // The seed is values[0], tested above to be whole and not negative; the two points follow
        // it.
        scatters.push_back(Scatter{words[1], count, static_cast<uint32_t>(values[0]), values[1], values[2], values[3],
                                   values[4], line});
        return true;
    }
    error = "\"" + command + "\" is no layout command";
    return false;
}

}  // namespace levelgen
