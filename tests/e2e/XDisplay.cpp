/*
 * Drives an X connection from the test side by polling: the waiting methods repeat a one-shot look
 * every 20 ms until it succeeds or a steady-clock deadline passes. WaitForWindow leans on
 * FindWindow, which leans on Matches; WaitForSize leans on Size. The window id found that way is
 * what callers pass on to Size, Capture and RequestClose. ScreenSize and the destructor cope with
 * a connection that failed to open; the other methods use it unchecked, so IsOpen has to be asked
 * first.
 */
#include "XDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <thread>

namespace e2e {
namespace {

// Other tests' windows come and go on the same display while this one looks through the tree; a window that vanished
// between listing and asking about it is not an error here (the default handler would end the test process).
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

XDisplay::XDisplay() : XDisplay(std::string()) {}

XDisplay::XDisplay(const std::string& name) {
    // Xlib keeps one error handler per process, so this affects other connections in the test as
    // well. Failed requests then show up as zero or null results, which the methods below check.
    XSetErrorHandler(&IgnoreXError);
    // A display server that resets after its last client left refuses connections for a moment.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // The first attempt is made before the clock is read. When the time runs out m_display stays
    // null and the constructor still returns normally.
    while (!(m_display = XOpenDisplay(name.empty() ? nullptr : name.c_str())) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

XDisplay::~XDisplay() {
    if (m_display) XCloseDisplay(m_display);
}

// Title and process id must both agree, so a window of the same title from a parallel test run is
// not mistaken for ours.
bool XDisplay::Matches(unsigned long window, const std::string& title, pid_t pid) {
    char* name = nullptr;
    if (!XFetchName(m_display, window, &name) || !name) return false;
    const bool titled = title == name;
    XFree(name);
    if (!titled) return false;

    // True means the atom is looked up but not created; None tells that no client has used the
    // property name on this server yet.
    const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", True);
    if (pidAtom == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) != Success || !data) {
        return false;
    }
    // Xlib hands out 32-bit property items as longs, whatever the size of long, hence the cast to
    // unsigned long before narrowing to pid_t.
    const bool ours = count == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
    XFree(data);
    return ours;
}

WindowInfo XDisplay::FindWindow(const std::string& title, pid_t pid) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    WindowInfo found;
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count)) return found;
    // Looks at direct children of the root and stops at the first match, since found.id then is no
    // longer 0.
    for (unsigned i = 0; i < count && found.id == 0; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, children[i], &attributes)) continue;
        if (attributes.map_state != IsViewable || !Matches(children[i], title, pid)) continue;
        found = WindowInfo{children[i], attributes.width, attributes.height};
    }
    if (children) XFree(children);
    return found;
}

WindowInfo XDisplay::WaitForWindow(const std::string& title, pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The deadline is tested before looking, so a limit of zero returns id 0 without a search.
    while (std::chrono::steady_clock::now() < deadline) {
        const WindowInfo found = FindWindow(title, pid);
        if (found.id != 0) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WindowInfo{};
}

void XDisplay::RequestClose(unsigned long window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, window, False, NoEventMask, &event);
    // Xlib buffers requests; without the flush the event could wait here until some later call.
    XFlush(m_display);
}

bool XDisplay::ScreenSize(int& width, int& height) const {
    if (!m_display) return false;
    width = DisplayWidth(m_display, DefaultScreen(m_display));
    height = DisplayHeight(m_display, DefaultScreen(m_display));
    return true;
}

WindowInfo XDisplay::Size(unsigned long window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, window, &attributes)) return WindowInfo{window, 0, 0};
    return WindowInfo{window, attributes.width, attributes.height};
}

// Measures before testing the deadline, so even a zero limit gets one look.
bool XDisplay::WaitForSize(unsigned long window, int width, int height, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const WindowInfo now = Size(window);
        if (now.width == width && now.height == height) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

Picture XDisplay::Capture(unsigned long window) {
    Picture picture;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, window, &attributes)) return picture;
    // Fails for a window that is not viewable, and the picture then stays empty.
    XImage* image = XGetImage(m_display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);  // the 24-bit visual's red, green and blue masks
            // With a width of 4, the pixel at x 1, y 2 lands at index 9. The mask drops bits above
            // the colour before full alpha is set.
            picture.pixels[static_cast<size_t>(y) * picture.width + x] = 0xFF000000u | static_cast<uint32_t>(pixel & 0xFFFFFFu);
        }
    XDestroyImage(image);
    return picture;
}

}  // namespace e2e
