// The server's two peer slots on loopback: who gets which slot, what a full server does with a
// third client, how a lost peer frees its slot, and the slot byte stamped on what is sent.
#include <gtest/gtest.h>

#include "SessionTestKit.h"
#include "platform/clock.h"

using sessiontest::LoopbackServer;
using sessiontest::MakePacket;
using sessiontest::OpenDescriptorCount;
using sessiontest::WaitUntil;
using tessel::ClientConnection;
using tessel::Packet;
using tessel::PacketList;
using tessel::PeerState;
using tessel::ServerConnection;
namespace pn = platform::net;

namespace {

// Takes ServerConnection's two slots through their states with real clients on loopback. Create
// turns the slots from Unset to Free, AcceptPending makes one Connected, a receive that finds the
// stream ended makes it Lost, and a disconnect call makes it Free again. These steps happen only
// when the server is called, so the tests accept, receive and disconnect explicitly, and the
// fixture's helpers repeat a call until the socket has caught up. The ServerCreate tests build
// their own connections, because they need a Create that fails or never runs.
class ServerSlots : public LoopbackServer {};

TEST_F(ServerSlots, FreshServerHasTwoFreeSlots) {
  EXPECT_TRUE(server_.IsCreated());
  EXPECT_EQ(server_.GetConnectedCount(), 0);
  for (int8_t i : {0, 1}) {
    EXPECT_EQ(server_.GetPeerState(i), PeerState::Free);
    EXPECT_EQ(server_.GetPeerName(i), "");
  }
  EXPECT_EQ(server_.GetSenderPeer(), -1);
  EXPECT_FALSE(server_.AcceptPending());  // nobody is waiting
}

TEST_F(ServerSlots, TwoClientsTakeSlotsZeroAndOneAndAThirdIsClosed) {
  auto first = NewJoinedClient();
  EXPECT_EQ(server_.GetPeerState(0), PeerState::Connected);
  // The server gives a new slot this name; the client's own "Default Name" is not used.
  EXPECT_EQ(server_.GetPeerName(0), "Player");
  EXPECT_EQ(server_.GetPeerAddress(0).ip, pn::kLoopbackIp);
  // The address the server recorded is the client's local end, so its port tells which client
  // holds the slot.
  EXPECT_EQ(server_.GetPeerAddress(0), pn::LocalAddress(first->GetTcpSocket().Handle()));
  auto second = NewJoinedClient();
  EXPECT_EQ(server_.GetPeerState(1), PeerState::Connected);
  EXPECT_EQ(server_.GetConnectedCount(), 2);

  auto third = NewClient();
  // Connecting succeeds even though the server is full, because the system completes the handshake
  // before the server accepts. The refusal shows only once AcceptPending takes the connection and
  // closes it.
  ASSERT_TRUE(third->Connect());
  EXPECT_TRUE(RefusedAndClosed(*third));
  EXPECT_EQ(server_.GetConnectedCount(), 2);
  EXPECT_EQ(server_.GetPeerAddress(0), pn::LocalAddress(first->GetTcpSocket().Handle()));
  EXPECT_EQ(server_.GetPeerAddress(1), pn::LocalAddress(second->GetTcpSocket().Handle()));
}

TEST_F(ServerSlots, AddPeerWhenFullClosesTheSocket) {
  auto first = NewJoinedClient();
  auto second = NewJoinedClient();
  // Taken before the spare socket is opened, so the counts agree only if AddPeer closed it.
  // AddPeer owns the handle it is given even when it returns false.
  const size_t before = pn::OpenSocketCount();
  pn::SocketHandle spare = pn::OpenTcpSocket();
  ASSERT_NE(spare, pn::kNoSocket);
  EXPECT_FALSE(server_.AddPeer(pn::Address{pn::kLoopbackIp, 1}, spare));
  EXPECT_EQ(pn::OpenSocketCount(), before);
}

TEST_F(ServerSlots, SendToPeerStampsItsIndexAndReachesOnlyIt) {
  auto first = NewJoinedClient();
  auto second = NewJoinedClient();
  // 0x55 is no valid slot; the client must see it replaced by 1.
  Packet packet = MakePacket(30, 9, /*slot=*/0x55);
  EXPECT_TRUE(server_.SendToPeer(1, packet));
  PacketList atSecond;
  ASSERT_TRUE(ClientReceives(*second, atSecond, 1));
  EXPECT_EQ(atSecond.front().GetSlot(), 1);
  EXPECT_EQ(atSecond.front().GetType(), 30);
  EXPECT_EQ(atSecond.front().ReadByte(), 9);
  PacketList atFirst;
  EXPECT_TRUE(first->ReceiveTcp(atFirst));
  EXPECT_TRUE(atFirst.empty());
}

TEST_F(ServerSlots, BroadcastStampsEachPeersOwnIndex) {
  auto first = NewJoinedClient();
  auto second = NewJoinedClient();
  Packet packet = MakePacket(31, 4);
  // The one packet goes out with slot 0 to the first client and slot 1 to the second, and its
  // payload stays the same.
  server_.Broadcast(packet);
  PacketList atFirst, atSecond;
  ASSERT_TRUE(ClientReceives(*first, atFirst, 1));
  ASSERT_TRUE(ClientReceives(*second, atSecond, 1));
  EXPECT_EQ(atFirst.front().GetSlot(), 0);
  EXPECT_EQ(atSecond.front().GetSlot(), 1);
  EXPECT_EQ(atFirst.front().ReadByte(), 4);
  EXPECT_EQ(atSecond.front().ReadByte(), 4);
}

TEST_F(ServerSlots, LostPeerStaysCountedAndIsSkippedByBroadcast) {
  auto first = NewJoinedClient();
  auto second = NewJoinedClient();
  first->ResetTcpSocket();  // the client leaves without a word
  // The server learns of the loss only by receiving from the slot; until then it would still count
  // as Connected.
  ASSERT_TRUE(ServerSeesLoss(0));
  EXPECT_EQ(server_.GetPeerState(0), PeerState::Lost);
  // A Lost slot stays occupied, with its name, until it is disconnected, so no new client can take
  // it yet.
  EXPECT_EQ(server_.GetConnectedCount(), 2);
  EXPECT_FALSE(server_.IsPeerConnected(0));
  EXPECT_EQ(server_.GetPeerName(0), "Player");
  PacketList nothing;
  EXPECT_TRUE(server_.ReceiveFromPeer(0, nothing));  // a lost slot receives nothing more
  Packet packet = MakePacket(32, 1);
  EXPECT_FALSE(server_.SendToPeer(0, packet));
  server_.Broadcast(packet);
  PacketList atSecond;
  ASSERT_TRUE(ClientReceives(*second, atSecond, 1));
  EXPECT_EQ(atSecond.front().GetSlot(), 1);
}

TEST_F(ServerSlots, DisconnectedClientFreesItsSlotForTheNextOne) {
  auto first = NewJoinedClient();
  auto second = NewJoinedClient();
  first->ResetTcpSocket();
  ASSERT_TRUE(ServerSeesLoss(0));
  // The result lists the slots that were freed, which lets a caller clean up what it keeps for
  // them.
  EXPECT_EQ(server_.DisconnectLostPeers(), std::vector<int8_t>{0});
  EXPECT_EQ(server_.GetPeerState(0), PeerState::Free);
  EXPECT_EQ(server_.GetPeerName(0), "");
  EXPECT_EQ(server_.GetPeerAddress(0), pn::Address{});
  EXPECT_EQ(server_.GetConnectedCount(), 1);

  // Slot 1 is still in use, so the newcomer gets the freed slot 0.
  auto next = NewJoinedClient();
  EXPECT_EQ(server_.GetPeerState(0), PeerState::Connected);
  EXPECT_EQ(server_.GetConnectedCount(), 2);
  Packet hello = MakePacket(40, 3, /*slot=*/1);  // the client's own idea of its slot is ignored
  ASSERT_TRUE(next->SendTcp(hello));
  PacketList got;
  ASSERT_TRUE(ServerReceives(0, got, 1));
  // Receiving directly from a peer leaves it set as the sender after the call, and the
  // SendToSender below relies on that.
  EXPECT_EQ(server_.GetSenderPeer(), 0);
  Packet answer = MakePacket(41, 8);
  EXPECT_TRUE(server_.SendToSender(answer));
  PacketList atNext;
  ASSERT_TRUE(ClientReceives(*next, atNext, 1));
  EXPECT_EQ(atNext.front().GetSlot(), 0);
  EXPECT_EQ(atNext.front().GetType(), 41);
}

TEST_F(ServerSlots, OrderlyCloseAndResetBothMeanLost) {
  for (bool reset : {false, true}) {
    auto client = NewJoinedClient();
    if (reset) {
      client->GetTcpSocket().Abort();
    } else {
      client->GetTcpSocket().Close();
    }
    EXPECT_TRUE(ServerSeesLoss(0)) << reset;
    // Needed before the next round: with slot 0 still Lost, the second client would go to slot 1
    // and ServerSeesLoss(0) would wait in vain, since a Lost slot does not report its loss again.
    EXPECT_EQ(server_.DisconnectLostPeers(), std::vector<int8_t>{0}) << reset;
  }
}

TEST_F(ServerSlots, CloseAllPeersEmptiesTheServerAndSlotsFillAgain) {
  auto first = NewJoinedClient();
  auto second = NewJoinedClient();
  server_.CloseAllPeers();
  EXPECT_EQ(server_.GetConnectedCount(), 0);
  tessel::PacketList ignored;
  // Closing happens on the server's side; each client notices only when its own receive reaches
  // the end of the stream.
  EXPECT_TRUE(WaitUntil([&] { return !first->ReceiveTcp(ignored); }));
  EXPECT_TRUE(WaitUntil([&] { return !second->ReceiveTcp(ignored); }));
  auto third = NewJoinedClient();
  auto fourth = NewJoinedClient();
  EXPECT_EQ(server_.GetPeerState(0), PeerState::Connected);
  EXPECT_EQ(server_.GetPeerState(1), PeerState::Connected);
  EXPECT_EQ(server_.GetPeerAddress(0), pn::LocalAddress(third->GetTcpSocket().Handle()));
  EXPECT_EQ(server_.GetPeerAddress(1), pn::LocalAddress(fourth->GetTcpSocket().Handle()));
}

TEST_F(ServerSlots, MessageQueuedBeforeADisconnectStillArrives) {
  auto client = NewJoinedClient();
  Packet last = MakePacket(34, 1);
  ASSERT_TRUE(server_.SendToPeer(0, last));
  server_.DisconnectPeer(0);
  PacketList got;
  ASSERT_TRUE(WaitUntil([&] {
    // The result is ignored on purpose: the stream is ending, and what counts is that the message
    // got into the list first.
    client->ReceiveTcp(got);
    return !got.empty();
  }));
  EXPECT_EQ(got.front().GetType(), 34);
}

TEST_F(ServerSlots, SendToSenderWithoutASenderSendsNothing) {
  auto client = NewJoinedClient();
  Packet packet = MakePacket(35, 0);
  // Having no sender counts as success, not as a failed send.
  EXPECT_TRUE(server_.SendToSender(packet));
  server_.SetSenderPeer(0);
  server_.DisconnectPeer(0);
  EXPECT_EQ(server_.GetSenderPeer(), -1);  // a freed slot is nobody's sender
  EXPECT_TRUE(server_.SendToSender(packet));
}

TEST_F(ServerSlots, IndicesOutsideTheSlotsDoNothing) {
  auto client = NewJoinedClient();
  // The nearest values outside 0 and 1, then both ends of the int8_t range.
  for (int8_t index : {int8_t(-1), int8_t(2), int8_t(127), int8_t(-128)}) {
    PacketList list;
    Packet packet = MakePacket(36, 0);
    EXPECT_FALSE(server_.ReceiveFromPeer(index, list)) << int(index);
    EXPECT_FALSE(server_.SendToPeer(index, packet)) << int(index);
    EXPECT_FALSE(server_.IsPeerConnected(index)) << int(index);
    EXPECT_EQ(server_.GetPeerName(index), "") << int(index);
    // Unset, not Free, so a bad index cannot be mistaken for a slot that is open to a client.
    EXPECT_EQ(server_.GetPeerState(index), PeerState::Unset) << int(index);
    server_.SetPeerName(index, "x");
    server_.SetPeerConnected(index);
    server_.DisconnectPeer(index);
    server_.SetSenderPeer(index);
    EXPECT_EQ(server_.GetSenderPeer(), -1) << int(index);
  }
  // The client in slot 0 was not touched by any of the calls above.
  EXPECT_EQ(server_.GetConnectedCount(), 1);
}

TEST_F(ServerSlots, PeerNamesAndSetPeerConnected) {
  auto client = NewJoinedClient();
  server_.SetPeerName(0, "Ada");
  EXPECT_EQ(server_.GetPeerName(0), "Ada");
  server_.SetPeerName(1, "Ghost");
  EXPECT_EQ(server_.GetPeerName(1), "");  // a free slot has no name to show
  server_.SetPeerConnected(1);            // only a slot never set up would change
  EXPECT_EQ(server_.GetPeerState(1), PeerState::Free);
  EXPECT_EQ(server_.GetConnectedCount(), 1);
}

TEST_F(ServerSlots, TheRegistrationMarkGoesWithTheClientThatEarnedIt) {
  auto first = NewJoinedClient();
  EXPECT_FALSE(server_.IsPeerRegistered(0));
  server_.SetPeerRegistered(0);
  EXPECT_TRUE(server_.IsPeerRegistered(0));
  server_.DisconnectPeer(0);
  EXPECT_FALSE(server_.IsPeerRegistered(0));
  // If this mark stuck, the client that joins next would count as registered without having done
  // anything.
  server_.SetPeerRegistered(0);  // a free slot cannot be marked
  auto next = NewJoinedClient();
  EXPECT_FALSE(server_.IsPeerRegistered(0));
  server_.SetPeerRegistered(-1);
  server_.SetPeerRegistered(2);
  EXPECT_FALSE(server_.IsPeerRegistered(2));
}

TEST_F(ServerSlots, OnlyConnectionsThatHaveNotRegisteredInTimeAreDisconnected) {
  // Created before the clients join, so that their connection times and the later steps are
  // measured on the same clock.
  platform::ManualClock clock;
  auto registered = NewJoinedClient();
  auto silent = NewJoinedClient();
  server_.SetPeerRegistered(0);
  clock.StepSeconds(4.0);
  EXPECT_DOUBLE_EQ(server_.GetPeerSeconds(1), server_.GetPeerSeconds(0));
  EXPECT_GT(server_.GetPeerSeconds(1), 3.99);
  // At 4 seconds nobody has passed the limit of 5. The next step makes it 5.5 for both peers, and
  // only slot 1 is dropped because slot 0 is registered.
  EXPECT_TRUE(server_.DisconnectUnregisteredPeers(5.0).empty());
  clock.StepSeconds(1.5);
  EXPECT_EQ(server_.DisconnectUnregisteredPeers(5.0), std::vector<int8_t>{1});
  EXPECT_EQ(server_.GetPeerState(1), PeerState::Free);
  EXPECT_EQ(server_.GetPeerState(0), PeerState::Connected);
  EXPECT_EQ(server_.GetConnectedCount(), 1);
  // A free slot reports no connection time.
  EXPECT_EQ(server_.GetPeerSeconds(1), 0.0);
  EXPECT_TRUE(RefusedAndClosed(*silent));  // its stream was closed
}

TEST_F(ServerSlots, ThousandJoinAndLeaveCyclesLeaveNoDescriptorOpen) {
  auto client = NewClient();
  // Taken once the client exists, so its own descriptors are in both counts and only what the
  // cycles leave behind can make a difference.
  const size_t before = OpenDescriptorCount();
  for (int cycle = 0; cycle < 1000; ++cycle) {
    ASSERT_TRUE(Join(*client)) << cycle;
    ASSERT_TRUE(client->ResetTcpSocket());
    ASSERT_TRUE(ServerSeesLoss(0)) << cycle;
    // Each cycle must hand slot 0 back, or the next client would land in slot 1 and the wait for
    // slot 0 would fail.
    ASSERT_EQ(server_.DisconnectLostPeers(), std::vector<int8_t>{0}) << cycle;
  }
  // Scanning the descriptor directory holds one descriptor open itself; it is in both counts and
  // cancels out.
  EXPECT_EQ(OpenDescriptorCount(), before);
  EXPECT_EQ(server_.GetConnectedCount(), 0);
}

TEST_F(ServerSlots, ThousandRefusedClientsLeaveNoDescriptorOpen) {
  auto first = NewJoinedClient();
  auto second = NewJoinedClient();
  auto extra = NewClient();
  const size_t before = OpenDescriptorCount();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    ASSERT_TRUE(extra->Connect()) << attempt;
    // Also does the server's part: it keeps calling AcceptPending, without which the connection
    // would stay pending and never be closed.
    ASSERT_TRUE(RefusedAndClosed(*extra)) << attempt;
    ASSERT_TRUE(extra->ResetTcpSocket());
  }
  EXPECT_EQ(OpenDescriptorCount(), before);
  EXPECT_EQ(server_.GetConnectedCount(), 2);
  EXPECT_TRUE(server_.IsPeerConnected(0));
  EXPECT_TRUE(server_.IsPeerConnected(1));
}

