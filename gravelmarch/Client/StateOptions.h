#pragma once
// The client's screen for the options and key bindings (state 10), still to be written: entering it returns to the main menu.
#include "gravelmarch/Client/UnfinishedState.h"

class StateOptions : public UnfinishedState {
public:
    explicit StateOptions(StateMachine* owner) : UnfinishedState(owner, "The options") {}
};
