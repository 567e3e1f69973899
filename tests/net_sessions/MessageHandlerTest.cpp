// Dispatch by type byte, sending by id, and the reliable bookkeeping of the handler.
#include <gtest/gtest.h>

#include "SessionTestKit.h"
#include "core/Network/MessageHandler.h"
#include "platform/clock.h"

using sessiontest::DefineId;
using sessiontest::Delivery;
using sessiontest::MakePacket;
using sessiontest::RecordingKind;
using tessel::MessageHandler;
using tessel::Packet;

namespace {

// Gives each test a fresh handler with no kinds, three Lua globals that kinds can take their ids
// from, and a log that the recording kinds write deliveries to. Time moves only when a test steps
// clock_, which makes timestamps predictable. clock_ is declared before handler_, so it is built
// first and destroyed last.
class HandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The globals must be defined before any kind is registered, because registration is when a
    // kind looks up its id.
    DefineId("TEST_ALPHA", 100);
    DefineId("TEST_BETA", 101);
    DefineId("TEST_GAMMA", 102);
    handler_.Init();
  }

  // The handler takes ownership and hands back a plain pointer, or null if it refused the kind.
  // The pointer is valid until the handler shuts down or another kind takes the same id.
  RecordingKind* Add(const char* global) {
    return handler_.Register(std::make_unique<RecordingKind>(global, &log_));
  }

  std::vector<uint8_t> DeliveredBytes() const {
    std::vector<uint8_t> bytes;
    for (const Delivery& d : log_) bytes.push_back(d.firstByte);
    return bytes;
  }

  platform::ManualClock clock_;
  MessageHandler handler_;
  std::vector<Delivery> log_;
};

TEST_F(HandlerTest, RegisteredKindReadsItsIdFromLua) {
  RecordingKind* alpha = Add("TEST_ALPHA");
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha->GetId(), 100);
  EXPECT_EQ(alpha->GetPacket().GetType(), 100);
  EXPECT_EQ(alpha->GetOwner(), &handler_);
  EXPECT_EQ(handler_.GetMessage(100), alpha);
  // TEST_BETA is defined in Lua, but a global alone registers nothing.
  EXPECT_EQ(handler_.GetMessage(101), nullptr);
}

struct IdCase {
  int global;
  int8_t id;
};

TEST_F(HandlerTest, IdKeepsTheLowByteOfTheGlobal) {
  // The id is the low byte read as signed: 261 = 256 + 5 gives 5, 200 gives 200 - 256 = -56, and
  // -2 stays -2.
  const IdCase kCases[] = {{0, 0}, {127, 127}, {261, 5}, {200, -56}, {-2, -2}};
  for (const IdCase& c : kCases) {
    DefineId("TEST_WIDE", c.global);
    // A new handler for each case keeps the kind of the previous case from being found.
    MessageHandler handler;
    handler.Init();
    std::vector<Delivery> log;
    RecordingKind* kind = handler.Register(std::make_unique<RecordingKind>("TEST_WIDE", &log));
    ASSERT_NE(kind, nullptr) << c.global;
    EXPECT_EQ(kind->GetId(), c.id) << c.global;
    // The wire carries an unsigned byte, so -56 travels as 200 and Dispatch must map it back to
    // the kind whose id is -56.
    Packet packet = MakePacket(static_cast<uint8_t>(c.id), 7);
    packet.Serialize();
    Packet received;
    ASSERT_TRUE(received.Parse(packet.Serialize(), packet.GetWireLength()));
    handler.Dispatch(received);
    EXPECT_EQ(log.size(), 1u) << c.global;
  }
}

TEST_F(HandlerTest, KindWithoutItsGlobalIsRefused) {
  EXPECT_EQ(handler_.Register(std::make_unique<RecordingKind>("TEST_NOT_DEFINED_ANYWHERE", &log_)), nullptr);
  EXPECT_EQ(handler_.GetKindCount(), 0u);
  // The refused kind must not be stored under -1, the value a missing global reads as.
  EXPECT_EQ(handler_.GetMessage(-1), nullptr);
}

TEST_F(HandlerTest, NewKindHasNoIdUntilInit) {
  // The global exists, yet constructing a kind does not read it; only initialisation gives it an
  // id.
  RecordingKind kind("TEST_ALPHA", nullptr);
  EXPECT_EQ(kind.GetId(), tessel::Message::kNoId);
  EXPECT_EQ(kind.GetPacket().GetType(), Packet::kNoType);
  EXPECT_EQ(kind.GetPacket().GetSlot(), Packet::kNoSlot);
  EXPECT_EQ(kind.GetFlag(), 0);
}

