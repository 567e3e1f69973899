#include "gravelmarch/Server/StateFactory.h"

#include "core/Singleton.h"
#include "gravelmarch/Server/StateGame.h"
#include "gravelmarch/Server/StateLobby.h"
#include "gravelmarch/States/StateMachine.h"

StateFactory::StateFactory() : states(kStateCount, nullptr) {}

StateFactory::~StateFactory()
{
    for (State*& state : states) {
        delete state;
        state = nullptr;
    }
}

State* StateFactory::GetState(int id)
{
    if (id < 0 || id >= kStateCount)
        return nullptr;
    State*& state = states[static_cast<std::size_t>(id)];
    if (state == nullptr) {
        if (id == kStateLobby)
            state = new StateLobby(owner);
        else
            state = new StateGame(owner);
    }
    return state;
}

State* StateFactory::FindState(int id) const
{
    return id >= 0 && id < kStateCount ? states[static_cast<std::size_t>(id)] : nullptr;
}

void RegisterStateMachine(StateMachine* machine)
{
    tessel::Singleton<StateFactory>::Instance().SetOwner(machine);
}
