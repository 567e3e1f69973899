#pragma once
// The window of a program without a display: nothing is shown, and the queue holds only what is posted.
// Tests script it: a hook runs at every pump (once per loop turn) and may post messages or record the turn, and the
// default procedure's calls are kept so a test can tell whether a message was passed on.
#include "platform/window/Window.h"

#include <functional>
#include <vector>

namespace platform {

class NullWindow : public Window {
public:
    using PumpHook = std::function<void(NullWindow&)>;

    void Show() override { m_shown = true; }
    MessageResult DefaultProcedure(MessageId id, WParam wParam, LParam lParam) override;

    void GetCursorPosition(int& x, int& y) const override;
    void SetCursorPosition(int x, int y) override;
    void GetScreenPosition(int& x, int& y) const override;
    void* NativeHandle() const override { return nullptr; }

    // Runs at every pump, before the queue is read.
    void SetPumpHook(PumpHook hook) { m_pumpHook = std::move(hook); }
    bool IsShown() const { return m_shown; }
    bool IsCreated() const { return m_created; }
    int PumpCount() const { return m_pumpCount; }
    const std::vector<Message>& DefaultProcedureCalls() const { return m_defaultCalls; }

protected:
    bool CreateSystemWindow(const WindowDesc& desc) override;
    void PumpSystemEvents() override;

private:
    PumpHook m_pumpHook;
    std::vector<Message> m_defaultCalls;
    int m_cursorX = 0;
    int m_cursorY = 0;
    int m_pumpCount = 0;
    bool m_shown = false;
    bool m_created = false;
};

}  // namespace platform