// Packets as one receive delivers them, each parsed from its wire image.
Packet Received(uint8_t type, uint8_t firstByte, uint8_t slot = 0, float timestamp = 0.0f, uint8_t reliable = 0) {
  // Dispatch ignores packets that were not parsed, so the trip through bytes is what makes the
  // result usable in these tests.
  Packet sent = MakePacket(type, firstByte, slot, timestamp, reliable);
  Packet received;
  received.Parse(sent.Serialize(), sent.GetWireLength());
  return received;
}

struct DispatchCase {
  const char* name;
  std::vector<uint8_t> types;   // type byte of each packet, first payload byte = position
  std::vector<uint8_t> expect;  // positions that must reach a kind, in order
};

TEST_F(HandlerTest, DispatchTable) {
  Add("TEST_ALPHA");
  Add("TEST_BETA");
  // In the last case id 102 has its global but no kind, so the packet at position 0 is dropped and
  // only position 1 arrives. Type 255 is -1 as a signed id and must find nothing either.
  const DispatchCase kCases[] = {
      {"known kinds in order", {100, 101, 100}, {0, 1, 2}},
      {"unknown type in the middle is dropped alone", {100, 42, 101}, {0, 2}},
      {"unknown types only", {0, 127, 255}, {}},
      {"registered id of an unregistered neighbour", {102, 101}, {1}},
  };
  for (const DispatchCase& c : kCases) {
    log_.clear();
    for (size_t i = 0; i < c.types.size(); ++i) {
      Packet packet = Received(c.types[i], static_cast<uint8_t>(i));
      handler_.Dispatch(packet);
    }
    EXPECT_EQ(DeliveredBytes(), c.expect) << c.name;
  }
}

TEST_F(HandlerTest, UnparsedPacketIsIgnored) {
  Add("TEST_ALPHA");
  // The type and payload would be delivered if the packet had been parsed; the parsed state alone
  // stops it.
  Packet unparsed = MakePacket(100, 1);
  ASSERT_FALSE(unparsed.IsParsed());
  handler_.Dispatch(unparsed);
  EXPECT_TRUE(log_.empty());
}

TEST_F(HandlerTest, LaterKindWithTheSameIdIsTheOneDispatched) {
  DefineId("TEST_TWIN", 100);
  RecordingKind::destroyed = 0;
  RecordingKind* first = Add("TEST_ALPHA");
  // The new kind replaces the old one under id 100, so first now points to a deleted object and
  // must not be dereferenced.
  RecordingKind* second = Add("TEST_TWIN");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(RecordingKind::destroyed, 1);  // the replaced kind is not leaked
  EXPECT_EQ(handler_.GetKindCount(), 1u);
  Packet packet = Received(100, 9);
  handler_.Dispatch(packet);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0].kind, "TEST_TWIN");
}

TEST_F(HandlerTest, SendStampsTheHandlerClockAndRunsTheKind) {
  RecordingKind* alpha = Add("TEST_ALPHA");
  // The timestamp counts from this restart, so stepping the clock by 1.5 seconds stamps exactly
  // 1.5.
  handler_.RestartTimer();
  clock_.StepSeconds(1.5);
  EXPECT_TRUE(handler_.Send(100));
  EXPECT_EQ(alpha->sends, 1);
  EXPECT_FLOAT_EQ(alpha->GetPacket().GetTimestamp(), 1.5f);
  EXPECT_TRUE(handler_.SendMessage(100));
  EXPECT_EQ(alpha->sends, 2);
}

TEST_F(HandlerTest, SendOfAnUnknownIdSendsNothing) {
  RecordingKind* alpha = Add("TEST_ALPHA");
  tessel::PacketBuffer buffer;
  Packet packet;
  // All three ways of sending report an unknown id by returning false, and no other kind runs in
  // its place.
  EXPECT_FALSE(handler_.Send(101));
  EXPECT_FALSE(handler_.SendPayload(101, buffer));
  EXPECT_FALSE(handler_.SendPacket(101, packet));
  EXPECT_EQ(alpha->sends, 0);
}

