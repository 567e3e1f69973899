/*
 * Supports the event tests by putting a recording sink where the event manager would hand over its
 * messages, and by adding probe units to the world. Post fills the queue that the authority runs,
 * Queue the pending orders that a client sends, and Tick works off both before it steps the world.
 */
#include "EventsFixture.h"

#include "core/Singleton.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <iomanip>

std::ostream& operator<<(std::ostream& out, const SentMessage& message)
{
    out << "{id " << message.id << ":";
    for (std::uint8_t byte : message.payload)
        out << ' ' << std::hex << std::setw(2) << std::setfill('0') << int(byte) << std::dec;
    return out << "}";
}

bool RecordingSink::SendPayload(std::int8_t id, tessel::PacketBuffer& payload)
{
    // Copies the bytes, so the record does not depend on the buffer after the call.
    sent.push_back(SentMessage{id, std::vector<std::uint8_t>(payload.GetData(), payload.GetData() + payload.GetSize())});
    return true;
}

OrderProbe::OrderProbe()
{
    m_class = WorldFixture::Enum("CLASS_MELEE_UNIT");
    SetMesh("probe");
}

void EventsFixture::SetUp()
{
    WorldFixture::SetUp();
    Events().SetMessageHandler(&sink);
    // Kept so that TearDown can undo a test's own filing function.
    m_programFiling = Events().GetFormationFiling();
}

void EventsFixture::TearDown()
{
    // The sink belongs to the fixture, so the manager must let go of it first.
    Events().SetMessageHandler(nullptr);
    Events().SetFormationFiling(m_programFiling);
    Events().SetSpellCasting(EventManager::SpellCasting());
    WorldFixture::TearDown();
}

void EventsFixture::Post(const char* type, const luabind::object& a, const luabind::object& b,
                         const luabind::object& c)
{
    Events().SendEvent(Enum(type), a, b, c);
}

void EventsFixture::Queue(const char* type, const luabind::object& a, const luabind::object& b,
                          const luabind::object& c)
{
    Events().AddEvent(Enum(type), a, b, c);
}

OrderProbe* EventsFixture::AddProbe(int player, const math::Vector3& position, int id)
{
    auto* probe = new OrderProbe();
    return World().AdoptObject(probe, player, position, id) == -1 ? nullptr : probe;
}

void EventsFixture::Tick(float dt)
{
    Events().Update();
    Step(dt);
}
