// The benchmarks' battle: two armies on the authoritative world, set up as a phase of a match
// finds them (apart, at first contact, fighting), and the world ticked on a clock of its own.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "core/LuaLookup.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/FormationManager.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/StatusManager.h"
#include "platform/clock.h"
#include "ServerWorld.h"

namespace bench {

constexpr float kTickSeconds = 1.0f / 30.0f;

enum class Phase { kApart, kContact, kFighting };

inline const char* PhaseName(Phase phase)
{
    switch (phase) {
    case Phase::kApart: return "apart";
    case Phase::kContact: return "first contact";
    case Phase::kFighting: return "fighting";
    }
    return "";
}

// The steps of the server's tick: statuses, events (orders), formations, then the world.
inline void ServerTickSteps(float dt)
{
    tessel::Singleton<StatusManager>::Instance().Update();
    tessel::Singleton<EventManager>::Instance().Update();
    tessel::Singleton<FormationManager>::Instance().UpdateFormations();
    tessel::Singleton<ObjectManager>::Instance().Update(dt);
}

class Battle {
public:
    // `worldTick` is what one tick runs once the clock has moved on (a program's own tick, say).
    explicit Battle(std::function<void(float)> worldTick = ServerTickSteps) : m_worldTick(std::move(worldTick))
    {
        BootServerWorld();
    }

    // Two armies facing each other across the x axis in lines four deep, 3 units apart, with a
    // main base far behind each: robots (player 0) and zombies (player 1), melee, ranged and
    // flying in turn. `gap` is the distance between the two front lines.
    void Build(int perSide, float gap)
    {
        Clear();
        ObjectManager& world = World();
        const char* robots[] = {"ROBOT_SCRAPPER", "ROBOT_GUNNER", "ROBOT_NAUTILUS"};
        const char* zombies[] = {"ZOMBIE_BRAWLER", "ZOMBIE_FLINGER", "ZOMBIE_IMP"};
        constexpr int kDepth = 4;
        constexpr float kSpacing = 3.0f;
        const int columns = (perSide + kDepth - 1) / kDepth;
        for (int side = 0; side < 2; ++side) {
            const float direction = side == 0 ? -1.0f : 1.0f;
            world.AddObject(tessel::GetLuaInt(side == 0 ? "ROBOT_BASE" : "ZOMBIE_BASE"), side,
                            math::Vector3(direction * 600.0f, 0.0f, 0.0f), -1);
            for (int i = 0; i < perSide; ++i) {
                const int rank = i / columns;
                const int column = i % columns;
                const math::Vector3 position(direction * (gap / 2.0f + rank * kSpacing), 0.0f,
                                             (column - columns / 2) * kSpacing);
                const char* type = (side == 0 ? robots : zombies)[i % 3];
                world.AddObjectF(tessel::GetLuaInt(type), side, position, math::Vector3(-direction, 0.0f, 0.0f), -1);
            }
        }
    }

    void Tick()
    {
        m_clock.StepSeconds(kTickSeconds);
        m_worldTick(kTickSeconds);
    }

    // Builds the armies as the phase finds them just before the tick measured.
    void Prepare(int perSide, Phase phase)
    {
        switch (phase) {
        case Phase::kApart:
            Build(perSide, 200.0f);
            Tick();
            break;
        case Phase::kContact:
            Build(perSide, 30.0f);
            break;
        case Phase::kFighting:
            Build(perSide, 30.0f);
            for (int i = 0; i < 45; ++i)
                Tick();
            break;
        }
    }

    void Clear()
    {
        World().ClearAllObjects();
        tessel::Singleton<EventManager>::Instance().ClearEvents();
        tessel::Singleton<StatusManager>::Instance().Clear();
        tessel::Singleton<FormationManager>::Instance().Clear();
    }

    std::size_t ObjectCount() { return World().GetObjects().size(); }

private:
    static ObjectManager& World() { return tessel::Singleton<ObjectManager>::Instance(); }

    std::function<void(float)> m_worldTick;
    platform::ManualClock m_clock;
};

}  // namespace bench
