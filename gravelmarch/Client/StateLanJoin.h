#pragma once
// The client's screen for the list of servers on the local network (state 6), still to be written: entering it returns to the main menu.
#include "gravelmarch/Client/UnfinishedState.h"

class StateLanJoin : public UnfinishedState {
public:
    explicit StateLanJoin(StateMachine* owner) : UnfinishedState(owner, "The server list") {}
};
