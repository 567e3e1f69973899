/*
 * Gives its base screen the multiplayer entry as the state to go to.
 */
#include "gravelmarch/Client/StateInternetJoin.h"

#include "gravelmarch/Client/StateFactory.h"

StateInternetJoin::StateInternetJoin(StateMachine* owner) : NotImplementedScreen(owner, kStateMultiPlayer) {}
