#pragma once
// The test's own connection to the X display the client draws on: finds the client's window and asks it to close
// as a window manager would.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

struct _XDisplay;

namespace e2e {

struct WindowInfo {
    unsigned long id = 0;
    int width = 0;
    int height = 0;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    bool Empty() const { return pixels.empty(); }
    // 0 outside the picture.
    uint32_t At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height ? pixels[static_cast<size_t>(y) * width + x] : 0u;
    }
};

class XDisplay {
public:
    XDisplay();  // opens $DISPLAY
    explicit XDisplay(const std::string& name);  // opens that display (":5")
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool IsOpen() const { return m_display != nullptr; }
    // The size of the default screen.
    bool ScreenSize(int& width, int& height) const;
    // Waits up to `limit` for a mapped top-level window of process `pid` titled `title`; id 0 when none appears.
    WindowInfo WaitForWindow(const std::string& title, pid_t pid, std::chrono::milliseconds limit);
    // Sends the close request of the window-manager protocol (WM_DELETE_WINDOW).
    void RequestClose(unsigned long window);
    // The window's size now (0 x 0 when it is gone).
    WindowInfo Size(unsigned long window);
    // Waits up to `limit` for the window to take the size; false when it does not.
    bool WaitForSize(unsigned long window, int width, int height, std::chrono::milliseconds limit);
    // The window's picture as it is now, 0xAARRGGBB row by row from the top-left (opaque); empty when the window
    // cannot be read.
    Picture Capture(unsigned long window);

private:
    bool Matches(unsigned long window, const std::string& title, pid_t pid);
    WindowInfo FindWindow(const std::string& title, pid_t pid);

    ::_XDisplay* m_display = nullptr;
};

}  // namespace e2e
