#pragma once
// The headless world with the events layer: a recording message sink registered with
// EventManager, helpers to post and queue events with native values, and a unit that records
// the orders it is given.
#include "../world/WorldFixture.h"

#include "core/Network/PacketBuffer.h"
#include "gravelmarch/Game/Event.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/WorldMessageSink.h"

#include <cstdint>
#include <string>
#include <vector>

struct SentMessage {
    int id;
    std::vector<std::uint8_t> payload;
    bool operator==(const SentMessage& other) const { return id == other.id && payload == other.payload; }
};

std::ostream& operator<<(std::ostream& out, const SentMessage& message);

class RecordingSink : public WorldMessageSink {
public:
    bool SendPayload(std::int8_t id, tessel::PacketBuffer& payload) override;
    std::vector<SentMessage> sent;
};

// A unit that records what orders do to it.
class OrderProbe : public BaseUnit {
public:
    OrderProbe();
    void ChangeState(int state) override { states.push_back(state); }
    void SetTargetID(int id) override { targetId = id; }
    int GetTargetID() const override { return targetId; }
    void SetDefendID(int id) override { defendId = id; }
    int GetDefendID() const override { return defendId; }
    void SetFormationType(int type) override { formation = type; }
    void Destroy() override { ++destroyed; }

    std::vector<int> states;
    int targetId = 77;
    int defendId = 77;
    int formation = 77;
    int destroyed = 0;
};

class EventsFixture : public WorldFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Posts (SendEvent) or queues (AddEvent) an event whose values are native numbers and vectors.
    void Post(const char* type, const luabind::object& a, const luabind::object& b, const luabind::object& c);
    void Queue(const char* type, const luabind::object& a, const luabind::object& b, const luabind::object& c);
    static luabind::object V(int n) { return Event::Value(n); }
    static luabind::object V(const math::Vector3& v) { return Event::Value(v); }
    static luabind::object Fill() { return Event::Filler(); }

    OrderProbe* AddProbe(int player, const math::Vector3& position, int id = -1);
    // One frame as the server ticks it: events, then objects.
    void Tick(float dt);

    RecordingSink sink;

private:
    EventManager::FormationFiling m_programFiling;
};
