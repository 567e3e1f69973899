#pragma once
// The states of one program by id, 0 to count - 1: each is made by the program's maker on its first request and
// kept until the table goes, which deletes them in id order without running their Exit. Each program's
// StateFactory is one of these with its own ids and maker.
#include <vector>

class State;
class StateMachine;

class StateTable {
public:
    // Makes the state of an id in 0..count - 1 for its owner (null when the program has none of that id).
    using Maker = State* (*)(int id, StateMachine* owner);

    StateTable(int count, Maker make);
    ~StateTable();
    StateTable(const StateTable&) = delete;
    StateTable& operator=(const StateTable&) = delete;

    // The machine every state made from now on changes state through.
    void SetOwner(StateMachine* machine) { owner = machine; }
    StateMachine* GetOwner() const { return owner; }

    // The state of that id, made now if it was never asked for; null for an id outside the table (nothing is made).
    State* GetState(int id);
    // The state of that id if it was made, else null; makes nothing.
    State* FindState(int id) const;

private:
    bool Holds(int id) const { return id >= 0 && id < static_cast<int>(states.size()); }

    std::vector<State*> states;
    Maker make;
    StateMachine* owner = nullptr;
};
