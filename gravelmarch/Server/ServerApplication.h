#pragma once
// The server program's application: a small window of its own, 320 x 240, on the engine's application layer;
// on a machine without a display it runs on the null window and the null graphics device. It draws nothing
// (scene drawing is off) and shares the mouse. The lobby, the match and the server connection are still to come.
#include "core/DXApplication.h"

class ServerApplication : public tessel::DXApplication {
public:
    static constexpr const char* kMediaPath = "../../media/";

    ServerApplication();

    bool Init() override;
};

// The server's start-up callback: creates the application and names the entry that runs it.
void CreateServerApplication();
