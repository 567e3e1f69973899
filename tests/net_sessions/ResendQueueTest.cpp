// The resend queue: acknowledgement matching, and resending through the program's connection.
#include <gtest/gtest.h>

#include "SessionTestKit.h"
#include "core/Network/Network.h"
#include "core/Network/ResendQueue.h"
#include "core/Singleton.h"
#include "platform/clock.h"

using sessiontest::LoopbackServer;
using sessiontest::MakePacket;
using sessiontest::WaitUntil;
using tessel::Packet;
using tessel::PacketList;
using tessel::ResendQueue;
namespace pn = platform::net;

namespace {

// Checks how the queue lets go of a packet: an acknowledgement removes the first entry with equal
// type, slot and timestamp, and Update drops an entry once its retries are used up. The matching
// tests use the queue alone, while the others step a ManualClock by the resend interval between
// updates. Update sends through the server connection held by the Network singleton, so
// ResendThroughServer creates one there and counts the copies that reach a real client.
struct MatchCase {
  const char* name;
  uint8_t type, slot;
  float timestamp;
  bool removes;
};

TEST(ResendQueueTest, AcknowledgeNeedsTypeSlotAndTimestamp) {
  const MatchCase kCases[] = {
      {"all three equal", 17, 0, 1.25f, true},
      {"other type", 18, 0, 1.25f, false},
      {"other slot", 17, 1, 1.25f, false},
      {"other timestamp", 17, 0, 1.5f, false},
      {"payload differs only", 17, 0, 1.25f, true},
  };
  for (const MatchCase& c : kCases) {
    ResendQueue queue;
    queue.Add(MakePacket(17, 1, 0, 1.25f, 1));
    // The payload byte is 99 here and 1 in the queue in every case, so a removal shows that the
    // payload is not compared.
    queue.Acknowledge(MakePacket(c.type, 99, c.slot, c.timestamp, 1));
    EXPECT_EQ(queue.Size(), c.removes ? 0u : 1u) << c.name;
  }
}

TEST(ResendQueueTest, NegativeZeroTimestampMatchesPositiveZero) {
  ResendQueue queue;
  queue.Add(MakePacket(17, 1, 0, 0.0f));
  // The two zeros are equal as floats but differ in their sign bit, so comparing raw bytes would
  // leave the entry queued.
  queue.Acknowledge(MakePacket(17, 1, 0, -0.0f));
  EXPECT_EQ(queue.Size(), 0u);
}

TEST(ResendQueueTest, AcknowledgeRemovesOnlyTheFirstMatch) {
  ResendQueue queue;
  queue.Add(MakePacket(17, 1, 0, 1.0f));
  queue.Add(MakePacket(17, 2, 0, 1.0f));
  queue.Add(MakePacket(17, 3, 0, 1.0f));
  // All three entries match; only the one with payload 1 goes, which leaves 2 at the head.
  queue.Acknowledge(MakePacket(17, 0, 0, 1.0f));
  ASSERT_EQ(queue.Size(), 2u);
  Packet head = queue.Entries().front().packet;
  head.Payload().RewindCursor();
  EXPECT_EQ(head.ReadByte(), 2);
}

TEST(ResendQueueTest, UpdateWithoutAConnectionCountsDownAndDrops) {
  platform::ManualClock clock;
  ResendQueue queue;
  queue.Add(MakePacket(17, 1));
  // Each due update uses up one retry, and the third one removes the entry.
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(queue.Size(), 1u) << round;
    queue.Update();  // too early: nothing happens
    EXPECT_EQ(queue.Entries().front().retriesLeft, ResendQueue::kRetries - round) << round;
    clock.Step(ResendQueue::kResendIntervalTicks);
    queue.Update();
  }
  EXPECT_EQ(queue.Size(), 0u);
}

class ResendThroughServer : public LoopbackServer {
 protected:
  // Does not call the base SetUp, so the inherited server_ is never created and listen_ stays
  // unset; helpers that rely on them do not work in this fixture.
  void SetUp() override {
    tessel::Network& network = tessel::Singleton<tessel::Network>::Instance();
    network.Init();
    network.CreateServerConnection();
    server = network.GetServerConnection();
    ASSERT_NE(server, nullptr);
    ASSERT_TRUE(server->Create("Resending Server", pn::Address{pn::kLoopbackIp, 0}));
    client_ = std::make_unique<tessel::ClientConnection>();
    ASSERT_TRUE(client_->Create("Client"));
    client_->SetAddress(server->GetListenAddress());
    ASSERT_TRUE(client_->Connect());
    ASSERT_TRUE(WaitUntil([&] { return server->AcceptPending(); }));
  }
  void TearDown() override {
    client_.reset();
    tessel::Singleton<tessel::Network>::Instance().DestroyServerConnection();
  }

  tessel::ServerConnection* server = nullptr;
  std::unique_ptr<tessel::ClientConnection> client_;
};

TEST_F(ResendThroughServer, EachCopyGoesToItsSlotThreeTimes) {
  platform::ManualClock clock;
  ResendQueue queue;
  queue.Add(MakePacket(17, 6, /*slot=*/0, 0.5f, 1));
  queue.Add(MakePacket(18, 7, /*slot=*/1, 0.5f, 1));  // nobody in slot 1: counted down unsent
  // One round more than the retries, so an entry that lived too long would send a fourth copy.
  // Type 17 arrives three times, type 18 never.
  for (int round = 0; round < 4; ++round) {
    clock.Step(ResendQueue::kResendIntervalTicks);
    queue.Update();
  }
  EXPECT_EQ(queue.Size(), 0u);
  PacketList got;
  ASSERT_TRUE(ClientReceives(*client_, got, 3));
  EXPECT_EQ(got.size(), 3u);
  for (Packet& packet : got) {
    EXPECT_EQ(packet.GetType(), 17);
    EXPECT_EQ(packet.GetSlot(), 0);
    EXPECT_EQ(packet.GetTimestamp(), 0.5f);
  }
}

}  // namespace
