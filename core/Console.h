#pragma once
// The client's Lua console: a half-screen panel that slides down from the top when the grave key is pressed,
// shows the latest output lines above the prompt "Console >> " and runs each typed line as a Lua chunk in the
// program's one Lua state. A line that fails shows "ERROR: " and Lua's message, and the program goes on.
// While the panel is open it keeps the input manager's active context, so nothing else sees the keyboard.
//
// A singleton of the engine's facility, made by the client's application (which makes LuaEnv through it);
// ClientApplication::Init calls Init, and every frame calls Update and then Render. From Init on it is the
// script console: scripts write to it with "conout" and "stackdump" and draw a text for one frame with
// "screenout".
#include "core/ScriptConsole.h"
#include "core/Timer.h"

#include <deque>
#include <string>

namespace tessel {

class Input;
class LuaEnv;
class Renderer;
class Scene;
class SpriteNode;

class Console : public ScriptConsole {
public:
    enum Action : unsigned { kUp = 0, kDown = 1, kGrave = 2, kReturn = 3, kBackspace = 4, kEscape = 5 };
    static constexpr const char* kPrompt = "Console >> ";
    static constexpr float kBackspaceRepeat = 0.05f;

    Console();
    ~Console() override;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    void Init(const std::string& textureName, Scene* scene, Renderer* renderer, unsigned maximumLines,
              float screenWidth, float screenHeight);
    void Update();
    void Render();
    void Execute();
    void Toggle() { visible = !visible; }

    // A line of script output, the oldest dropped once there are more than the maximum.
    void AddOutput(const std::string& line);
    // Queues a text for this frame in red at the pixel position (nothing before Init).
    void DrawScreenText(float x, float y, const std::string& text);
    void AppendLine(const std::string& text) override { AddOutput(text); }
    void ShowForOneFrame(float x, float y, const std::string& text) override { DrawScreenText(x, y, text); }

    bool IsVisible() const { return visible; }
    const std::deque<std::string>& GetOutput() const { return output; }
    const std::deque<std::string>& GetHistory() const { return history; }
    const std::string& GetInputLine() const { return input; }
    void SetInputLine(const std::string& line) { input = line; }
    unsigned GetMaximumLines() const { return maximumLines; }
    SpriteNode* GetBackground() const { return background; }
    Input* GetInputContext() const { return inputContext; }
    float GetBackspaceCountdown() const { return backspaceCountdown; }

private:
    // Each returns true when it used this frame's input and the update ends there.
    bool HandleEditKeys();
    bool HandleBackspace();
    void RecallHistory(bool newest);
    void CountRepeatTime();
    void TypeCharacter();
    void TrimOutput();
    void SlideBackground();
    void DrawLines(float bottom, int lineHeight);

    std::deque<std::string> output;
    std::deque<std::string> history;
    std::string input;
    unsigned maximumLines = 10;
    bool visible = false;
    float hiddenY = 0.0f;
    float shownY = 0.0f;
    float slideStep = 5.0f;
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
    float backspaceCountdown = 0.0f;
    Timer repeatTimer;
    SpriteNode* background = nullptr;
    Renderer* renderer = nullptr;
    Scene* scene = nullptr;
    Input* inputContext = nullptr;
    LuaEnv& lua;
};

}  // namespace tessel
