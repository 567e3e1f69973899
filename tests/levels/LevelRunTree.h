#pragma once
// A run tree of the test process's own for level tests (build/<scratch>/<pid>): Bin/Client to work in, the
// shared scripts and shaders linked to the staged ones, and a media folder that links every staged entry but
// the levels, whose folder holds links to the staged levels and a level list of the tree's own, so a test may
// add levels without touching what other test processes read.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace levelstest {

namespace fs = std::filesystem;

// The game's own levels, as the content's level list names them.
inline const std::vector<std::string>& ContentLevels()
{
    static const std::vector<std::string> levels = {"AshenCrossing.lua", "RustmireDelta.lua"};
    return levels;
}

class LevelRunTree {
public:
    explicit LevelRunTree(const std::string& scratch)
        : m_root(fs::path(GM_BINARY_DIR) / scratch / std::to_string(getpid()))
    {
    }

    const fs::path& Root() const { return m_root; }
    fs::path LevelsFolder() const { return m_root / "Media" / "Levels"; }

    // Makes (or brings up to date) the tree; its Bin/Client folder.
    std::string ClientFolder() const
    {
        const fs::path run = GM_RUN_DIR;
        fs::create_directories(m_root / "Bin" / "Client");
        LinkOnce(run / "Bin" / "Scripts", m_root / "Bin" / "Scripts");
        LinkOnce(run / "Shaders", m_root / "Shaders");
        fs::create_directories(LevelsFolder());
        for (const auto& entry : fs::directory_iterator(run / "Media"))
            if (entry.path().filename() != "Levels")
                LinkOnce(entry.path(), m_root / "Media" / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(run / "Media" / "Levels"))
            if (entry.path().filename() != "LevelList.lua")
                LinkOnce(entry.path(), LevelsFolder() / entry.path().filename());
        return (m_root / "Bin" / "Client").string();
    }

    // The level list: the game's levels and the named ones.
    void WriteLevelList(const std::vector<std::string>& more) const
    {
        std::ofstream list(LevelsFolder() / "LevelList.lua");
        list << "levelList = {\n";
        for (const std::string& level : ContentLevels())
            list << "    \"" << level << "\",\n";
        for (const std::string& level : more)
            list << "    \"" << level << "\",\n";
        list << "}\n";
    }

private:
    static void LinkOnce(const fs::path& target, const fs::path& link)
    {
        if (!fs::exists(fs::symlink_status(link)))
            fs::create_symlink(target, link);
    }

    fs::path m_root;
};

}  // namespace levelstest
