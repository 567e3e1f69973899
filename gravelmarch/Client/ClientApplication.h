#pragma once
// The client program's application: the game's window, 800 x 600 at the top-left corner of the screen.
#include "core/Application.h"

class ClientApplication : public tessel::Application {
public:
    ClientApplication();
};

// The client's start-up callback: creates the application and names the entry that runs it.
void CreateClientApplication();
