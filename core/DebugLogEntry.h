#pragma once
// One entry of the HTML debug log, filled by DebugLog::AddEntry.
#include <string>

namespace tessel {

struct DebugLogEntry {
    int line = 0;
    std::string category;
    std::string file;
    std::string function;
    std::string level;  // also the entry's CSS class
    std::string description;
    std::string timestamp;
};

}  // namespace tessel
