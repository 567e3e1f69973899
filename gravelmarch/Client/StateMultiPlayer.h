#pragma once
// The multiplayer entry (state 3): starts the network layer and the client connection, then passes at once to
// the direct-connect screen (state 7) from inside its own Enter, so it is never current at the end of a frame.
#include "gravelmarch/Client/MenuState.h"

class StateMultiPlayer : public MenuState {
public:
    static constexpr const char* kConnectionName = "Default Name";

    explicit StateMultiPlayer(StateMachine* owner);

    void Enter() override;
    // Reached only if the state stays current after its Enter: Esc goes back and ends the network layer.
    void Update() override;
    void Exit() override;

    // Starts the network layer and opens the client connection (each only once); false, said on standard
    // error, when the connection could not be opened.
    static bool StartNetwork();
};
