/*
 * Backs the window with plain members, so creation always succeeds and the cursor stays where it
 * was last set.
 */
#include "platform/window/null/NullWindow.h"

namespace platform {

bool NullWindow::CreateSystemWindow(const WindowDesc&) {
    m_created = true;
    return true;
}

void NullWindow::PumpSystemEvents() {
    ++m_pumpCount;
    // The count is already raised, so the first hook call sees PumpCount() == 1.
    if (m_pumpHook) m_pumpHook(*this);
}

MessageResult NullWindow::DefaultProcedure(MessageId id, WParam wParam, LParam lParam) {
    // Recorded before the base call, which posts kDestroy for a close.
    m_defaultCalls.push_back(Message{id, wParam, lParam});
    return Window::DefaultProcedure(id, wParam, lParam);
}

void NullWindow::GetCursorPosition(int& x, int& y) const {
    x = m_cursorX;
    y = m_cursorY;
}

void NullWindow::SetCursorPosition(int x, int y) {
    m_cursorX = x;
    m_cursorY = y;
}

void NullWindow::GetScreenPosition(int& x, int& y) const {
    x = Desc().x;
    y = Desc().y;
}

}  // namespace platform
