/*
 * Starts an Xvfb server that reports its display number through a pipe, turns that number into the
 * name clients use for DISPLAY, and terminates the server on destruction.
 */
#include "PrivateDisplay.h"

#include <csignal>

#include <poll.h>
#include <unistd.h>

namespace e2e {

PrivateDisplay::PrivateDisplay(int width, int height, std::chrono::milliseconds limit) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    // The server picks a free display number and writes it to the descriptor once it accepts connections.
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    m_server = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0", screen,
                                 "-nolisten", "tcp"},
        std::vector<std::string>{}, std::vector<std::string>{});
    // With the parent's write end closed, a server that dies early shows up as end of file instead
    // of leaving the loop waiting until the deadline.
    close(pipeEnds[1]);
    std::string number;
    pollfd wait{pipeEnds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (m_server->Started() && std::chrono::steady_clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) break;
        char c = 0;
        if (read(pipeEnds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(pipeEnds[0]);
    // The bytes 9, 7 and a newline give ":97"; without a digit the name stays empty and IsRunning
    // reports false.
    if (!number.empty()) m_name = ":" + number;
}

PrivateDisplay::~PrivateDisplay() {
    if (!m_server) return;
    m_server->Signal(SIGTERM);
    m_server->WaitForExit(std::chrono::milliseconds(3000));
}

}  // namespace e2e
