#pragma once
// The server program's application: a small window of its own, 320 x 240; on a machine without a display it
// runs without one. Like the client's, it will derive from the engine's graphics application layer; the lobby,
// the match and the server connection come in its constructor and Init.
#include "core/Application.h"

class ServerApplication : public tessel::Application {
public:
    ServerApplication();
};

// The server's start-up callback: creates the application and names the entry that runs it.
void CreateServerApplication();
