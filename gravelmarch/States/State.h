#pragma once
// One program state (a menu screen, the lobby, the match): entered when it becomes current, updated once a
// frame while it is, left when another takes its place. Every state changes state through the StateMachine
// that owns it, and reads its keys and buttons through its own action map, made by the input manager (which
// owns and frees it).
namespace tessel {
class Input;
}

class StateMachine;

class State {
public:
    explicit State(StateMachine* owner);
    virtual ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    virtual void Enter() = 0;
    virtual void Update() = 0;
    virtual void Exit() = 0;

    StateMachine* GetOwner() const { return owner; }
    tessel::Input* GetInput() const { return input; }

protected:
    StateMachine* owner;
    tessel::Input* input;
};
