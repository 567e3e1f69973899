#pragma once
// The world fixture with the managers of the units: statuses and formations start empty, defend
// orders file their units in formations, and ServerTick runs one world tick in the server's order.
#include "world/WorldFixture.h"

#include <string>
#include <vector>

class BaseUnit;
class FormationManager;
class StatusManager;

class UnitsFixture : public WorldFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    FormationManager& Formations();
    StatusManager& Statuses();

    // Clock, statuses, events, formations, objects: the server's tick.
    void ServerTick(float dt);
    void RunTicks(int count, float dt = 1.0f / 60.0f);
    // A unit of the type made by the registry from its initialiser.
    BaseUnit* AddTyped(const char* typeGlobal, int player, const math::Vector3& position);
    // Posts an order as the server's handlers do.
    void Order(const char* orderGlobal, int unitId, const math::Vector3& point);
    void OrderDefend(int unitId, int leaderId, const char* formationGlobal);
    // The state table a unit runs now ("" when it has none or is no state-driven unit).
    static std::string StateOf(BaseUnit* unit);
    // The Lua list "log" as strings ({} when missing).
    std::vector<std::string> LuaLog();
};
