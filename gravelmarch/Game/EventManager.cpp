/*
 * Carries out world changes on the authority and turns a client's orders into network messages. On
 * the authority, Handle finds the row of kHandlers whose Lua global equals the event's type, looks
 * up the object if the row needs one, and calls the row's method. On a client, Send picks a
 * payload layout by type and passes it to the session's handler. Both paths convert the script
 * values only at that point and catch BadEventValue per event, so one bad event does not stop
 * those behind it.
 */
#include "gravelmarch/Game/EventManager.h"

#include "core/LuaLookup.h"
#include "core/Network/PacketBuffer.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/PowerCell.h"
#include "gravelmarch/Game/WorldMessageSink.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace {

bool IsType(int type, const char* global) { return type == tessel::GetLuaInt(global); }

// Compares the class number the object carries, which scripts can set, so it proves nothing about
// the C++ type. Handlers that need a derived class also use dynamic_cast.
bool IsClass(const IBaseObject* object, const char* classGlobal)
{
    return object->GetObjectClass() == tessel::GetLuaInt(classGlobal);
}

bool IsFinite(const math::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A position from an event value; a position that is not finite is refused like a wrong value.
math::Vector3 ToPosition(const luabind::object& value)
{
    const math::Vector3 position = Event::ToVector(value);
    if (!IsFinite(position))
        throw BadEventValue("a position is not finite");
    return position;
}

// The cast keeps the bit pattern, so -1 is written as 0xFFFFFFFF.
void WriteInt(tessel::PacketBuffer& payload, int value) { payload.WriteInt(static_cast<std::uint32_t>(value)); }

}  // namespace

// Compared in this order; the first three need no object, every later one the object int(a).
const EventManager::HandlerRow EventManager::kHandlers[] = {
    {"CAST_ID_SPELL", &EventManager::CastIdSpell, false},
    {"CAST_POSITION_SPELL", &EventManager::CastPositionSpell, false},
    {"SPAWN_POWER_CELLS", &EventManager::SpawnPowerCells, false},
    {"DAMAGE_OBJECT", &EventManager::DamageObject, true},
    {"DESTROY_OBJECT", &EventManager::DestroyObject, true},
    {"PICK_UP_POWER_CELL", &EventManager::PickUpPowerCell, true},
    {"FINISH_OFF_OBJECT", &EventManager::FinishOffObject, true},
    {"MOVE_ORDER", &EventManager::MoveOrder, true},
    {"ATTACK_ORDER", &EventManager::AttackOrder, true},
    {"DEFEND_ORDER", &EventManager::DefendOrder, true},
    {"MOVE_ATTACK_ORDER", &EventManager::MoveAttackOrder, true},
    {"STOP_ORDER", &EventManager::StopOrder, true},
    {"INPUT_ROTATE_HERO_LEFT", &EventManager::HeroInput, true},
    {"INPUT_ROTATE_HERO_RIGHT", &EventManager::HeroInput, true},
    {"INPUT_MOVE_HERO_FORWARD", &EventManager::HeroInput, true},
    {"INPUT_MOVE_HERO_BACKWARD", &EventManager::HeroInput, true},
};

EventManager::~EventManager() = default;

ObjectManager& EventManager::Objects() const
{
    return tessel::Singleton<ObjectManager>::Instance();
}

// The type is not part of the key: a stop order for unit 7 replaces a move order for unit 7 from
// the same frame. Only a is converted here; wrong values in b or c come to light in Send.
void EventManager::AddEvent(int type, const luabind::object& a, const luabind::object& b, const luabind::object& c)
{
    int key;
    try {
        key = Event::ToInt(a);
    } catch (const BadEventValue& e) {
        ReportBadEvent(type, e.what());
        return;
    }
    m_pending[key] = std::make_unique<Event>(type, a, b, c);
}

