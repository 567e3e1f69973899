#pragma once
// The process's keyboard and mouse service: reads both devices once per frame, keeps one edge latch per
// key and per mouse button shared by every action map, owns the action maps, and names the one active
// context that alone sees input. A singleton of the facility (Singleton<DXInputManager>).
#include "Input.h"

#include "platform/input/InputDevices.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class Window;
}

namespace tessel {

class DXInputManager {
public:
    DXInputManager();
    ~DXInputManager();
    DXInputManager(const DXInputManager&) = delete;
    DXInputManager& operator=(const DXInputManager&) = delete;

    // Devices for the next Init to open in place of the system's (tests hand in scripted devices).
    void UseDevices(std::unique_ptr<platform::input::InputDevices> devices);
    // Opens the keyboard (shared) and the mouse (exclusive) of the window, each buffering up to bufferSize
    // records a frame (less than 1 counts as 1). Without a system window the devices are the null ones.
    void Init(platform::Window* window, int bufferSize);
    // Reads this frame's states and records; a device that cannot be read is acquired again and reads idle.
    void Update();
    // Gives the devices up and deletes every action map. Safe to call twice.
    void Release();

    Input* CreateInput();

    // The character of the last key pressed this frame that types one, 0 when none.
    char GetTypedChar() const;
    bool WasMouseButtonPressed(unsigned char button) const;
    // Consume a key or button (1..4) for the rest of the frame; codes out of range are ignored.
    void ClearKey(int code);
    void ClearMouseButton(int button);

    // Cursor in window pixels, of the devices the manager last opened ((0, 0) before).
    static void GetCursorPosition(int& x, int& y);
    static void SetCursorPosition(int x, int y);
    // Exclusive: the mouse is the game's (hidden system cursor, unbounded motion). The server shares it.
    void SetMouseExclusive(bool exclusive);

    // The active context protocol: a user takes the context when none is active, queries, and gives it back.
    Input* GetActiveInput() const { return activeInput_; }
    void SetActiveInput(Input* input) { activeInput_ = input; }
    // Makes `input` active if no context is; true when `input` is the active context afterwards.
    bool TakeActiveInput(Input* input);
    // Clears the active context if it is `input`.
    void ReleaseActiveInput(Input* input);

    // This frame's device state.
    bool IsKeyDown(int code) const;
    bool IsMouseButtonDown(int button) const;  // 1..4
    const platform::input::MouseState& GetMouseState() const { return mouseState_; }
    std::size_t GetBufferSize() const { return bufferSize_; }
    std::size_t GetKeyboardEventCount() const { return keyboardEventCount_; }
    std::size_t GetMouseEventCount() const { return mouseEventCount_; }
    platform::Window* GetWindow() const { return window_; }

private:
    friend class Input;  // the queries work the latches

    void ReadKeyboard();
    void ReadMouse();
    void ReadRecords(platform::input::Device device, std::vector<platform::input::DeviceRecord>& records,
                     std::size_t& count);

    std::unique_ptr<platform::input::InputDevices> devices_;
    std::unique_ptr<platform::input::InputDevices> nextDevices_;
    platform::Window* window_ = nullptr;
    std::array<std::uint8_t, 256> keyLatches_{};
    std::array<std::uint8_t, 4> mouseReleaseLatches_{};
    platform::input::KeyStateTable keyStates_{};
    std::vector<platform::input::DeviceRecord> keyboardEvents_;
    platform::input::MouseState mouseState_{};
    std::vector<platform::input::DeviceRecord> mouseEvents_;
    std::size_t keyboardEventCount_ = 0;
    std::size_t mouseEventCount_ = 0;
    std::size_t bufferSize_ = 0;
    Input* activeInput_ = nullptr;
    std::vector<std::unique_ptr<Input>> inputs_;

    static platform::input::InputDevices* cursorDevices_;
};

}  // namespace tessel
