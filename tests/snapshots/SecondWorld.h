// A second game world in the test process, for a client's world beside the authority's: its own
// registry (with its own scene and particles), events, statuses and formations. The process-wide
// pieces (the Lua state and its scripts, the render-node factory, resources) are shared, as two
// programs reading the same content would each have them.
//
//   SecondWorld client(0);                 // a client world of player 0
//   { SecondWorld::Inside in(client); ... GetObjMgr() is the client's ... }
//
// While it is entered, every manager accessor reaches the second world's instance.
#pragma once

#include <memory>

class EventManager;
class FormationManager;
class ObjectManager;
class StatusManager;

namespace tessel {
class Scene;
}

namespace snapshottest {

class SecondWorld {
public:
    explicit SecondWorld(int localPlayer);
    ~SecondWorld();
    SecondWorld(const SecondWorld&) = delete;
    SecondWorld& operator=(const SecondWorld&) = delete;

    // Swaps this world's managers in (and the first world's out), and back.
    void Enter();
    void Leave();
    bool IsEntered() const { return m_entered; }

    class Inside {
    public:
        explicit Inside(SecondWorld& world) : m_world(world) { m_world.Enter(); }
        ~Inside() { m_world.Leave(); }
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;

    private:
        SecondWorld& m_world;
    };

private:
    void Swap();

    std::unique_ptr<tessel::Scene> m_scene;
    // Whichever world is not entered keeps its managers here.
    ObjectManager* m_objects;
    EventManager* m_events;
    StatusManager* m_statuses;
    FormationManager* m_formations;
    bool m_entered = false;
};

}  // namespace snapshottest
