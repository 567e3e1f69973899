/*
 * Makes the server's states on demand for StateTable and hands the factory their owning machine;
 * an id with no case yields null, which ChangeState refuses.
 */
#include "gravelmarch/Server/StateFactory.h"

#include "core/Singleton.h"
#include "gravelmarch/Server/StateGame.h"
#include "gravelmarch/Server/StateLobby.h"
#include "gravelmarch/States/StateMachine.h"

State* StateFactory::Make(int id, StateMachine* owner)
{
    switch (id) {
    case kStateLobby: return new StateLobby(owner);
    case kStateGame: return new StateGame(owner);
    default: return nullptr;
    }
}

void RegisterStateMachine(StateMachine* machine)
{
    tessel::Singleton<StateFactory>::Instance().SetOwner(machine);
}
