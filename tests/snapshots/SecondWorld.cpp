/*
 * Keeps a second set of game managers and exchanges it with the singletons' instances, so code
 * that asks a singleton works on whichever world is in place. The members hold the set that is not
 * in use, and m_entered records which one that is. Construction and destruction both enter the
 * world to reach its own managers.
 */
#include "SecondWorld.h"

#include <utility>

#include "core/Renderer/Scene.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/FormationManager.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/StatusManager.h"

namespace snapshottest {

namespace {

template <class Manager>
void SwapInstance(Manager*& aside)
{
    // Exchange hands back the instance it replaced, so a second call restores the first state.
    aside = tessel::Singleton<Manager>::Exchange(aside);
}

}  // namespace

SecondWorld::SecondWorld(int localPlayer)
    : m_scene(std::make_unique<tessel::Scene>()),
      m_objects(new ObjectManager()),
      m_events(new EventManager()),
      m_statuses(new StatusManager()),
      m_formations(new FormationManager())
{
    // The first world's managers must exist to be put aside.
    tessel::Singleton<ObjectManager>::Instance();
    tessel::Singleton<EventManager>::Instance();
    tessel::Singleton<StatusManager>::Instance();
    tessel::Singleton<FormationManager>::Instance();
    // Without this the setters below would change the first world's registry; it is left again
    // when the constructor ends.
    Inside in(*this);
    ObjectManager& objects = tessel::Singleton<ObjectManager>::Instance();
    objects.SetLocalPlayer(localPlayer);
    objects.SetScene(m_scene.get());
    objects.SetRenderer(nullptr);
}

SecondWorld::~SecondWorld()
{
    Enter();
    tessel::Singleton<ObjectManager>::Instance().ClearAllObjects();
    tessel::Singleton<EventManager>::Instance().ClearEvents();
    // The registry goes while this world's statuses and formations are still in place, as its
    // teardown clears them.
    SwapInstance(m_objects);
    delete m_objects;
    SwapInstance(m_events);
    SwapInstance(m_statuses);
    SwapInstance(m_formations);
    delete m_events;
    delete m_statuses;
    delete m_formations;
    m_entered = false;
}

void SecondWorld::Enter()
{
    // A second swap would bring the first world back, so repeated calls do nothing.
    if (!m_entered)
        Swap();
    m_entered = true;
}

void SecondWorld::Leave()
{
    if (m_entered)
        Swap();
    m_entered = false;
}

void SecondWorld::Swap()
{
    SwapInstance(m_objects);
    SwapInstance(m_events);
    SwapInstance(m_statuses);
    SwapInstance(m_formations);
}

}  // namespace snapshottest
