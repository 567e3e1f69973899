#pragma once
// The single-player screen (state 4): the game has no single-player mode. The control with id 1 returns to the
// player-mode choice.
#include "gravelmarch/Client/NotImplementedScreen.h"

class StateSinglePlayer : public NotImplementedScreen {
public:
    using SingleEvent = Events;

    explicit StateSinglePlayer(StateMachine* owner);
};
