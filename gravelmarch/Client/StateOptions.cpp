/*
 * Shows the sound volumes and the tooltip switch, applies changes to them, and runs the capture of
 * key bindings. Enter copies the current volumes and flag into the controls; after that OnEvent
 * carries each change from a control back to the audio manager or the flag. Bindings take another
 * path: loaded in the constructor, captured in Update and committed in Exit.
 */
#include "gravelmarch/Client/StateOptions.h"

#include "core/Audio/AudioManager.h"
#include "core/GUI/DXCheckBox.h"
#include "core/GUI/DXCheckBoxGroup.h"
#include "core/GUI/DXDialog.h"
#include "core/GUI/DXSlider.h"
#include "core/LuaEnv.h"
#include "core/LuaLookup.h"
#include "core/Singleton.h"
#include "gravelmarch/Client/StateFactory.h"
#include "gravelmarch/Client/StateMainMenu.h"

namespace {

tessel::AudioManager& Audio()
{
    return tessel::Singleton<tessel::AudioManager>::Instance();
}

// Null when the dialog is missing or the control under that id is not of the type asked for, so
// each caller tests the result.
template <class Control>
Control* ControlOf(tessel::DXDialog* dialog, const char* global)
{
    return dialog != nullptr ? dynamic_cast<Control*>(dialog->GetControl(tessel::GetLuaInt(global))) : nullptr;
}

}  // namespace

StateOptions::StateOptions(StateMachine* owner) : MenuState(owner), eventHandler(this)
{
    BindEscape();
    bindings.Load();
}

void StateOptions::Enter()
{
    Background().ShowBackground();
    ShowDialog("GUI_OPTIONS_DIALOG", eventHandler);
    ShowVolumes();
    ShowTooltipFlag();
}

// Read from the audio manager on each Enter, so the sliders also show volumes set elsewhere.
void StateOptions::ShowVolumes() const
{
    tessel::DXDialog* dialog = FindDialog("GUI_OPTIONS_DIALOG");
    if (auto* sfx = ControlOf<tessel::DXSlider>(dialog, "GUI_OPTIONS_SFXVOL"))
        sfx->SetValue(SliderValueOf(Audio().GetSFXVolume()));
    if (auto* music = ControlOf<tessel::DXSlider>(dialog, "GUI_OPTIONS_MUSICVOL"))
        music->SetValue(SliderValueOf(Audio().GetMusicVolume()));
}

void StateOptions::ShowTooltipFlag() const
{
    auto* group = ControlOf<tessel::DXCheckBoxGroup>(FindDialog("GUI_OPTIONS_DIALOG"), "GUI_OPTIONS_TOGGLE_TOOLTIPS");
    if (group == nullptr)
        return;
    // The box toggles itself when clicked.
    group->SetConsumeInput(false);
    // Only the first box of the group stands for the flag.
    const std::vector<tessel::DXCheckBox*> boxes = group->GetBoxes();
    if (boxes.empty())
        return;
    if (tooltipsEnabled)
        boxes.front()->Check();
    else
        boxes.front()->Uncheck();
}

void StateOptions::Update()
{
    Background().AnimateBackground();
    // The capture asks for input before Esc is looked at, so Esc can become a binding.
    bindings.Update();
    if (WasEscapePressed())
        ChangeTo(kStateMainMenu);
}

void StateOptions::Exit()
{
    Background().HideBackground();
    HideDialog("GUI_OPTIONS_DIALOG");
    // Back and Esc both leave through here, so either one commits the captured bindings.
    bindings.Commit();
}

void StateOptions::OnEvent(tessel::DXControl* sender, int event)
{
    if (event == tessel::EVENT_MOUSE_ENTER) {
        PlayHoverSound();
        return;
    }
    // Null for anything but a slider, so a control of another type is ignored below.
    auto* slider = dynamic_cast<tessel::DXSlider*>(sender);
    if (IsControl(sender, "GUI_OPTIONS_SFXVOL")) {
        if (event == tessel::EVENT_SLIDER_DRAG && slider != nullptr) {
            // The volume is set before the sample sound is played, so the player hears the new
            // level while dragging.
            Audio().SetSFXVolume(VolumeOf(slider->GetValue()));
            tessel::Singleton<tessel::LuaEnv>::Instance().DoString("emit2D( SFX_MINIGUN_FIRE1 )");
        }
    } else if (IsControl(sender, "GUI_OPTIONS_MUSICVOL")) {
        if (event == tessel::EVENT_SLIDER_DRAG && slider != nullptr)
            Audio().SetMusicVolume(VolumeOf(slider->GetValue()));
    } else if (IsControl(sender, "GUI_OPTIONS_BACK")) {
        if (event == tessel::EVENT_CLICKED) {
            ChangeTo(kStateMainMenu);
            PlayClickSound();
        }
    } else if (IsControl(sender, "GUI_OPTIONS_TOGGLE_TOOLTIPS")) {
        // The group raises events of its own under the same id; only the box has a checked state.
        if (auto* box = dynamic_cast<tessel::DXCheckBox*>(sender))
            tooltipsEnabled = box->IsChecked();
    }
}
