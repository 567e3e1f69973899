#include "gravelmarch/States/State.h"

#include "core/Input/DXInputManager.h"
#include "core/Singleton.h"

State::State(StateMachine* owner)
    : owner(owner), input(tessel::Singleton<tessel::DXInputManager>::Instance().CreateInput())
{
}

// The action map stays with the input manager.
State::~State() = default;
