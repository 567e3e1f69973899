#pragma once
// A program of the run tree started as a child process, with its own environment changes.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace e2e {

// Path of a program in the staged run tree, e.g. ProgramPath("Server").
std::string ProgramPath(const std::string& name);

class ChildProcess {
public:
    // Starts `path` with the current environment less `unset` variables and with the `set` ones ("NAME=value")
    // added; -1 pid when it cannot start.
    ChildProcess(const std::string& path, const std::vector<std::string>& unset,
                 const std::vector<std::string>& set = {});
    // The same with arguments, the program looked up in PATH; with an output file, the program's
    // standard output and standard error both go there.
    ChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& unset,
                 const std::vector<std::string>& set, const std::string& outputFile = "");
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return m_pid; }
    bool Started() const { return m_pid > 0; }
    // True once the process has installed a handler for the signal (read from /proc).
    bool CatchesSignal(int signal) const;
    // Waits up to `limit` until the process has a handler for `signal`.
    bool WaitUntilCatching(int signal, std::chrono::milliseconds limit) const;
    void Signal(int signal) const;
    // The process's working folder (read from /proc).
    std::string WorkingFolder() const;
    // The exit status once the process ends within `limit`; nothing when it is still running
    // (or did not exit normally, then the status is -signal).
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);

private:
    pid_t m_pid = -1;
    bool m_reaped = false;
};

}  // namespace e2e
