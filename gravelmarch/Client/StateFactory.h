#pragma once
// The client's program states by id, 0 to 12: each is made on its first request and kept until the program ends,
// when the factory deletes them in id order without running their Exit. A singleton of the engine's facility,
// made by the client's StateMachine, which becomes the owner of every state made here.
#include "gravelmarch/States/StateTable.h"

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

class StateFactory : public StateTable {
public:
    static constexpr int kStateCount = 13;

    StateFactory() : StateTable(kStateCount, &StateFactory::Make) {}

private:
    static State* Make(int id, StateMachine* owner);
};
