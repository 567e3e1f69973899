#pragma once
// The server program's application: a small window of its own, 320 x 240, on the engine's
// application layer; on a machine without a display it runs on the null window and the null
// graphics device. It draws nothing (scene drawing is off) and shares the mouse. After start-up
// it listens on the server port and alternates between its lobby and its match for as long as it
// runs; a turn of its loop that finds nothing to do waits for its sockets for at most a
// millisecond, so an idle server does not hold a processor.
#include <memory>

#include "core/DXApplication.h"
#include "core/ScriptLoader.h"

class StateMachine;

class ServerApplication : public tessel::DXApplication {
public:
    static constexpr const char* kMediaPath = "../../media/";
    static constexpr const char* kServerName = "Gravelmarch Server";
    static constexpr int kIdleWaitMs = 1;

    ServerApplication();
    ~ServerApplication() override;

    // False (the program ends with a non-zero status) when the scripts do not load or the server
    // port cannot be taken; the reason is on standard error.
    bool Init() override;
    void Frame() override;
    // Ends the running lobby or match without a word to the clients, closes every socket and
    // empties the world.
    void Shutdown() override;

    StateMachine* GetStateMachine() const { return stateMachine.get(); }

private:
    bool OpenServerConnection();
    void WaitWhileIdle();

    tessel::ScriptLoader scriptLoader;
    std::unique_ptr<StateMachine> stateMachine;
};

// The server's start-up callback: creates the application and names the entry that runs it.
void CreateServerApplication();