// Nothing is checked here; the handler that later converts the values refuses the wrong ones.
void EventManager::SendEvent(int type, const luabind::object& a, const luabind::object& b, const luabind::object& c)
{
    m_posted.emplace_back(type, a, b, c);
}

void EventManager::Update()
{
    if (Objects().IsAuthority())
        ProcessEvents();
    else
        SendOrders();
    // This runs on both sides whatever happened before it, so an order that could not be sent for
    // want of a handler is lost, not kept for the next frame.
    ClearEvents();
}

void EventManager::ClearEvents()
{
    m_pending.clear();
    m_posted.clear();
}

void EventManager::ProcessEvents()
{
    // An order changes the unit's state (scripts) and then stores its target on the unit.
    ObjectManager::DeletionDeferral deferral(Objects());
    // The queue is tested afresh on each pass because handlers may post more: DamageObject adds
    // DESTROY_OBJECT. A handler that posted a new event every time would keep this loop from
    // ending.
    while (!m_posted.empty()) {
        // Taken off first: handling appends to the queue.
        const Event event = m_posted.front();
        // The event above is a copy, not a reference, because this destroys the queue's element.
        m_posted.pop_front();
        try {
            Handle(event);
        } catch (const BadEventValue& e) {
            ReportBadEvent(event.type, e.what());
        }
    }
}

void EventManager::Handle(const Event& event)
{
    // The first matching row ends the search, and a type without a row is ignored without a
    // report.
    for (const HandlerRow& row : kHandlers) {
        if (!IsType(event.type, row.typeGlobal))
            continue;
        IBaseObject* object = nullptr;
        if (row.needsObject) {
            // For these rows a must be an object id. An id that finds nothing drops the event
            // silently, since an earlier event in the queue may have removed the object.
            object = Objects().AccessObject(Event::ToInt(event.a));
            if (object == nullptr)
                return;
        }
        (this->*row.handle)(event, object);
        return;
    }
}

void EventManager::ReportBadEvent(int type, const char* what)
{
    // The set is never deleted, so it stays usable while other statics are destroyed at exit. Both
    // queues share it: a type reported from AddEvent is not reported again from ProcessEvents.
    static std::set<int>* reported = new std::set<int>();
    if (reported->insert(type).second)
        std::fprintf(stderr, "Event of type %d dropped: %s\n", type, what);
}

void EventManager::CastIdSpell(const Event& event, IBaseObject*)
{
    // All values are converted before the hook is tested, so a wrong one is reported even without
    // a hook. The event holds the target before the spell, while the hook takes the spell first.
    const int player = Event::ToInt(event.a);
    const int target = Event::ToInt(event.b);
    const int spell = Event::ToInt(event.c);
    if (m_spellCasting.castOnTarget)
        m_spellCasting.castOnTarget(player, spell, target);
}

void EventManager::CastPositionSpell(const Event& event, IBaseObject*)
{
    const int player = Event::ToInt(event.a);
    const math::Vector3 position = ToPosition(event.b);
    const int spell = Event::ToInt(event.c);
    if (m_spellCasting.castAtPosition)
        m_spellCasting.castAtPosition(player, spell, position);
}

void EventManager::SpawnPowerCells(const Event& event, IBaseObject*)
{
    // Here a is a number of cells and not an object id, which is why the row asks for no object.
    const int cells = Event::ToInt(event.a);
    const math::Vector3 position = ToPosition(event.b);
    const int player = Event::ToInt(event.c);
    Objects().SpawnPowerCell(cells, position.x, position.y, position.z, player, -1);
}

void EventManager::DamageObject(const Event& event, IBaseObject* object)
{
    // The destruction is posted, not done here, so it waits behind what is already queued: with
    // damage to units 5 and 6 waiting, unit 6 is hit before unit 5 is destroyed.
    if (object->TakeDamage(Event::ToInt(event.b)))
        SendEvent(tessel::GetLuaInt("DESTROY_OBJECT"), event.a, Event::Filler(), Event::Filler());
}

