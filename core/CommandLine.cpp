/*
 * Turns the argument array into a map of options once, at construction, and answers later lookups
 * from that map.
 */
#include "core/CommandLine.h"

#include <cstring>

namespace tessel {

CommandLine::CommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strlen(argument) < 2) continue;
        if (argument[0] != '-') {
            m_options[argument] = "file";
            continue;
        }
        std::string& value = m_options[argument + 1];
        value = "noparam";
        // A leading dash always starts a new option, so "-offset -5" stores offset = "noparam" and
        // then 5 = "noparam".
        const bool nextIsValue = i + 1 < argc && argv[i + 1][0] != '-' && argv[i + 1][0] != '\0';
        if (nextIsValue) value = argv[++i];
    }
}

std::string CommandLine::Get(const std::string& key) const {
    const auto found = m_options.find(key);
    return found == m_options.end() ? std::string() : found->second;
}

}  // namespace tessel
