/*
 * Takes an order from its payload through the checks to an event in the world, and then to its
 * twin. Execute answers true for a dropped order as well, so its result does not tell whether the
 * order was carried out.
 */
#include "gravelmarch/Server/ServerUnitOrder.h"

#include "core/Network/MessageHandler.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/Event.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "gravelmarch/Server/OrderPayload.h"

bool ServerUnitOrder::Execute(tessel::Packet& received)
{
    OrderPayload order(m_layout);
    order.Read(received.Payload());
    // Field 0 is taken as the unit id whatever the shape.
    if (!IsSendersUnit(order.Int(0)) || !order.AllFinite())
        return true;
    Post(order);
    if (!m_twinGlobal.empty() && GetOwner() != nullptr)
        GetOwner()->SendPacket(MessageIdOf(m_twinGlobal), received);
    return true;
}

bool ServerUnitOrder::IsSendersUnit(int unitId)
{
    const std::int8_t sender = SenderPeer();
    // Without this test an object with player id -1 would match a missing sender, which is also
    // -1.
    if (sender < 0)
        return false;
    const IBaseObject* unit = tessel::Singleton<ObjectManager>::Instance().AccessObject(unitId);
    return unit != nullptr && unit->GetPlayerID() == sender;
}

void ServerUnitOrder::Post(const OrderPayload& order) const
{
    const luabind::object unit = Event::Value(static_cast<int>(order.Int(0)));
    luabind::object b = Event::Filler();
    luabind::object c = Event::Filler();
    switch (m_shape) {
    case EventShape::UnitAndTarget:
        b = Event::Value(static_cast<int>(order.Int(1)));
        break;
    case EventShape::ThreeInts:
        b = Event::Value(static_cast<int>(order.Int(1)));
        c = Event::Value(static_cast<int>(order.Int(2)));
        break;
    case EventShape::UnitAndPoint:
        // The payload carries no height, so y is 0: fields 7, 2.5, 4 become unit 7 and the point
        // (2.5, 0, 4).
        b = Event::Value(math::Vector3(order.Float(1), 0.0f, order.Float(2)));
        break;
    case EventShape::UnitOnly:
        break;
    }
    tessel::Singleton<EventManager>::Instance().SendEvent(GetId(), unit, b, c);
}