void EventManager::DestroyObject(const Event&, IBaseObject* object)
{
    // A main base does not get the Destroy call; its fall is settled through the list of bases.
    if (IsClass(object, "CLASS_MAIN_BASE"))
        GameOver(object);
    else
        object->Destroy();
}

void EventManager::GameOver(IBaseObject* base)
{
    ObjectManager& objects = Objects();
    const std::vector<IBaseObject*>& bases = objects.GetMainBases();
    // A base that has already fallen does not end the match a second time.
    if (std::find(bases.begin(), bases.end(), base) == bases.end())
        return;
    const int loser = base->GetPlayerID();
    const int gameOver = tessel::GetLuaInt("SV_GAME_OVER");
    tessel::PacketBuffer payload;
    payload.WriteByte(static_cast<std::uint8_t>(loser));
    payload.WriteByte(0);
    // SendPayload empties the buffer, which lets the winner's notice reuse it. The second byte
    // tells the two apart: 0 for the loser, 1 for the winner.
    SendPayload(gameOver, payload);
    objects.EraseMainBaseOfPlayer(loser);
    // This relies on bases being the manager's live list, so that the erase shows in its size. Of
    // three bases, the first to fall brings only a loser's notice; the second also brings the
    // winner's.
    if (bases.size() == 1) {
        payload.WriteByte(static_cast<std::uint8_t>(bases.front()->GetPlayerID()));
        payload.WriteByte(1);
        SendPayload(gameOver, payload);
    }
}

void EventManager::PickUpPowerCell(const Event& event, IBaseObject* hero)
{
    const int cellId = Event::ToInt(event.b);
    // dynamic_cast turns null into null, so a missing cell and an object of another type fail the
    // same test below. Both the C++ type and the script class must fit, as scripts may give any
    // object any class.
    auto* cell = dynamic_cast<PowerCell*>(Objects().AccessObject(cellId));
    auto* carrier = dynamic_cast<HeroUnit*>(hero);
    // A cell another hero took first in this frame is gone; only heroes carry cells.
    if (cell == nullptr || !IsClass(cell, "CLASS_POWER_CELL") || carrier == nullptr || !IsClass(hero, "CLASS_HERO_UNIT"))
        return;
    // The count has to be read before the cell is removed.
    carrier->SetNumPowerCells(carrier->GetNumPowerCells() + cell->GetCellCount());
    Objects().RemoveObject(cellId);
}

void EventManager::FinishOffObject(const Event& event, IBaseObject*)
{
    Objects().RemoveObject(Event::ToInt(event.a));
}

void EventManager::MoveOrder(const Event& event, IBaseObject* unit)
{
    // The position is converted before anything changes, so a bad one leaves the unit in its old
    // state. The target is stored after ChangeState because the scripts run by the change could
    // otherwise overwrite it.
    const math::Vector3 position = ToPosition(event.b);
    unit->ChangeState(tessel::GetLuaInt("MOVE_STATE"));
    unit->SetTargetPos(position);
    unit->SetTargetID(-1);
}

void EventManager::AttackOrder(const Event& event, IBaseObject* unit)
{
    // Whether the target exists is not checked; the id is stored as given.
    const int target = Event::ToInt(event.b);
    unit->ChangeState(tessel::GetLuaInt("ATTACK_STATE"));
    unit->SetTargetID(target);
}

void EventManager::DefendOrder(const Event& event, IBaseObject* unit)
{
    const int leader = Event::ToInt(event.b);
    const int formation = Event::ToInt(event.c);
    // The hook is tested first because calling an empty std::function throws. A missing hook and a
    // refused filing both end in the idle branch, which clears the leader but leaves the formation
    // type alone.
    if (m_formationFiling && m_formationFiling(leader, unit->GetObjectID())) {
        unit->ChangeState(tessel::GetLuaInt("DEFEND_STATE"));
        unit->SetDefendID(leader);
        unit->SetFormationType(formation);
    } else {
        unit->ChangeState(tessel::GetLuaInt("IDLE_STATE"));
        unit->SetDefendID(-1);
    }
}

