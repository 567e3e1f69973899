/*
 * Checks a client's cast and tries it. The subclass's Cast decides whether it happened, and only
 * then does the owning handler pass the received packet to the twin kind.
 */
#include "gravelmarch/Server/ServerCastOrder.h"

#include "core/Network/MessageHandler.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "gravelmarch/Server/OrderPayload.h"

bool ServerCastOrder::Execute(tessel::Packet& received)
{
    OrderPayload order(m_layout);
    order.Read(received.Payload());
    const std::int8_t sender = SenderPeer();
    if (sender < 0 || order.Int(0) != sender || !order.AllFinite())
        return true;
    if (Cast(order) && GetOwner() != nullptr)
        GetOwner()->SendPacket(MessageIdOf(m_twinGlobal), received);
    return true;
}