TEST_F(ServerSlots, DatagramToTheServerIsReadWithItsSender) {
  auto client = NewClient();
  Packet datagram = MakePacket(37, 2);
  // The server's datagram socket has a port of its own, read from the socket and not taken from
  // the listen address.
  const pn::Address udp{pn::kLoopbackIp, pn::LocalAddress(server_.GetUdpSocket()).port};
  ASSERT_TRUE(client->SendTo(datagram, udp));
  Packet got;
  // With nothing waiting, ReceiveFrom returns an unparsed packet, so the loop asks again until one
  // parses.
  ASSERT_TRUE(WaitUntil([&] { return (got = server_.ReceiveFrom()).IsParsed(); }));
  EXPECT_EQ(got.GetType(), 37);
  // GetSender gives the source of the datagram just read, here the client's UDP port.
  EXPECT_EQ(server_.GetSender().port, pn::LocalAddress(client->GetUdpSocket()).port);
  EXPECT_FALSE(server_.ReceiveFrom().IsParsed());  // nothing else waits
}

TEST(ServerCreate, PortAlreadyInUseIsAClearError) {
  ServerConnection holder;
  // Port 0 lets the system choose, and the listen address then names a port that is certainly in
  // use.
  ASSERT_TRUE(holder.Create("Holder", pn::Address{pn::kLoopbackIp, 0}));
  const pn::Address taken = holder.GetListenAddress();
  const size_t before = pn::OpenSocketCount();
  ServerConnection second;
  // The error is expected on stderr as well as from GetCreateError, so the output is captured and
  // compared with it.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(second.Create("Second", taken));
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(second.IsCreated());
  EXPECT_NE(second.GetCreateError().find("Address already in use"), std::string::npos) << second.GetCreateError();
  EXPECT_NE(second.GetCreateError().find(std::to_string(taken.port)), std::string::npos);
  EXPECT_NE(printed.find(second.GetCreateError()), std::string::npos);
  EXPECT_EQ(pn::OpenSocketCount(), before);  // the failed attempt keeps no socket
  EXPECT_FALSE(second.AcceptPending());
  // The failed Create leaves the slots as they were before it.
  EXPECT_EQ(second.GetPeerState(0), PeerState::Unset);
}

TEST(ServerCreate, NoSlotsBeforeCreate) {
  ServerConnection server;
  EXPECT_EQ(server.GetPeerState(0), PeerState::Unset);
  // Before Create the slots are Unset, not Free, so there is none to give to a peer.
  EXPECT_FALSE(server.AddPeer(pn::Address{}, pn::OpenTcpSocket()));
  EXPECT_EQ(server.GetConnectedCount(), 0);
}

}  // namespace
