#pragma once
// Holds the program's current state and switches between states: the old state's Exit runs to its end before
// the new state's Enter begins, both inside the caller (a state's Update, a GUI callback, or a state's own Enter,
// which may change state again at once). The machine neither makes nor deletes states: each program's
// StateFactory makes them on first request and keeps them until exit.
//
// Each program defines RegisterStateMachine once, beside its StateFactory: the machine's constructor calls it so
// that the program's factory (a singleton, made by that call) gives this machine to every state it makes.
class State;

class StateMachine {
public:
    StateMachine();
    // Leaves the current state as it is: no Exit runs.
    ~StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // Makes the state current and enters it; a null state is ignored (the machine stays without a state).
    void SetInitialState(State* state);
    // Exit of the current state, then Enter of the new one; the current state again changes nothing.
    // A null state is refused with a message.
    void ChangeState(State* state);
    // Update of the current state, when there is one.
    void Update();

    State* GetCurrent() const { return current; }

private:
    State* current = nullptr;
};

// Supplied by the program: makes `machine` the owner of the states the program's StateFactory makes.
void RegisterStateMachine(StateMachine* machine);
