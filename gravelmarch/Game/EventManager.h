#pragma once
// The two queues through which everything that changes the world travels.
//
// Pending orders (AddEvent) are held one per unit, keyed by the first value; on a client they
// become network messages (SendOrders). Posted events (SendEvent) form a first-in first-out
// queue that only the authority works off (ProcessEvents); events posted while it works are
// handled in the same call. Update chooses by ObjectManager's authority switch and then empties
// both queues, so on each side only one of them has an effect.
//
// Reached through tessel::Singleton<EventManager>::Instance(). Bad input is dropped, never
// trusted: an event whose object does not exist, whose position is not finite, or whose value
// has the wrong kind does nothing (the last is reported once per type on standard error).
#include "gravelmarch/Game/Event.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>

class IBaseObject;
class ObjectManager;
class WorldMessageSink;

namespace tessel {
class PacketBuffer;
}

class EventManager {
public:
    // What spell-cast events reach: the spell manager plugs itself in here. Without it a cast
    // event does nothing.
    struct SpellCasting {
        std::function<bool(int player, int spellType, int targetId)> castOnTarget;
        std::function<bool(int player, int spellType, const math::Vector3& position)> castAtPosition;
    };
    // What a defend order reaches: filing the member under the leader's formation (true when
    // filed). Without it a defend order leaves the unit idle.
    using FormationFiling = std::function<bool(int leaderId, int memberId)>;

    EventManager() = default;
    ~EventManager();
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // Stores the order under the key int(a), replacing an order already stored there.
    void AddEvent(int type, const luabind::object& a, const luabind::object& b, const luabind::object& c);
    // Appends the event to the posted queue.
    void SendEvent(int type, const luabind::object& a, const luabind::object& b, const luabind::object& c);

    // Once per frame: the authority processes, a client sends its orders; then both queues empty.
    void Update();
    void ProcessEvents();
    void SendOrders();
    void ClearEvents();

    // The game session's handler; null (no session) sends nothing. A session must clear it
    // before its handler is deleted.
    void SetMessageHandler(WorldMessageSink* handler) { m_handler = handler; }
    WorldMessageSink* GetMessageHandler() const { return m_handler; }
    void SetSpellCasting(SpellCasting casting) { m_spellCasting = std::move(casting); }
    // A client casts what the server sent on through the same hook.
    const SpellCasting& GetSpellCasting() const { return m_spellCasting; }
    void SetFormationFiling(FormationFiling filing) { m_formationFiling = std::move(filing); }
    const FormationFiling& GetFormationFiling() const { return m_formationFiling; }

    const std::map<int, std::unique_ptr<Event>>& GetPendingOrders() const { return m_pending; }
    const std::deque<Event>& GetPostedEvents() const { return m_posted; }

private:
    using Handler = void (EventManager::*)(const Event&, IBaseObject*);
    struct HandlerRow {
        const char* typeGlobal;
        Handler handle;
        bool needsObject;
    };
    static const HandlerRow kHandlers[];

    ObjectManager& Objects() const;
    void Handle(const Event& event);
    void Send(const Event& event);
    // Sends the payload under the id when a handler is registered; the payload is emptied after.
    void SendPayload(int id, tessel::PacketBuffer& payload);
    void ReportBadEvent(int type, const char* what);

    void CastIdSpell(const Event& event, IBaseObject*);
    void CastPositionSpell(const Event& event, IBaseObject*);
    void SpawnPowerCells(const Event& event, IBaseObject*);
    void DamageObject(const Event& event, IBaseObject* object);
    void DestroyObject(const Event& event, IBaseObject* object);
    void PickUpPowerCell(const Event& event, IBaseObject* hero);
    void FinishOffObject(const Event& event, IBaseObject*);
    void MoveOrder(const Event& event, IBaseObject* unit);
    void AttackOrder(const Event& event, IBaseObject* unit);
    void DefendOrder(const Event& event, IBaseObject* unit);
    void MoveAttackOrder(const Event& event, IBaseObject* unit);
    void StopOrder(const Event& event, IBaseObject* unit);
    void HeroInput(const Event& event, IBaseObject* hero);
    // The fall of a main base: the loser's notice, the base leaves the base list, and with one
    // base left the winner's notice.
    void GameOver(IBaseObject* base);

    std::map<int, std::unique_ptr<Event>> m_pending;
    std::deque<Event> m_posted;
    WorldMessageSink* m_handler = nullptr;
    SpellCasting m_spellCasting;
    FormationFiling m_formationFiling;
};
