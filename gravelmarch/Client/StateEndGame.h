#pragma once
// The client's screen for the end of a match (state 12), still to be written: entering it returns to the main menu.
// The lobby and the match already mark why it is entered.
#include "gravelmarch/Client/UnfinishedState.h"

class StateEndGame : public UnfinishedState {
public:
    explicit StateEndGame(StateMachine* owner) : UnfinishedState(owner, "The end of the match") {}

    // The connection to the server was lost (the screen then says so instead of who won).
    void SetDisconnected(bool lost) { disconnected = lost; }
    bool IsDisconnected() const { return disconnected; }

private:
    bool disconnected = false;
};
