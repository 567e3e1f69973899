#pragma once
// The internet screen (state 5), reached only as the scripts' first state: the game cannot join over the
// internet. The control with id 1 leads to the multiplayer entry.
#include "gravelmarch/Client/NotImplementedScreen.h"

class StateInternetJoin : public NotImplementedScreen {
public:
    using JoinEvent = Events;

    explicit StateInternetJoin(StateMachine* owner);
};