TEST_F(HandlerTest, SendPayloadRewindsTheBufferAndTakesIt) {
  RecordingKind* alpha = Add("TEST_ALPHA");
  tessel::PacketBuffer buffer;
  buffer.WriteInt(0x01020304);
  buffer.WriteByte(5);
  // The two writes leave the cursor at 4 + 1 = 5. Without the rewind a reader would start behind
  // the data.
  ASSERT_EQ(buffer.GetCursor(), 5u);
  EXPECT_TRUE(handler_.SendPayload(100, buffer));
  EXPECT_EQ(buffer.GetCursor(), 0u);
  // Reading from a copy leaves the cursor of the kind's own packet alone.
  Packet sent = alpha->GetPacket();
  EXPECT_EQ(sent.GetLength(), 5u);
  EXPECT_EQ(sent.ReadInt(), 0x01020304u);
  EXPECT_EQ(sent.ReadByte(), 5);
}

// A kind that re-reads its prepared fields before writing them again must find them at the start
// also when the same payload is handed over twice (the assignment then copies nothing).
TEST_F(HandlerTest, SamePayloadSentTwiceIsReadFromItsStartBothTimes) {
  RecordingKind* alpha = Add("TEST_ALPHA");
  std::vector<uint8_t> sentBytes;
  // After the first send the kind's payload is again the single byte 7, with the cursor behind it.
  // The second buffer compares equal and is not copied, so only an explicit rewind lets ReadByte
  // return 7 again.
  alpha->sink = [&sentBytes](Packet& own) {
    const uint8_t prepared = own.ReadByte();
    own.ClearPayload();
    own.WriteByte(prepared);
    sentBytes.push_back(prepared);
    return true;
  };
  tessel::PacketBuffer buffer;
  buffer.WriteByte(7);
  ASSERT_TRUE(handler_.SendPayload(100, buffer));
  ASSERT_TRUE(handler_.SendPayload(100, buffer));
  EXPECT_EQ(sentBytes, (std::vector<uint8_t>{7, 7}));
}

TEST_F(HandlerTest, SendPacketForwardsAnotherPacketsPayload) {
  RecordingKind* beta = Add("TEST_BETA");
  Packet order = Received(100, 0);
  // The helper has already put a byte into the payload; clearing it leaves just the integer and
  // the float, 8 bytes.
  order.Payload().Clear();
  order.WriteInt(77);
  order.WriteFloat(2.5f);
  EXPECT_TRUE(handler_.SendPacket(101, order));
  Packet sent = beta->GetPacket();
  // Only the payload is forwarded: the order had type 100, but the message keeps the type of the
  // kind that sends it.
  EXPECT_EQ(sent.GetType(), 101);
  EXPECT_EQ(sent.GetLength(), 8u);
  EXPECT_EQ(sent.ReadInt(), 77u);
  EXPECT_EQ(sent.ReadFloat(), 2.5f);
}

// Forwarding a message without payload after one with a payload: the earlier bytes must not go
// out again (assigning an empty buffer alone would leave them in place).
TEST_F(HandlerTest, ForwardingAnEmptyPayloadSendsAnEmptyMessage) {
  RecordingKind* beta = Add("TEST_BETA");
  std::vector<uint32_t> wireLengths;
  // The length is taken inside the send, so it records what would have gone out at that moment: 11
  // + 4 = 15 for the integer, then the bare 11-byte header twice, once from an empty packet and
  // once from an empty buffer.
  beta->sink = [&wireLengths](Packet& own) {
    own.Serialize();
    wireLengths.push_back(own.GetWireLength());
    return true;
  };
  Packet order = Received(100, 0);
  order.ClearPayload();
  order.WriteInt(77);
  ASSERT_TRUE(handler_.SendPacket(101, order));
  Packet empty = Received(100, 0);
  empty.ClearPayload();
  ASSERT_TRUE(handler_.SendPacket(101, empty));
  tessel::PacketBuffer nothing;
  ASSERT_TRUE(handler_.SendPayload(101, nothing));
  EXPECT_EQ(wireLengths, (std::vector<uint32_t>{15, 11, 11}));
  EXPECT_EQ(beta->GetPacket().GetLength(), 0u);
}

TEST_F(HandlerTest, ReliableKindIsQueuedEvenWhenItsSendFoundNoConnection) {
  RecordingKind* alpha = Add("TEST_ALPHA");
  RecordingKind* beta = Add("TEST_BETA");
  alpha->MakeReliable();
  ASSERT_FALSE(alpha->sink);  // its Send transmits nothing
  // Send returns true because the kind was found and run, not because anything was transmitted.
  // The copy in the queue is what allows a later attempt, and the unreliable kind leaves none.
  EXPECT_TRUE(handler_.Send(100));
  EXPECT_TRUE(handler_.Send(101));
  EXPECT_EQ(beta->sends, 1);
  ASSERT_EQ(handler_.GetResendQueue()->Size(), 1u);
  EXPECT_EQ(handler_.GetResendQueue()->Entries().front().packet.GetType(), 100);
}

