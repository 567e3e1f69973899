#pragma once
// The world's messages sent through a session's message handler. A game session keeps one
// beside its handler and registers it with EventManager when the handler is initialised:
//
//   m_sink = std::make_unique<MessageHandlerSink>(m_handler.get());
//   tessel::Singleton<EventManager>::Instance().SetMessageHandler(m_sink.get());
//   ...
//   tessel::Singleton<EventManager>::Instance().SetMessageHandler(nullptr);  // before the handler goes
#include "gravelmarch/Game/WorldMessageSink.h"

namespace tessel {
class MessageHandler;
}

class MessageHandlerSink : public WorldMessageSink {
public:
    explicit MessageHandlerSink(tessel::MessageHandler* handler) : m_handler(handler) {}

    bool SendPayload(std::int8_t id, tessel::PacketBuffer& payload) override;

private:
    tessel::MessageHandler* m_handler;
};
