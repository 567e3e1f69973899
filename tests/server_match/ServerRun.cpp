/*
 * Gives a test its own run tree and the server process that runs in it. The tree is built in a
 * fresh folder from the staged one, with links for what a test leaves alone and copies for what it
 * may rewrite. ServerRun starts the program from that tree and keeps its output in a file there,
 * so the tree must outlive the run. Readiness and open descriptors are read from /proc, which ties
 * this to Linux.
 */
#include "ServerRun.h"

#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include <stdlib.h>
#include <unistd.h>

namespace servertest {

namespace fs = std::filesystem;

namespace {

const fs::path kStaged = GM_RUN_DIR;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A hard link cannot cross file systems, so when linking fails the file is copied instead; a
// failure of that copy throws.
void LinkOrCopy(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::create_hard_link(from, to, error);
    if (error)
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

}  // namespace

RunTreeCopy::RunTreeCopy()
{
    const fs::path base = fs::path(GM_BINARY_DIR) / "server-runs";
    fs::create_directories(base);
    std::string pattern = (base / "run-XXXXXX").string();
    // mkdtemp fills in the X's in place, hence the writable string, and creates the folder.
    m_root = mkdtemp(pattern.data());
    fs::create_directories(m_root / "Bin");
    // The program is linked, not copied: it changes to the folder of the path it was started by.
    fs::copy(kStaged / "Bin" / "Server", ServerFolder(), fs::copy_options::recursive | fs::copy_options::skip_existing);
    // The recursive copy has already put the program here, and a hard link cannot take an existing
    // name.
    fs::remove(ServerProgram());
    LinkOrCopy(kStaged / "Bin" / "Server" / "Server", ServerProgram());
    fs::copy(kStaged / "Bin" / "Scripts", m_root / "Bin" / "Scripts", fs::copy_options::recursive);
    for (const char* folder : {"Media", "Shaders"})
        fs::create_directory_symlink(kStaged / folder, m_root / folder);
}

RunTreeCopy::~RunTreeCopy()
{
    std::error_code ignored;
    // Links are removed themselves, not followed, so the staged media survives; the error code
    // keeps the destructor from throwing.
    fs::remove_all(m_root, ignored);
}

bool RunTreeCopy::Replace(const std::string& script, const std::string& from, const std::string& to) const
{
    const fs::path path = m_root / "Bin" / "Scripts" / script;
    std::string text = ReadFile(path);
    bool found = false;
    // The search resumes after the inserted text, so replacing "a" by "aa" does not find its own
    // result again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        found = true;
    }
    std::ofstream(path) << text;
    return found;
}

void RunTreeCopy::Write(const std::string& relativeToServer, const std::string& text) const
{
    // Under Media this needs OwnLevels first: until then Media is a link, and the text would land
    // in the staged tree.
    std::ofstream(ServerFolder() / relativeToServer) << text;
}

void RunTreeCopy::OwnLevels()
{
    const fs::path media = m_root / "Media";
    // On a second call Media is a real folder, and what the test wrote there is kept.
    if (!fs::is_symlink(media))
        return;
    fs::remove(media);
    fs::create_directory(media);
    for (const fs::directory_entry& entry : fs::directory_iterator(kStaged / "Media")) {
        if (entry.path().filename() != "Levels")
            fs::create_directory_symlink(entry.path(), media / entry.path().filename());
    }
    fs::create_directory(media / "Levels");
    for (const fs::directory_entry& entry : fs::directory_iterator(kStaged / "Media" / "Levels")) {
        // Files are copied, since writing through a link would change the staged level.
        if (entry.is_directory())
            fs::create_directory_symlink(entry.path(), media / "Levels" / entry.path().filename());
        else
            fs::copy_file(entry.path(), media / "Levels" / entry.path().filename());
    }
}

ServerRun::ServerRun(const RunTreeCopy& tree) : m_output(tree.Root() / "server-output.txt")
{
    m_process = std::make_unique<e2e::ChildProcess>(std::vector<std::string>{tree.ServerProgram().string()},
                                                    std::vector<std::string>{"DISPLAY", "WAYLAND_DISPLAY",
                                                                             "SDL_VIDEODRIVER"},
                                                    std::vector<std::string>{}, m_output.string());
}

ServerRun::~ServerRun()
{
    if (m_process->Started())
        Terminate(std::chrono::milliseconds(2000));
}

bool ServerRun::WaitUntilListening(std::chrono::milliseconds limit) const
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (IsServerPortListening())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

std::string ServerRun::Output() const
{
    return ReadFile(m_output);
}

std::optional<int> ServerRun::Terminate(std::chrono::milliseconds limit)
{
    m_process->Signal(SIGTERM);
    return m_process->WaitForExit(limit);
}

int ServerRun::OpenDescriptors() const
{
    int count = 0;
    std::error_code error;
    // A process that is gone gives an end iterator and a count of 0, not an exception.
    for (fs::directory_iterator it("/proc/" + std::to_string(m_process->Pid()) + "/fd", error), end; it != end;
         it.increment(error))
        ++count;
    return count;
}

bool IsServerPortListening()
{
    // Local address ending in :6D60 (28000) in state 0A (listening).
    std::ifstream table("/proc/net/tcp");
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        // The size check keeps the subtraction from wrapping. An entry such as 0100007F:6D60 in
        // state 0A matches; the table's heading row does not.
        if (local.size() > 5 && local.compare(local.size() - 5, 5, ":6D60") == 0 && state == "0A")
            return true;
    }
    return false;
}

}  // namespace servertest
