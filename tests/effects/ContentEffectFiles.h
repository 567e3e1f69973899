#pragma once
// The effect files of the content tree, found by their first line whatever their names.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace effectstest {

inline std::vector<std::filesystem::path> ContentEffectFiles()
{
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(GM_SOURCE_DIR) / "content")) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path());
        std::string first;
        std::getline(in, first);
        if (first.rfind("#effect", 0) == 0)
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace effectstest
