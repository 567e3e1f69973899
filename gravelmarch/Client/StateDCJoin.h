#pragma once
// The client's screen for joining a server by its address (state 7), still to be written: entering it returns to the main menu.
#include "gravelmarch/Client/UnfinishedState.h"

class StateDCJoin : public UnfinishedState {
public:
    explicit StateDCJoin(StateMachine* owner) : UnfinishedState(owner, "Joining a server") {}
};
