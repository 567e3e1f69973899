#pragma once
// The server's two program states by id: 0 the lobby, 1 the match. Each is made on its first
// request and kept until the program ends, when the factory deletes both without running their
// Exit. A singleton of the engine's facility, made by the server's StateMachine, which becomes the
// owner of both states.
#include "gravelmarch/States/StateTable.h"

class State;
class StateMachine;

enum ServerStateId : int {
    kStateLobby = 0,
    kStateGame = 1,
};

class StateFactory {
public:
    static constexpr int kStateCount = 2;

    StateFactory() = default;
    StateFactory(const StateFactory&) = delete;
    StateFactory& operator=(const StateFactory&) = delete;

    // The machine every state made from now on changes state through.
    void SetOwner(StateMachine* machine) { owner = machine; }
    StateMachine* GetOwner() const { return owner; }

    // The state of that id, made now on its first request; null for an id outside 0..1.
    State* GetState(int id) { return states.Get(id, owner); }
    // The state of that id if it was made, else null; makes nothing.
    State* FindState(int id) const { return states.Find(id); }

private:
    static State* Make(int id, StateMachine* owner);

    StateTable states{kStateCount, &StateFactory::Make};
    StateMachine* owner = nullptr;
};