void EventManager::MoveAttackOrder(const Event& event, IBaseObject* unit)
{
    const math::Vector3 position = ToPosition(event.b);
    // No target id is written here, unlike in MoveOrder, so one chosen during the state change is
    // kept.
    unit->ChangeState(tessel::GetLuaInt("MOVE_ATTACK_STATE"));
    unit->SetTargetPos(position);
}

void EventManager::StopOrder(const Event&, IBaseObject* unit)
{
    unit->ChangeState(tessel::GetLuaInt("IDLE_STATE"));
    unit->SetTargetID(-1);
    // The unit's own position becomes its target, so no earlier destination remains.
    unit->SetTargetPos(unit->GetPosition());
}

void EventManager::HeroInput(const Event& event, IBaseObject* hero)
{
    auto* steered = dynamic_cast<HeroUnit*>(hero);
    // The event type itself serves as the flag, which lets one handler cover all four input rows.
    if (steered != nullptr && IsClass(hero, "CLASS_HERO_UNIT"))
        steered->SetInputFlag(event.type);
}

void EventManager::SendOrders()
{
    // Orders go out in ascending key order, not in the order they were given. The map is left
    // filled; Update clears it afterwards.
    for (const auto& entry : m_pending) {
        try {
            Send(*entry.second);
        } catch (const BadEventValue& e) {
            ReportBadEvent(entry.second->type, e.what());
        }
    }
}

// A conversion that throws leaves before SendPayload, so no partial message goes out. A type that
// matches no branch is sent with an empty payload.
void EventManager::Send(const Event& event)
{
    const int type = event.type;
    tessel::PacketBuffer payload;
    if (IsType(type, "MOVE_ORDER") || IsType(type, "MOVE_ATTACK_ORDER")) {
        const int unit = Event::ToInt(event.a);
        const math::Vector3 position = ToPosition(event.b);
        WriteInt(payload, unit);
        // The height is left out: an order for unit 7 to go to (4, 2, 9) travels as 7, 4, 9.
        payload.WriteFloat(position.x);
        payload.WriteFloat(position.z);
    } else if (IsType(type, "ATTACK_ORDER") || IsType(type, "DEFEND_ORDER") || IsType(type, "CAST_ID_SPELL")) {
        const int a = Event::ToInt(event.a);
        const int b = Event::ToInt(event.b);
        const int c = Event::ToInt(event.c);
        WriteInt(payload, a);
        WriteInt(payload, b);
        WriteInt(payload, c);
    } else if (IsType(type, "STOP_ORDER")) {
        WriteInt(payload, Event::ToInt(event.a));
    } else if (IsType(type, "CAST_POSITION_SPELL")) {
        const int player = Event::ToInt(event.a);
        const math::Vector3 position = ToPosition(event.b);
        const int spell = Event::ToInt(event.c);
        WriteInt(payload, player);
        payload.WriteFloat(position.x);
        payload.WriteFloat(position.z);
        WriteInt(payload, spell);
    } else if (IsType(type, "FINISH_OFF_OBJECT")) {
        // Removed here, never sent: the client finishes off what the server already has.
        const int id = Event::ToInt(event.a);
        Objects().GetDestroyedIds().push_back(id);
        Objects().RemoveObject(id);
        // Returning here bypasses the SendPayload call that the other branches share.
        return;
    }
    SendPayload(type, payload);
}

void EventManager::SendPayload(int id, tessel::PacketBuffer& payload)
{
    // The id is narrowed to a signed byte, so only values from -128 to 127 arrive unchanged. The
    // payload is cleared even without a handler, and GameOver depends on that when it fills the
    // buffer again.
    if (m_handler != nullptr)
        m_handler->SendPayload(static_cast<std::int8_t>(id), payload);
    payload.Clear();
}
