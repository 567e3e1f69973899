/*
 * Owns the states in a vector indexed by id, where a null slot means not made yet; GetState fills
 * slots and the destructor empties them.
 */
#include "gravelmarch/States/StateTable.h"

#include "gravelmarch/States/State.h"

#include <cstdio>
#include <new>

StateTable::StateTable(int count, Maker make) : states(static_cast<std::size_t>(count), nullptr), make(make) {}

StateTable::~StateTable()
{
    for (State*& state : states) {
        delete state;
        state = nullptr;
    }
}

State* StateTable::GetState(int id)
{
    if (!Holds(id))
        return nullptr;
    // A reference to the slot, so the assignment below stores the state; after a failed allocation
    // it stays null and the next request tries again.
    State*& state = states[static_cast<std::size_t>(id)];
    if (state == nullptr) {
        try {
            state = make(id, owner);
        } catch (const std::bad_alloc&) {
            std::fprintf(stderr, "StateFactory: no memory for state %d\n", id);
        }
    }
    return state;
}

State* StateTable::FindState(int id) const
{
    return Holds(id) ? states[static_cast<std::size_t>(id)] : nullptr;
}
