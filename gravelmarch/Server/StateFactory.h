#pragma once
// The server's two program states by id: 0 the lobby, 1 the match. Each is made on its first
// request and kept until the program ends, when the factory deletes both without running their
// Exit. A singleton of the engine's facility, made by the server's StateMachine, which becomes the
// owner of both states.
#include "gravelmarch/States/StateTable.h"

enum ServerStateId : int {
    kStateLobby = 0,
    kStateGame = 1,
};

class StateFactory : public StateTable {
public:
    static constexpr int kStateCount = 2;

    StateFactory() : StateTable(kStateCount, &StateFactory::Make) {}

private:
    static State* Make(int id, StateMachine* owner);
};
