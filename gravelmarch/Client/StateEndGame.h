#pragma once
// The client's screen for the end of a match (state 12), still to be written: entering it returns to the main menu.
#include "gravelmarch/Client/UnfinishedState.h"

class StateEndGame : public UnfinishedState {
public:
    explicit StateEndGame(StateMachine* owner) : UnfinishedState(owner, "The end of the match") {}
};