struct AckCase {
  const char* name;
  uint8_t type, slot, reliable;
  float timestampOffset;
  size_t left;  // queued copies left of the two identical ones
};

// An answer removes a queued copy only if it is reliable and its type, slot and timestamp match.
// Each failing case changes one of these, so both copies must remain.
TEST_F(HandlerTest, ReceivedReliablePacketAcknowledgesOneMatchingCopy) {
  const AckCase kCases[] = {
      {"matching", 100, 0, 1, 0.0f, 1},
      {"not reliable", 100, 0, 0, 0.0f, 2},
      {"other slot", 100, 1, 1, 0.0f, 2},
      {"other timestamp", 100, 0, 1, 0.5f, 2},
      {"other type", 101, 0, 1, 0.0f, 2},
  };
  for (const AckCase& c : kCases) {
    MessageHandler handler;
    handler.Init();
    RecordingKind* alpha = handler.Register(std::make_unique<RecordingKind>("TEST_ALPHA", &log_));
    handler.Register(std::make_unique<RecordingKind>("TEST_BETA", &log_));
    alpha->MakeReliable();
    // The slot is set through a copy that is handed back, so that the queued packets carry slot 0
    // for the answers to match.
    Packet own = alpha->GetPacket();
    own.SetSlot(0);
    alpha->SetPacket(own);
    handler.RestartTimer();
    clock_.StepSeconds(2.0);
    // The clock stands still between the sends, so both copies carry the same timestamp. One
    // matching answer must still remove just one of them.
    handler.Send(100);
    handler.Send(100);
    ASSERT_EQ(handler.GetResendQueue()->Size(), 2u) << c.name;
    EXPECT_FLOAT_EQ(alpha->GetPacket().GetTimestamp(), 2.0f) << c.name;
    // Taken from the packet itself, so the matching case agrees to the last bit.
    const float stamp = alpha->GetPacket().GetTimestamp() + c.timestampOffset;
    Packet answer = Received(c.type, 0, c.slot, stamp, c.reliable);
    handler.Dispatch(answer);
    EXPECT_EQ(handler.GetResendQueue()->Size(), c.left) << c.name;
  }
}

TEST_F(HandlerTest, SecondIdenticalAcknowledgementRemovesTheNextCopyThenNothing) {
  RecordingKind* alpha = Add("TEST_ALPHA");
  alpha->MakeReliable();
  handler_.Send(100);
  handler_.Send(100);
  const float stamp = alpha->GetPacket().GetTimestamp();
  for (size_t left : {1u, 0u, 0u}) {
    // The kind was never given a slot, so its queued copies carry kNoSlot and the answer must as
    // well. The third answer finds an empty queue and changes nothing.
    Packet answer = Received(100, 0, Packet::kNoSlot, stamp, 1);
    handler_.Dispatch(answer);
    EXPECT_EQ(handler_.GetResendQueue()->Size(), left);
  }
}

TEST_F(HandlerTest, ShutdownClearsOwnersAndDeletesKindsAndQueue) {
  RecordingKind::destroyed = 0;
  RecordingKind* alpha = Add("TEST_ALPHA");
  Add("TEST_BETA");
  // This has to be checked before Shutdown, which deletes the kind and leaves alpha dangling.
  EXPECT_EQ(alpha->ownerClears, 0);
  handler_.Shutdown();
  EXPECT_EQ(RecordingKind::destroyed, 2);
  EXPECT_EQ(handler_.GetKindCount(), 0u);
  EXPECT_EQ(handler_.GetResendQueue(), nullptr);
  // After Shutdown the handler can still be called: sending returns false and dispatching delivers
  // nothing, although the queue is gone.
  EXPECT_FALSE(handler_.Send(100));
  Packet packet = Received(100, 0);
  handler_.Dispatch(packet);
  EXPECT_TRUE(log_.empty());
  handler_.Shutdown();  // twice is harmless
}

TEST_F(HandlerTest, DestroyingTheHandlerDeletesItsKinds) {
  RecordingKind::destroyed = 0;
  {
    MessageHandler handler;
    handler.Init();
    handler.Register(std::make_unique<RecordingKind>("TEST_ALPHA", &log_));
  }
  EXPECT_EQ(RecordingKind::destroyed, 1);
}

}  // namespace
