#pragma once
// A run tree of the test process's own under the build folder: Bin/Client to work in, with Media and Shaders
// linked to the staged ones. Files a test writes there (scripts, effects, the texture log) never meet those of
// a test process running beside it.
#include <filesystem>
#include <string>

#include <unistd.h>

namespace testsupport {

// The tree's folder (made on first use) for the scratch name.
inline std::filesystem::path PrivateRunTree(const std::string& scratch)
{
    namespace fs = std::filesystem;
    const fs::path tree = fs::path(GM_BINARY_DIR) / scratch / std::to_string(getpid());
    fs::create_directories(tree / "Bin" / "Client");
    for (const char* folder : {"Media", "Shaders"})
        if (!fs::exists(fs::symlink_status(tree / folder)))
            fs::create_directory_symlink(fs::path(GM_RUN_DIR) / folder, tree / folder);
    return tree;
}

inline std::string PrivateClientFolder(const std::string& scratch)
{
    return (PrivateRunTree(scratch) / "Bin" / "Client").string();
}

}  // namespace testsupport
