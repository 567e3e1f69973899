#pragma once
// The active-context rule around one state's keyboard and mouse queries: the state's action map becomes the
// active context when none is, and is given back at the end of the scope if it still is. While another user
// holds the context (the open console, a control taking a click) the state sees no input.
namespace tessel {
class Input;
}

class InputFocus {
public:
    explicit InputFocus(tessel::Input* input);
    ~InputFocus();
    InputFocus(const InputFocus&) = delete;
    InputFocus& operator=(const InputFocus&) = delete;

    // True when the map is the active context, so its queries see this frame's input.
    explicit operator bool() const { return held; }

private:
    tessel::Input* input;
    bool held;
};
