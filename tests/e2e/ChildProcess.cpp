/*
 * Starts a program with fork and exec and keeps its pid until the exit status has been collected.
 * The parent polls: WaitUntilCatching reads the process's signal mask from /proc, and WaitForExit
 * asks waitpid without blocking. Once WaitForExit has collected the status, m_reaped stops Signal
 * and the destructor from using a pid the system may have given to another process.
 */
#include "ChildProcess.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

std::string ProgramPath(const std::string& name) { return std::string(GM_RUN_DIR) + "/Bin/" + name + "/" + name; }

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& unset,
                           const std::vector<std::string>& set)
    : ChildProcess(std::vector<std::string>{path}, unset, set) {}

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& unset,
                           const std::vector<std::string>& set, const std::string& outputFile) {
    std::vector<char*> arguments;
    // The pointers refer to the strings in `command`, which stay alive until exec replaces the
    // process.
    for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        // A test that dies must not leave its program running (and holding the test's output open).
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Removal comes first, so a variable named in both lists ends up set.
        for (const std::string& name : unset) unsetenv(name.c_str());
        for (const std::string& assignment : set) putenv(const_cast<char*>(assignment.c_str()));
        if (!outputFile.empty()) {
            // The close-on-exec flag drops this descriptor at exec, while the copies made by dup2
            // do not carry it and stay open.
            const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (output >= 0) {
                dup2(output, STDOUT_FILENO);
                dup2(output, STDERR_FILENO);
            }
        }
        execvp(arguments[0], arguments.data());
        // Reached only when exec fails. The parent then sees exit status 127, and _exit skips the
        // exit handlers and stream buffers inherited from it.
        _exit(127);
    }
}

ChildProcess::~ChildProcess() {
    if (m_pid > 0 && !m_reaped) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

bool ChildProcess::CatchesSignal(int signal) const {
    std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        const unsigned long long mask = std::strtoull(line.c_str() + 7, nullptr, 16);
        // Signal n is bit n - 1 of the hexadecimal mask: SIGTERM, 15, is bit 14, or 0x4000.
        return (mask >> (signal - 1)) & 1ull;
    }
    return false;
}

bool ChildProcess::WaitUntilCatching(int signal, std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (CatchesSignal(signal)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

std::string ChildProcess::WorkingFolder() const {
    char buffer[4096];
    const std::string link = "/proc/" + std::to_string(m_pid) + "/cwd";
    // readlink adds no terminating zero, so the string is built from the length; a failure gives
    // -1 and an empty string.
    const ssize_t length = readlink(link.c_str(), buffer, sizeof(buffer) - 1);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

void ChildProcess::Signal(int signal) const {
    if (m_pid > 0 && !m_reaped) kill(m_pid, signal);
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
    if (m_pid <= 0 || m_reaped) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        // Asked before the deadline is checked, so a limit of 0 still polls once.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_reaped = true;
            // Exit code 3 gives 3 and death by SIGTERM gives -15; later calls return nothing.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace e2e
