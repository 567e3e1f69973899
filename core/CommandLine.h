#pragma once
// The program's arguments as a map from option name to value.
// "-name value" gives name = value; "-name" alone (or followed by another option or an empty argument) gives
// name = "noparam"; a plain argument is a key with the value "file"; arguments shorter than two characters are
// skipped; the last occurrence of a key wins.
#include <map>
#include <string>

namespace tessel {

class CommandLine {
public:
    CommandLine(int argc, char** argv);

    const std::map<std::string, std::string>& Options() const { return m_options; }
    // The value of a key, or an empty string when it was not given.
    std::string Get(const std::string& key) const;
    bool Has(const std::string& key) const { return m_options.count(key) != 0; }

private:
    std::map<std::string, std::string> m_options;
};

}  // namespace tessel
