/*
 * Holds a borrowed pointer to the current state and forwards updates to it, with switches running
 * synchronously inside the caller.
 */
#include "gravelmarch/States/StateMachine.h"

#include "gravelmarch/States/State.h"

#include <cstdio>

StateMachine::StateMachine()
{
    RegisterStateMachine(this);
}

void StateMachine::SetInitialState(State* state)
{
    if (state == nullptr)
        return;
    current = state;
    current->Enter();
}

void StateMachine::ChangeState(State* state)
{
    if (state == nullptr) {
        std::fprintf(stderr, "StateMachine: a change to no state was refused; the current state stays\n");
        return;
    }
    if (state == current)
        return;
    if (current != nullptr)
        current->Exit();
    // Set before Enter, so that a ChangeState made from inside Enter exits this new state, not the
    // old one.
    current = state;
    current->Enter();
}

void StateMachine::Update()
{
    if (current != nullptr)
        current->Update();
}
