/*
 * Forwards payloads to the handler; without one, every send returns false.
 */
#include "gravelmarch/Game/MessageHandlerSink.h"

#include "core/Network/MessageHandler.h"

bool MessageHandlerSink::SendPayload(std::int8_t id, tessel::PacketBuffer& payload)
{
    return m_handler != nullptr && m_handler->SendPayload(id, payload);
}
