#pragma once
// The main menu (state 1): GUI_MAINMENU_DIALOG over the menu background, a picture with a magnified band that
// sweeps down it. The background is this state's, and every menu screen shows, animates and hides it through
// here. Start, Options and Credits lead to states 2, 10 and 11; Quit and Esc end the program. The constructor
// also makes the menu font (from "fontSize", "isBold", "isItalic" and "fontFace") the renderer's current one,
// which every later text uses.
#include "core/Timer.h"
#include "gravelmarch/Client/MenuState.h"

#include <string>

namespace tessel {
class SpriteNode;
}

class StateMainMenu : public MenuState {
public:
    static constexpr const char* kBackgroundTexture = "main_menu.dds";
    // Rows the band grows to (plus one) before it moves, the row past which it starts again, and its steps' pace.
    static constexpr int kBandRows = 150;
    static constexpr int kBandEnd = 600;
    static constexpr float kBandStepSeconds = 0.01f;
    static constexpr float kBandX = -15.0f;
    static constexpr float kBandDepth = 0.01f;

    explicit StateMainMenu(StateMachine* owner);
    ~StateMainMenu() override;

    void Enter() override;
    void Update() override;
    void Exit() override;

    void ShowBackground();
    void HideBackground();
    // At most one step of the band a call, once 0.01 s have passed since the last.
    void AnimateBackground();

    // A line shown on the menu until it is left (why a screen could not be opened).
    void SetNotice(const std::string& text) { notice = text; }
    const std::string& GetNotice() const { return notice; }

    tessel::SpriteNode* GetPicture() const { return picture; }
    tessel::SpriteNode* GetBand() const { return band; }
    int GetFont() const { return font; }

    using MenuEvents = StateEvents<StateMainMenu>;
    void OnEvent(tessel::DXControl* sender, int event);

private:
    void StepBand();
    void DrawNotice() const;

    MenuEvents eventHandler;
    tessel::SpriteNode* picture;
    tessel::SpriteNode* band;
    tessel::Timer backgroundTimer;
    int font = -1;
    std::string notice;
};
