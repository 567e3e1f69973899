#pragma once
// The client's program states by id, 0 to 12: each is made on its first request and kept until the program ends,
// when the factory deletes them in id order without running their Exit. A singleton of the engine's facility,
// made by the client's StateMachine, which becomes the owner of every state made here.
#include "gravelmarch/States/StateTable.h"

class State;
class StateMachine;

enum ClientStateId : int {
    kStateSplash = 0,
    kStateMainMenu = 1,
    kStatePlayerMode = 2,
    kStateMultiPlayer = 3,
    kStateSinglePlayer = 4,
    kStateInternetJoin = 5,
    kStateLanJoin = 6,
    kStateDCJoin = 7,
    kStateInGame = 8,
    kStateWaiting = 9,
    kStateOptions = 10,
    kStateCredits = 11,
    kStateEndGame = 12,
};

class StateFactory {
public:
    static constexpr int kStateCount = 13;

    StateFactory() = default;
    StateFactory(const StateFactory&) = delete;
    StateFactory& operator=(const StateFactory&) = delete;

    // The machine every state made from now on changes state through.
    void SetOwner(StateMachine* machine) { owner = machine; }
    StateMachine* GetOwner() const { return owner; }

    // The state of that id, made now if it was never asked for; null for an id outside 0..12 (nothing is made).
    State* GetState(int id) { return states.Get(id, owner); }
    // The state of that id if it was made, else null; makes nothing.
    State* FindState(int id) const { return states.Find(id); }

private:
    static State* Make(int id, StateMachine* owner);

    StateTable states{kStateCount, &StateFactory::Make};
    StateMachine* owner = nullptr;
};
