#include "core/Console.h"

#include "core/Input/DXInputManager.h"
#include "core/Input/Input.h"
#include "core/LuaEnv.h"
#include "core/LuaStack.h"
#include "core/Renderer/Renderer.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/SpriteNode.h"
#include "core/Renderer/SpriteTexture.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"

namespace tessel {

namespace {

constexpr int kKeyUp = 200, kKeyDown = 208, kKeyGrave = 41, kKeyReturn = 28, kKeyBackspace = 14, kKeyEscape = 1;
constexpr char kFirstTyped = 32, kLastTyped = 125;  // the tilde (126) and control characters are never typed
constexpr float kRepeatQuantum = 0.001f;
constexpr int kPromptGap = 10;

const ColorRGBA kPanelColour(0.76f, 0.05f, 0.0f, 0.9f);
const ColorRGBA kOutputColour(0.0f, 1.0f, 0.0f, 1.0f);
const ColorRGBA kPromptColour(1.0f, 1.0f, 0.0f, 1.0f);
const ColorRGBA kScreenTextColour(1.0f, 0.0f, 0.0f, 1.0f);

DXInputManager& InputService()
{
    return Singleton<DXInputManager>::Instance();
}

// The message a failed chunk left on top of the stack; an error value that is not text is named by its type.
std::string ErrorText(lua_State* state)
{
    if (const char* text = lua_tostring(state, -1))
        return text;
    return std::string("(error object is a ") + luaL_typename(state, -1) + " value)";
}

}  // namespace

Console::Console() : lua(Singleton<LuaEnv>::Instance()) {}

// The panel's sprite may still be listed by the scene, which is never drawn again by then.
Console::~Console()
{
    if (&GetScriptConsole() == this)
        SetScriptConsole(nullptr);
    delete background;
}

void Console::Init(const std::string& textureName, Scene* scene, Renderer* renderer, unsigned maximumLines,
                   float screenWidth, float screenHeight)
{
    this->maximumLines = maximumLines;
    background = new SpriteNode();
    background->texture = Singleton<ResourceManager>::Instance().Get<SpriteTexture>(textureName, true);
    // One texel of the sheet, stretched over the panel.
    background->sourceRect[0] = 25;
    background->sourceRect[1] = 25;
    background->sourceRect[2] = 26;
    background->sourceRect[3] = 26;
    background->color = kPanelColour;
    if (scene != nullptr)
        scene->AddNode(background);
    hiddenY = screenHeight * -0.5f;
    shownY = 0.0f;
    background->SetPosition(math::Vector3(0.0f, hiddenY, 1.0f));
    const float bufferWidth = renderer != nullptr ? static_cast<float>(renderer->GetWidth()) : screenWidth;
    const float bufferHeight = renderer != nullptr ? static_cast<float>(renderer->GetHeight()) : screenHeight;
    background->scale[0] = bufferWidth;
    background->scale[1] = bufferHeight * 0.5f;
    background->scale[2] = 1.0f;
    this->screenWidth = screenWidth;
    this->screenHeight = screenHeight;
    slideStep = 5.0f;
    this->renderer = renderer;
    this->scene = scene;

    inputContext = InputService().CreateInput();
    inputContext->MapActionToKey(kUp, Key(kKeyUp));
    inputContext->MapActionToKey(kDown, Key(kKeyDown));
    inputContext->MapActionToKey(kGrave, Key(kKeyGrave));
    inputContext->MapActionToKey(kReturn, Key(kKeyReturn));
    inputContext->MapActionToKey(kBackspace, Key(kKeyBackspace));
    inputContext->MapActionToKey(kEscape, Key(kKeyEscape));
    repeatTimer.Reset();
    SetScriptConsole(this);
}

void Console::Update()
{
    if (inputContext == nullptr)
        return;
    DXInputManager& manager = InputService();
    if (manager.GetActiveInput() == nullptr)
        manager.SetActiveInput(inputContext);
    if (inputContext->WasActionPressed(kGrave)) {
        Toggle();
        if (!visible)
            input.clear();
        return;
    }
    if (visible && HandleEditKeys())
        return;
    manager.ReleaseActiveInput(inputContext);
}

bool Console::HandleEditKeys()
{
    if (inputContext->WasActionPressed(kReturn)) {
        Execute();
        return true;
    }
    CountRepeatTime();
    if (HandleBackspace())
        return true;
    if (inputContext->WasActionPressed(kDown)) {
        RecallHistory(true);
        return true;
    }
    if (inputContext->WasActionPressed(kUp)) {
        RecallHistory(false);
        return true;
    }
    if (inputContext->WasActionPressed(kEscape))
        visible = false;
    TypeCharacter();
    return visible;
}

// The history turns like a ring: down takes the newest entry and moves it to the front, up takes the oldest and
// moves it to the back.
void Console::RecallHistory(bool newest)
{
    input.clear();
    if (history.empty())
        return;
    input = newest ? history.back() : history.front();
    if (newest) {
        history.pop_back();
        history.push_front(input);
    } else {
        history.pop_front();
        history.push_back(input);
    }
}

// The countdown falls by the time gathered over two frames each second frame, so by about half the time that
// passes: holding backspace deletes one character about every tenth of a second.
void Console::CountRepeatTime()
{
    static float accumulator = static_cast<float>(repeatTimer.GetElapsedSeconds());
    if (accumulator < kRepeatQuantum) {
        accumulator += static_cast<float>(repeatTimer.GetElapsedSeconds());
        return;
    }
    backspaceCountdown -= accumulator;
    accumulator = 0.0f;
    repeatTimer.Reset();
}

bool Console::HandleBackspace()
{
    if (!inputContext->IsActionDown(kBackspace) || backspaceCountdown > 0.0f)
        return false;
    if (!input.empty())
        input.pop_back();
    backspaceCountdown = kBackspaceRepeat;
    return true;
}

void Console::TypeCharacter()
{
    const char typed = inputContext->GetTypedChar();
    if (typed >= kFirstTyped && typed <= kLastTyped)
        input.push_back(typed);
}

void Console::Execute()
{
    lua_State* state = lua.GetState();
    if (!visible || input.empty() || state == nullptr)
        return;
    StackGuard guard(state);
    int status = luaL_loadbuffer(state, input.data(), input.size(), nullptr);
    if (status == LUA_OK)
        status = lua_pcall(state, 0, 0, 0);
    output.push_back(input);
    history.push_back(input);
    input.clear();
    if (status != LUA_OK)
        output.push_back("ERROR: " + ErrorText(state));
    TrimOutput();
}

void Console::AddOutput(const std::string& line)
{
    output.push_back(line);
    TrimOutput();
}

void Console::TrimOutput()
{
    while (output.size() > maximumLines)
        output.pop_front();
}

void Console::DrawScreenText(float x, float y, const std::string& text)
{
    if (renderer != nullptr)
        renderer->DrawText(static_cast<int>(x), static_cast<int>(y), kScreenTextColour, text.c_str());
}

void Console::Render()
{
    if (renderer == nullptr || background == nullptr)
        return;
    const int lineHeight = renderer->MeasureTextHeight(renderer->GetFont(), "Console");
    SlideBackground();
    const float bottom = screenHeight / 2.0f + background->GetPosition().y;
    DrawLines(bottom, lineHeight);
    const int promptY = static_cast<int>(bottom) - lineHeight;
    renderer->DrawText(0, promptY, kPromptColour, kPrompt);
    const int inputX = renderer->MeasureTextWidth(renderer->GetFont(), kPrompt) + kPromptGap;
    renderer->DrawText(inputX, promptY, kPromptColour, input.c_str());
}

// Whole steps a frame, unclamped: the panel may pass its end by less than one step.
void Console::SlideBackground()
{
    math::Vector3 position = background->GetPosition();
    if (visible && position.y < shownY)
        position.y += slideStep;
    else if (!visible && position.y > hiddenY)
        position.y -= slideStep;
    else
        return;
    background->SetPosition(math::Vector3(position.x, position.y, 1.0f));
}

// The newest line lowest, each older one a line higher (lines above the screen are queued all the same).
void Console::DrawLines(float bottom, int lineHeight)
{
    float y = bottom - 2.0f * static_cast<float>(lineHeight);
    for (auto line = output.rbegin(); line != output.rend(); ++line) {
        renderer->DrawText(0, static_cast<int>(y), kOutputColour, line->c_str());
        y -= static_cast<float>(lineHeight);
    }
}

}  // namespace tessel
