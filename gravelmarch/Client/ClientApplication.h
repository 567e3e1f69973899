#pragma once
// The client program's application: the game's window on the engine's application layer, its console, sound,
// dialogs and program states. Init loads the scripts (a script that fails ends the start-up with a non-zero
// status), switches to full screen unless "config.lua" sets startFullscreen = false (an 800 x 600 window, which
// the tests use), places the console and enters the state "initialGameState" names (the splash when the name
// is missing or no number; none for an id outside 0..12, and the window can still be closed). Each frame runs
// the engine part, the dialogs, the current state, the audio, the console and the scripts' "UpdateTracks".
#include "core/Audio/AudioManager.h"
#include "core/Console.h"
#include "core/DXApplication.h"
#include "core/GUI/DXDialogManager.h"
#include "core/ResourceManager.h"
#include "core/ScriptLoader.h"
#include "gravelmarch/States/StateMachine.h"

#include <luabind/object.hpp>

class ClientApplication : public tessel::DXApplication {
public:
    static constexpr const char* kMediaPath = "../../media/";
    static constexpr const char* kConsoleTexture = "commoncontrols.dds";
    static constexpr unsigned kConsoleLines = 15;

    ClientApplication();
    ~ClientApplication() override;

    bool Init() override;
    void Frame() override;
    void Shutdown() override;

    StateMachine& GetStateMachine() { return stateMachine; }
    const tessel::ScriptLoader& GetScriptLoader() const { return scriptLoader; }

    // The first state's id: "initialGameState" as a whole number, 0 when it is missing or no number.
    static int ReadInitialGameState();

private:
    void ApplyScreenSetting();
    void EnterFirstState();
    void KeepUpdateTracks();
    void CallUpdateTracks();

    tessel::ScriptLoader scriptLoader;
    tessel::singleton_ptr<tessel::Console> consoleRef;
    tessel::singleton_ptr<tessel::AudioManager> audioRef;
    tessel::singleton_ptr<tessel::DXDialogManager> dialogRef;
    // Made before the states, so the states give their pictures back to it before it goes at exit.
    tessel::singleton_ptr<tessel::ResourceManager> resourcesRef;
    StateMachine stateMachine;
    luabind::object updateTracks;
    bool updateTracksFailed = false;
};

// The client's start-up callback: creates the application and names the entry that runs it.
void CreateClientApplication();
