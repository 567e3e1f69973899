/*
 * Turns a state id into a new screen object, as the callback StateFactory gives its StateTable
 * base. RegisterStateMachine supplies the machine that Make passes to each constructor, so it has
 * to run before the first state is requested.
 */
#include "gravelmarch/Client/StateFactory.h"

#include "core/Singleton.h"
#include "gravelmarch/Client/StateCredits.h"
#include "gravelmarch/Client/StateDCJoin.h"
#include "gravelmarch/Client/StateEndGame.h"
#include "gravelmarch/Client/StateInGame.h"
#include "gravelmarch/Client/StateInternetJoin.h"
#include "gravelmarch/Client/StateLanJoin.h"
#include "gravelmarch/Client/StateMainMenu.h"
#include "gravelmarch/Client/StateMultiPlayer.h"
#include "gravelmarch/Client/StateOptions.h"
#include "gravelmarch/Client/StatePlayerMode.h"
#include "gravelmarch/Client/StateSinglePlayer.h"
#include "gravelmarch/Client/StateSplash.h"
#include "gravelmarch/Client/StateWaiting.h"
#include "gravelmarch/States/StateMachine.h"

// A new state needs an id in the enum, a case here and a higher kStateCount: with 13 the ids run
// from 0 to 12. An id without a case gives null.
State* StateFactory::Make(int id, StateMachine* owner)
{
    switch (id) {
    case kStateSplash: return new StateSplash(owner);
    case kStateMainMenu: return new StateMainMenu(owner);
    case kStatePlayerMode: return new StatePlayerMode(owner);
    case kStateMultiPlayer: return new StateMultiPlayer(owner);
    case kStateSinglePlayer: return new StateSinglePlayer(owner);
    case kStateInternetJoin: return new StateInternetJoin(owner);
    case kStateLanJoin: return new StateLanJoin(owner);
    case kStateDCJoin: return new StateDCJoin(owner);
    case kStateInGame: return new StateInGame(owner);
    case kStateWaiting: return new StateWaiting(owner);
    case kStateOptions: return new StateOptions(owner);
    case kStateCredits: return new StateCredits(owner);
    case kStateEndGame: return new StateEndGame(owner);
    default: return nullptr;
    }
}

void RegisterStateMachine(StateMachine* machine)
{
    tessel::Singleton<StateFactory>::Instance().SetOwner(machine);
}
