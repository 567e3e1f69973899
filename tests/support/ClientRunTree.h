#pragma once
// A run tree of the test's own for a test that changes the client's configuration: the client's folder copied
// (the Client program hard-linked, so it changes to this folder when it starts) beside links to everything else
// of the staged run tree. Lua appended to its "config.lua" overrides the staged settings; a script added to its
// "Scripts" folder runs after the client's own scripts of that folder whose names sort before it.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>

#include <unistd.h>

namespace testsupport {

class ClientRunTree {
public:
    explicit ClientRunTree(const std::string& name)
        : m_root(std::filesystem::path(GM_BINARY_DIR) / "test-trees" / (name + "-" + std::to_string(getpid())))
    {
        namespace fs = std::filesystem;
        const fs::path staged = GM_RUN_DIR;
        std::error_code error;
        fs::remove_all(m_root, error);
        fs::create_directories(m_root / "Bin", error);
        if (Failed(error, "cannot make the tree"))
            return;
        for (const fs::directory_entry& entry : fs::directory_iterator(staged, error))
            if (entry.path().filename() != "Bin")
                fs::create_directory_symlink(entry.path(), m_root / entry.path().filename(), error);
        for (const fs::directory_entry& entry : fs::directory_iterator(staged / "Bin", error))
            if (entry.path().filename() != "Client")
                fs::create_directory_symlink(entry.path(), m_root / "Bin" / entry.path().filename(), error);
        if (Failed(error, "cannot link the staged run tree"))
            return;
        fs::copy(staged / "Bin" / "Client", ClientFolder(), fs::copy_options::recursive | fs::copy_options::skip_symlinks,
                 error);
        if (Failed(error, "cannot copy the client's folder"))
            return;
        const fs::path program = ClientFolder() / "Client";
        fs::remove(program, error);
        if (fs::exists(staged / "Bin" / "Client" / "Client")) {
            fs::create_hard_link(staged / "Bin" / "Client" / "Client", program, error);
            if (error)
                fs::copy_file(staged / "Bin" / "Client" / "Client", program, error);
            Failed(error, "cannot place the client program");
        }
    }
    ~ClientRunTree()
    {
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }
    ClientRunTree(const ClientRunTree&) = delete;
    ClientRunTree& operator=(const ClientRunTree&) = delete;

    // Empty when the tree was made; else what went wrong.
    const std::string& Error() const { return m_error; }
    std::filesystem::path ClientFolder() const { return m_root / "Bin" / "Client"; }
    std::string ClientProgram() const { return (ClientFolder() / "Client").string(); }

    void AppendToConfig(const std::string& lua) const
    {
        std::ofstream(ClientFolder() / "config.lua", std::ios::app) << "\n" << lua << "\n";
    }
    void AddClientScript(const std::string& fileName, const std::string& lua) const
    {
        std::ofstream(ClientFolder() / "Scripts" / fileName) << lua << "\n";
    }

    // The tree's media folder without the named files, as if they had never been made: the link to the staged
    // folder becomes a folder of links to everything else in it.
    bool LeaveOutMedia(const std::set<std::string>& fileNames)
    {
        namespace fs = std::filesystem;
        const fs::path staged = fs::path(GM_RUN_DIR) / "Media", media = m_root / "Media";
        std::error_code error;
        fs::remove(media, error);
        fs::create_directory(media, error);
        for (const fs::directory_entry& entry : fs::directory_iterator(staged, error))
            if (fileNames.count(entry.path().filename().string()) == 0)
                fs::create_symlink(entry.path(), media / entry.path().filename(), error);
        return !Failed(error, "cannot leave files out of the media folder");
    }

private:
    bool Failed(const std::error_code& error, const char* what)
    {
        if (error && m_error.empty())
            m_error = std::string(what) + " (" + m_root.string() + "): " + error.message();
        return static_cast<bool>(error);
    }

    std::filesystem::path m_root;
    std::string m_error;
};

}  // namespace testsupport
