#pragma once
// The client program's application: the game's window, 800 x 600 at the top-left corner of the screen.
// Esc (the base's character handler) quits. It sits directly on the window-and-loop base for now; the engine's
// graphics application layer (input manager as the first singleton, scene, camera, cursor) will go between the two,
// and the client's own start-up (scripts, console, audio, dialogs, states) into its constructor and Init.
#include "core/Application.h"

class ClientApplication : public tessel::Application {
public:
    ClientApplication();
};

// The client's start-up callback: creates the application and names the entry that runs it.
void CreateClientApplication();
