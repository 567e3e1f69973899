/*
 * Only gives NotImplementedScreen the player-mode choice as its state; the behaviour is all there.
 */
#include "gravelmarch/Client/StateSinglePlayer.h"

#include "gravelmarch/Client/StateFactory.h"

StateSinglePlayer::StateSinglePlayer(StateMachine* owner) : NotImplementedScreen(owner, kStatePlayerMode) {}
