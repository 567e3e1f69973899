// The world's game-over notices travel through a session's real message handler.
#include "EventsFixture.h"

#include "core/Network/Message.h"
#include "core/Network/MessageHandler.h"
#include "gravelmarch/Game/MessageHandlerSink.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <memory>

using math::Vector3;

namespace {

// Send never reaches a network here: it copies the payload bytes into the caller's log under this
// kind's id. The log is held by reference, so it must outlive the handler that owns the kind.
class RecordingKind : public tessel::Message {
public:
    explicit RecordingKind(std::vector<SentMessage>& log) : tessel::Message("SV_GAME_OVER"), m_log(log) {}
    bool Execute(tessel::Packet&) override { return true; }
    bool Send() override
    {
        const tessel::Packet packet = GetPacket();
        const tessel::PacketBuffer& payload = packet.Payload();
        m_log.push_back(SentMessage{GetId(), std::vector<std::uint8_t>(payload.GetData(),
                                                                          payload.GetData() + payload.GetSize())});
        return true;
    }

private:
    std::vector<SentMessage>& m_log;
};

class MessageHandlerSinkTest : public EventsFixture {};

TEST_F(MessageHandlerSinkTest, GameOverReachesTheKindOfItsId)
{
    std::vector<SentMessage> log;
    tessel::MessageHandler handler;
    handler.Init();
    handler.Register(std::make_unique<RecordingKind>(log));
    MessageHandlerSink handlerSink(&handler);
    Events().SetMessageHandler(&handlerSink);

    World().AddObject(Enum("ROBOT_BASE"), 0, Vector3(), -1);
    const int zombies = World().AddObject(Enum("ZOMBIE_BASE"), 1, Vector3(90, 0, 0), -1);
    Post("DESTROY_OBJECT", V(zombies), Fill(), Fill());
    Events().Update();
    // The event manager belongs to the fixture and outlives this body, so the pointer to the local
    // sink is taken back first.
    Events().SetMessageHandler(nullptr);

    const int id = Enum("SV_GAME_OVER");
    // Destroying the second base gives two notices under one id, in this order: bytes 1, 0 and
    // then 0, 1.
    EXPECT_EQ(log, (std::vector<SentMessage>{{id, {1, 0}}, {id, {0, 1}}}));
}

TEST_F(MessageHandlerSinkTest, AnIdWithoutAKindSendsNothing)
{
    tessel::MessageHandler handler;
    handler.Init();
    MessageHandlerSink handlerSink(&handler);
    tessel::PacketBuffer payload;
    payload.WriteByte(1);
    // No kind was registered on this handler for id 34, so the send reports false. A sink built on
    // a null handler must give the same answer instead of dereferencing it.
    EXPECT_FALSE(handlerSink.SendPayload(34, payload));
    MessageHandlerSink none(nullptr);
    EXPECT_FALSE(none.SendPayload(34, payload));
}

}  // namespace
