#pragma once
// The player's five rebindable actions (hero forward, backward, turn left, turn right, turn the camera) as the
// options screen shows and edits them in its edit boxes 1 to 5. A click on a box starts a capture: the box
// says "Waiting for input...", the cursor is parked off the screen, and the first key or mouse button pressed
// that no binding holds yet becomes the box's binding. Commit hands the bindings to the scripts'
// "commitKeyBinds", which writes them to the key-binding file; Apply maps them in the player's action map.
#include "gravelmarch/Client/KeyBindingFile.h"

#include <string>
#include <vector>

namespace tessel {
class DXControl;
class DXDialog;
class DXEditBox;
class Input;
}  // namespace tessel

class ControlBindings {
public:
    static constexpr int kBindingCount = KeyBindingFile::kCount;
    enum CaptureState : int { kIdle = 0, kCapturing = 1, kApplying = 2 };
    static constexpr int kKindNone = 3;
    static constexpr int kKindKey = KeyBindingFile::kKindKey;
    static constexpr int kKindMouse = KeyBindingFile::kKindMouse;
    static constexpr int kKeyNameCount = 241;
    // The capture map: actions 1..237 are the keys of those codes, 238..240 the mouse buttons 1..3.
    static constexpr int kLastKeyAction = 237;
    static constexpr int kFirstButtonAction = 238;
    static constexpr int kLastButtonAction = 240;
    static constexpr const char* kWaitingText = "Waiting for input...";
    static constexpr const char* kSaveFunction = "saveKeyBinds";

    // Keeps typed text out of the binding boxes (every box but GUI_KEYBIND_NOUSE).
    class KeyBindEvent {
    public:
        void operator()(tessel::DXControl* sender, int event, int, int) const;
    };

    ControlBindings();
    ~ControlBindings();
    ControlBindings(const ControlBindings&) = delete;
    ControlBindings& operator=(const ControlBindings&) = delete;

    // The capture map, the names, and the bindings from the key-binding file (the defaults when it is
    // missing or damaged, said on standard error); registers the scripts' way to write the file.
    void Load();
    void InitKeyNames();
    // One step of the capture, once a frame while the options screen is current.
    void Update();
    void PollCapture();
    // Fills "keyBinds" and "inputType" and calls "commitKeyBinds( )".
    void Commit();
    // Adds the bound codes to the map: actionIds[i] gets binding i (kind 4 a key, 5 a mouse button).
    void Apply(tessel::Input* input, const std::vector<int>& actionIds) const;

    int GetCode(int index) const { return bindingCodes[index]; }
    int GetKind(int index) const { return bindingKinds[index]; }
    int GetCaptureState() const { return captureState; }
    int GetSelectedBox() const { return selectedBox; }
    const std::string& GetKeyName(int index) const;

    // The defaults: W, S, A, D and the middle button.
    static KeyBindingFile::Set Defaults();

private:
    static tessel::DXDialog* Dialog();
    static tessel::DXEditBox* Box(int id);
    static void Show(tessel::DXEditBox* box, const std::string& text);
    const std::string& NameOf(int code, int kind) const;
    void UseDefaults();
    void UseBindings(const KeyBindingFile::Set& bindings);
    void ApplyCapture();
    void ResetCapture();
    bool IsBound(int code) const;
    // Scans the actions first..last; the first code no binding holds, else 0.
    int FirstFreePress(int first, int last, int codeOffset);
    void WaitAgain();

    int captureState = kIdle;
    int capturedCode = 0;
    int capturedKind = kKindNone;
    int selectedBox = -1;
    int bindingCodes[kBindingCount];
    int bindingKinds[kBindingCount];
    tessel::Input* captureInput = nullptr;
    std::string* keyNames;
};
