#pragma once
// The options screen (state 10): GUI_OPTIONS_DIALOG over the menu background, with the sound-effect and music
// volume sliders, the check box that turns the heads-up display's tooltips on and off, and the five key-binding
// boxes of its ControlBindings. Back and Esc return to the main menu; leaving writes the bindings back. The
// tooltip flag lasts for the program's run; bindings changed here reach the player's action map at the next
// start of the program, when the first match applies them.
#include "gravelmarch/Client/ControlBindings.h"
#include "gravelmarch/Client/MenuState.h"

#include <vector>

class StateOptions : public MenuState {
public:
    explicit StateOptions(StateMachine* owner);

    void Enter() override;
    void Update() override;
    void Exit() override;

    // The player-input service's map gets the bindings, in binding order of `actionIds`.
    void ApplyBindings(tessel::Input* input, const std::vector<int>& actionIds) const { bindings.Apply(input, actionIds); }

    bool AreTooltipsEnabled() const { return tooltipsEnabled; }
    const ControlBindings& GetBindings() const { return bindings; }

    // A volume in hundredths of a decibel as the slider shows it (0..100 covers -2500..0), and back.
    static int SliderValueOf(int volume) { return (volume + 2500) / 25; }
    static int VolumeOf(int sliderValue) { return (sliderValue - 100) * 25; }

    using OptionEvents = StateEvents<StateOptions>;
    void OnEvent(tessel::DXControl* sender, int event);

private:
    void ShowVolumes() const;
    void ShowTooltipFlag() const;

    OptionEvents eventHandler;
    ControlBindings bindings;
    bool tooltipsEnabled = true;
};
