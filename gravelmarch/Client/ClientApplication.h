#pragma once
// The client program's application: the game's window, 800 x 600 at the top-left corner of the screen, on the
// engine's application layer (input, scene, camera, cursor, rendering; Esc quits, Alt+Enter switches to full
// screen and back). The client's own start-up (scripts, console, audio, dialogs, states) is still to come.
#include "core/DXApplication.h"

class ClientApplication : public tessel::DXApplication {
public:
    static constexpr const char* kMediaPath = "../../media/";

    ClientApplication();

    bool Init() override;
};

// The client's start-up callback: creates the application and names the entry that runs it.
void CreateClientApplication();
