/*
 * Runs the main menu and keeps the background that the other menu screens borrow. Two sprites over
 * the same texture make it: a still picture, and a band whose source rectangle StepBand grows and
 * then moves. They are built once with the state; ShowBackground and HideBackground only put them
 * into the GUI context and take them out, so a screen has to call both, and AnimateBackground each
 * frame in between.
 */
#include "gravelmarch/Client/StateMainMenu.h"

#include "core/GUI/DXDialogManager.h"
#include "core/GUI/DXGUIContext.h"
#include "core/LuaEnv.h"
#include "core/Renderer/Renderer.h"
#include "core/Renderer/SpriteNode.h"
#include "core/Renderer/SpriteTexture.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "gravelmarch/Client/StateFactory.h"

namespace {

constexpr int kNoticeX = 20, kNoticeY = 560;
const tessel::ColorRGBA kNoticeColour(1.0f, 0.85f, 0.3f, 1.0f);

tessel::DXGUIContext* GuiContext()
{
    return tessel::Singleton<tessel::DXDialogManager>::Instance().GetContext();
}

// Each call makes a sprite of its own, which the caller has to release and delete.
tessel::SpriteNode* MakeBackgroundSprite()
{
    auto* sprite = new tessel::SpriteNode();
    // Without its picture the sprite draws nothing; the texture names the missing file.
    sprite->texture = tessel::Singleton<tessel::ResourceManager>::Instance().Get<tessel::SpriteTexture>(
        StateMainMenu::kBackgroundTexture, true);
    sprite->clamped = false;
    sprite->collidable = false;
    return sprite;
}

void SetRect(tessel::SpriteNode* sprite, int left, int top, int right, int bottom)
{
    sprite->sourceRect[0] = left;
    sprite->sourceRect[1] = top;
    sprite->sourceRect[2] = right;
    sprite->sourceRect[3] = bottom;
}

// Keeps x and y, so the band goes on from the row it had reached when the background is shown
// again.
void SetDepth(tessel::SpriteNode* sprite, float depth)
{
    math::Vector3 position = sprite->GetPosition();
    position.z = depth;
    sprite->SetPosition(position);
}

}  // namespace

StateMainMenu::StateMainMenu(StateMachine* owner)
    : MenuState(owner), eventHandler(this), picture(MakeBackgroundSprite()), band(MakeBackgroundSprite())
{
    // The picture's last row is left out: 599 rows, not 600.
    SetRect(picture, 0, 0, 800, 599);
    SetRect(band, 0, 0, 800, 0);
    band->scale[0] = 1.1f;
    band->scale[1] = 1.1f;
    band->scale[2] = 1.0f;
    band->SetPosition(math::Vector3(kBandX, 0.0f, kBandDepth));
    BindEscape();

    // Without a context or renderer no font is made and font stays -1.
    tessel::DXGUIContext* context = GuiContext();
    tessel::Renderer* renderer = context != nullptr ? context->GetRenderer() : nullptr;
    if (renderer != nullptr) {
        const tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
        font = renderer->CreateFont(lua.GetGlobalInt("fontSize"), lua.GetGlobalBool("isBold"),
                                    lua.GetGlobalBool("isItalic"), lua.GetGlobalString("fontFace").c_str());
        renderer->SetFont(font);
    }
}

// The sprites leave the context before they are deleted, or it would keep pointers to freed nodes.
StateMainMenu::~StateMainMenu()
{
    HideBackground();
    for (tessel::SpriteNode* sprite : {picture, band}) {
        sprite->ReleaseTexture();
        delete sprite;
    }
}

void StateMainMenu::Enter()
{
    ShowBackground();
    ShowDialog("GUI_MAINMENU_DIALOG", eventHandler);
    backgroundTimer.Reset();
}

void StateMainMenu::Update()
{
    AnimateBackground();
    DrawNotice();
    if (WasEscapePressed())
        PostQuitMessage(0);
}

void StateMainMenu::Exit()
{
    HideDialog("GUI_MAINMENU_DIALOG");
    HideBackground();
    notice.clear();
}

void StateMainMenu::ShowBackground()
{
    tessel::DXGUIContext* context = GuiContext();
    if (context == nullptr)
        return;
    for (tessel::SpriteNode* sprite : {picture, band}) {
        // HasNode keeps a sprite from being added twice when the background is already up.
        if (!context->HasNode(sprite))
            context->AddNode(sprite);
        SetDepth(sprite, 0.0f);
    }
}

void StateMainMenu::HideBackground()
{
    tessel::DXGUIContext* context = GuiContext();
    if (context == nullptr)
        return;
    context->RemoveNode(picture);
    context->RemoveNode(band);
}

void StateMainMenu::AnimateBackground()
{
    // Late frames are not made up for: after 0.05 s the band moves one step, not five, and Reset
    // drops the rest of the time.
    if (backgroundTimer.GetElapsedSeconds() < kBandStepSeconds)
        return;
    backgroundTimer.Reset();
    StepBand();
}

// The first 151 steps grow the band from no rows to rows 0 to 151. Then each step moves it down a
// row, 1 to 151, 2 to 152, and its y position follows top. When top reaches 601 the band starts
// again empty, 752 steps after it began, so a full sweep takes at least 7.52 s.
void StateMainMenu::StepBand()
{
    int& top = band->sourceRect[1];
    int& bottom = band->sourceRect[3];
    if (bottom > kBandRows) {
        ++top;
        band->SetPosition(math::Vector3(kBandX, static_cast<float>(top), kBandDepth));
        bottom = top + kBandRows;
    } else {
        ++bottom;
    }
    if (top > kBandEnd) {
        top = 0;
        bottom = 0;
        band->SetPosition(math::Vector3(kBandX, 0.0f, kBandDepth));
    }
}

void StateMainMenu::DrawNotice() const
{
    tessel::DXGUIContext* context = GuiContext();
    if (notice.empty() || context == nullptr || context->GetRenderer() == nullptr)
        return;
    context->GetRenderer()->DrawText(kNoticeX, kNoticeY, kNoticeColour, notice.c_str());
}

void StateMainMenu::OnEvent(tessel::DXControl* sender, int event)
{
    if (!HoverOrClick(event))
        return;
    // Played before the sender is looked at, so a control no branch names clicks as well.
    PlayClickSound();
    if (IsControl(sender, "GUI_MAINMENU_START"))
        ChangeTo(kStatePlayerMode);
    else if (IsControl(sender, "GUI_MAINMENU_OPTIONS"))
        ChangeTo(kStateOptions);
    else if (IsControl(sender, "GUI_MAINMENU_CREDITS"))
        ChangeTo(kStateCredits);
    else if (IsControl(sender, "GUI_MAINMENU_QUIT"))
        PostQuitMessage(0);
}
