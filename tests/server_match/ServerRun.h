// The real Server program run by a test: a copy of the staged run tree of the test's own (the
// program, the server's folder, the shared scripts; media and shaders linked to the staged ones),
// whose scripts a test may change before it starts, and the process, started without a display,
// with its output kept in a file of the copy.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "e2e/ChildProcess.h"

namespace servertest {

class RunTreeCopy {
public:
    RunTreeCopy();
    ~RunTreeCopy();
    RunTreeCopy(const RunTreeCopy&) = delete;
    RunTreeCopy& operator=(const RunTreeCopy&) = delete;

    std::filesystem::path Root() const { return m_root; }
    std::filesystem::path ServerFolder() const { return m_root / "Bin" / "Server"; }
    std::filesystem::path ServerProgram() const { return ServerFolder() / "Server"; }
    // Rewrites a shared script of Bin/Scripts: every `from` becomes `to`; false when `from` is
    // not there.
    bool Replace(const std::string& script, const std::string& from, const std::string& to) const;
    // Writes a file relative to the server's folder (a level, a list, a broken script).
    void Write(const std::string& relativeToServer, const std::string& text) const;
    // Levels of the copy's own: Media/Levels becomes a folder of links to the staged levels,
    // so that a test may add or replace one.
    void OwnLevels();

private:
    std::filesystem::path m_root;
};

class ServerRun {
public:
    explicit ServerRun(const RunTreeCopy& tree);
    ~ServerRun();

    // True once the program listens on the server port (it is then in its lobby).
    bool WaitUntilListening(std::chrono::milliseconds limit) const;
    e2e::ChildProcess& Process() { return *m_process; }
    // What the program wrote on standard output and standard error so far.
    std::string Output() const;
    // SIGTERM, then the exit status (nothing when it did not end in time).
    std::optional<int> Terminate(std::chrono::milliseconds limit);
    // Descriptors the process holds open.
    int OpenDescriptors() const;

private:
    std::filesystem::path m_output;
    std::unique_ptr<e2e::ChildProcess> m_process;
};

// True while something listens on the server port of this machine.
bool IsServerPortListening();

}  // namespace servertest
