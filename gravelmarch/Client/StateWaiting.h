#pragma once
// The client's screen for the lobby (state 9), still to be written: entering it returns to the main menu.
#include "gravelmarch/Client/UnfinishedState.h"

class StateWaiting : public UnfinishedState {
public:
    explicit StateWaiting(StateMachine* owner) : UnfinishedState(owner, "The lobby") {}
};
