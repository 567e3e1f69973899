#pragma once
// An order a client gives one of its units. It is carried out only when the unit exists and
// belongs to the player of the peer that sent it, and when every position in it is a finite
// number: then it is posted into the authoritative world as an event of the order's own id (the
// world works it off in the next tick) and, unless the order has no twin, sent on to both clients
// as its "SV_" twin. Anything else is dropped without a word.
#include <string>
#include <utility>

#include "gravelmarch/Server/ServerMessage.h"

class OrderPayload;

class ServerUnitOrder : public ServerMessage {
public:
    // How the payload's fields become the event's three values (unused ones are BAD_STATE).
    enum class EventShape {
        UnitAndTarget,  // unit, target
        ThreeInts,      // the three ints as they came
        UnitAndPoint,   // unit, (x, 0, z)
        UnitOnly,       // unit
    };

    // twinGlobal empty: the order is not sent on.
    ServerUnitOrder(std::string idGlobal, std::string layout, EventShape shape, std::string twinGlobal)
        : ServerMessage(std::move(idGlobal)), m_layout(std::move(layout)), m_shape(shape),
          m_twinGlobal(std::move(twinGlobal))
    {
    }

    bool Execute(tessel::Packet& received) override;

    // True when the object exists and belongs to the peer whose message is being handled.
    static bool IsSendersUnit(int unitId);

private:
    void Post(const OrderPayload& order) const;

    std::string m_layout;
    EventShape m_shape;
    std::string m_twinGlobal;
};
