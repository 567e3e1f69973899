// Polling sessions over loopback: every message a server session dispatches is attributed to the
// peer whose stream carried it, unknown kinds are dropped without stopping the others, and a lost
// stream is reported without losing what the other peer sent.
#include <gtest/gtest.h>

#include "SessionTestKit.h"
#include "core/Network/NetSession.h"
#include "core/Network/Network.h"

using sessiontest::DefineId;
using sessiontest::Delivery;
using sessiontest::LoopbackServer;
using sessiontest::MakePacket;
using sessiontest::RecordingKind;
using sessiontest::WaitUntil;
using tessel::ClientConnection;
using tessel::MessageHandler;
using tessel::Packet;
using tessel::PacketList;
using tessel::ServerConnection;

namespace {

// Drives NetSession::Poll over real loopback sockets and judges it by what the registered kinds
// append to a shared log. A RecordingSession registers two kinds, and each writes a Delivery to
// the fixture's log during Execute. A test joins its clients, which fill the server's slots in
// join order, then sends packets and polls until the log holds the expected number. Nothing is
// dispatched outside a Poll call, so each test controls when messages are handled. The last test
// stands apart: it checks that a session can take its connections from the Network singleton.
constexpr uint8_t kAlpha = 110;
constexpr uint8_t kBeta = 111;
// No global and no kind is set up for this id, so a packet of this type finds nobody to execute
// it.
constexpr uint8_t kUnknown = 112;

// A session whose registry holds two recording kinds, on whichever connection the test gives it.
class RecordingSession : public tessel::NetSession {
 public:
  // All three pointers are borrowed and must outlive the session. The server pointer also goes to
  // the kinds, which read the current sender from it; with a null server they record -1.
  RecordingSession(ServerConnection* server, ClientConnection* client, std::vector<Delivery>* log)
      : server_(server), client_(client), log_(log) {}

  void Init() override {
    SetServerConnection(server_);
    SetClientConnection(client_);
    auto handler = std::make_unique<MessageHandler>();
    handler->Init();
    alpha = handler->Register(std::make_unique<RecordingKind>("SESSION_ALPHA", log_, server_));
    beta = handler->Register(std::make_unique<RecordingKind>("SESSION_BETA", log_, server_));
    handler->RestartTimer();
    SetHandler(std::move(handler));
  }
  void Stop() override {
    DeleteHandler();
    SetServerConnection(nullptr);
    SetClientConnection(nullptr);
  }

  // Set by Init() and owned by the handler, so both are valid only until Stop() deletes it.
  RecordingKind* alpha = nullptr;
  RecordingKind* beta = nullptr;

 private:
  ServerConnection* server_;
  ClientConnection* client_;
  std::vector<Delivery>* log_;
};

class SessionTest : public LoopbackServer {
 protected:
  void SetUp() override {
    LoopbackServer::SetUp();
    DefineId("SESSION_ALPHA", kAlpha);
    DefineId("SESSION_BETA", kBeta);
  }

  // Polls until count messages were dispatched (or the time ran out); the last poll's result.
  bool PollUntilDelivered(tessel::NetSession& session, size_t count) {
    // Holds only the latest result: a false from an earlier poll is overwritten by the next one. A
    // test that looks for a failure along the way needs its own loop.
    bool result = true;
    WaitUntil([&] {
      result = session.Poll();
      return log_.size() >= count;
    });
    return result;
  }

  // A started server session and two clients in slots 0 and 1.
  RecordingSession& StartWithTwoClients() {
    // Each call waits until the server has accepted the client, so first_ is in slot 0 before
    // second_ connects and takes slot 1.
    first_ = NewJoinedClient();
    second_ = NewJoinedClient();
    return StartSession(&server_, nullptr);
  }
  RecordingSession& StartSession(ServerConnection* server, ClientConnection* client) {
    session_ = std::make_unique<RecordingSession>(server, client, &log_);
    session_->Init();
    return *session_;
  }

  // Declared before session_, whose kinds point to it: members are destroyed in reverse order, so
  // the session goes before the log and the base's server_ goes last.
  std::vector<Delivery> log_;
  std::unique_ptr<ClientConnection> first_, second_;
  std::unique_ptr<RecordingSession> session_;
};

TEST_F(SessionTest, PollWithoutAHandlerReturnsFalseAndReceivesNothing) {
  auto client = NewJoinedClient();
  RecordingSession session(&server_, nullptr, &log_);
  Packet packet = MakePacket(kAlpha, 1);
  ASSERT_TRUE(client->SendTcp(packet));
  // Had this poll taken the packet off the stream, the log would stay empty after Init() and the
  // size check below would fail.
  EXPECT_FALSE(session.Poll());
  session.Init();
  PollUntilDelivered(session, 1);
  ASSERT_EQ(log_.size(), 1u);  // the message waited for a session that could handle it
  EXPECT_EQ(log_[0].firstByte, 1);
}

TEST_F(SessionTest, EachMessageIsAttributedToThePeerThatSentIt) {
  RecordingSession& session = StartWithTwoClients();
  ClientConnection* first = first_.get();
  ClientConnection* second = second_.get();
  // Each client claims to be the other one in the header's slot byte.
  Packet fromFirst = MakePacket(kAlpha, 10, /*slot=*/1);
  Packet fromSecond = MakePacket(kBeta, 20, /*slot=*/0);
  ASSERT_TRUE(second->SendTcp(fromSecond));
  ASSERT_TRUE(first->SendTcp(fromFirst));
  EXPECT_TRUE(PollUntilDelivered(session, 2));
  ASSERT_EQ(log_.size(), 2u);
  // The two streams may be read in either order, so a delivery is recognised by its payload and
  // not by its place in the log.
  for (const Delivery& d : log_) {
    // Byte 10 came from the client in slot 0 and byte 20 from slot 1. Taking the header's slot
    // byte at its word would swap the two.
    const uint8_t peer = d.firstByte == 10 ? 0 : 1;
    EXPECT_EQ(d.slot, peer) << d.kind;
    EXPECT_EQ(d.senderPeer, peer) << d.kind;
  }
  EXPECT_EQ(server_.GetSenderPeer(), -1);  // nobody is the sender once the poll is over
}

TEST_F(SessionTest, ReplyToTheSenderReachesTheRightClient) {
  RecordingSession& session = StartWithTwoClients();
  ClientConnection* first = first_.get();
  ClientConnection* second = second_.get();
  // Runs inside Execute, while the poll still has a sender set; SendToSender needs that. The
  // reply's payload carries the slot the server saw: the ping left with 0xFF, so a 1 can only come
  // from the server.
  session.alpha->onExecute = [&](Packet& received) {
    Packet reply = MakePacket(kBeta, received.GetSlot());
    server_.SendToSender(reply);
  };
  Packet ping = MakePacket(kAlpha, 0);
  ASSERT_TRUE(second->SendTcp(ping));
  PollUntilDelivered(session, 1);
  PacketList atSecond;
  ASSERT_TRUE(ClientReceives(*second, atSecond, 1));
  EXPECT_EQ(atSecond.front().GetSlot(), 1);
  EXPECT_EQ(atSecond.front().ReadByte(), 1);
  PacketList atFirst;
  // True with an empty list means the stream is alive and nothing arrived on it.
  EXPECT_TRUE(first->ReceiveTcp(atFirst));
  EXPECT_TRUE(atFirst.empty());
}

TEST_F(SessionTest, UnknownIdIsDroppedAndTheRestOfTheReceiveIsDispatched) {
  auto client = NewJoinedClient();
  RecordingSession& session = StartSession(&server_, nullptr);
  SendTogether(*client, {MakePacket(kAlpha, 1), MakePacket(kUnknown, 2), MakePacket(kBeta, 3)});
  // Waits for two, not three: the packet of type 112 never reaches the log. The 3 read from the
  // last one shows that the unknown packet's bytes were skipped whole.
  EXPECT_TRUE(PollUntilDelivered(session, 2));
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_EQ(log_[0].kind, "SESSION_ALPHA");
  EXPECT_EQ(log_[1].kind, "SESSION_BETA");
  EXPECT_EQ(log_[1].firstByte, 3);
}

TEST_F(SessionTest, LostPeerMakesThePollFalseButTheOtherPeerIsStillHeard) {
  RecordingSession& session = StartWithTwoClients();
  ClientConnection* first = first_.get();
  ClientConnection* second = second_.get();
  second->GetTcpSocket().Abort();
  Packet packet = MakePacket(kAlpha, 5);
  ASSERT_TRUE(first->SendTcp(packet));
  // The loss and the message may surface in different polls and in either order, so a failure is
  // remembered until both have been seen.
  bool sawFailure = false;
  WaitUntil([&] {
    if (!session.Poll()) sawFailure = true;
    return sawFailure && !log_.empty();
  });
  EXPECT_TRUE(sawFailure);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0].slot, 0);
  // Polling marks the slot Lost but does not free it.
  EXPECT_EQ(server_.GetPeerState(1), tessel::PeerState::Lost);
  EXPECT_TRUE(session.Poll());  // a lost slot is not reported twice
}

TEST_F(SessionTest, MessagesAfterTheSenderWasDisconnectedAreNotDispatched) {
  auto client = NewJoinedClient();
  RecordingSession& session = StartSession(&server_, nullptr);
  // Disconnects the peer while its third message is still waiting from the same receive. Bytes 1
  // and 2 are logged, and 3 must be discarded.
  session.alpha->onExecute = [&](Packet&) { server_.DisconnectPeer(server_.GetSenderPeer()); };
  SendTogether(*client, {MakePacket(kBeta, 1), MakePacket(kAlpha, 2), MakePacket(kBeta, 3)});
  PollUntilDelivered(session, 2);
  // One more poll, so that a wrongly kept third message would have the chance to show up.
  session.Poll();
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_EQ(log_[1].firstByte, 2);
  EXPECT_EQ(server_.GetConnectedCount(), 0);
}

TEST_F(SessionTest, ClientSessionDispatchesWhatTheServerSent) {
  auto client = NewJoinedClient();
  RecordingSession& session = StartSession(nullptr, client.get());
  Packet packet = MakePacket(kBeta, 7);
  server_.Broadcast(packet);
  EXPECT_TRUE(PollUntilDelivered(session, 1));
  ASSERT_EQ(log_.size(), 1u);
  // Broadcast stamped the client's own slot on the packet; there is no server connection here to
  // give a sender.
  EXPECT_EQ(log_[0].slot, 0);
  EXPECT_EQ(log_[0].senderPeer, -1);
}

TEST_F(SessionTest, ClientSessionReportsALostStream) {
  auto client = NewJoinedClient();
  RecordingSession& session = StartSession(nullptr, client.get());
  server_.CloseAllPeers();
  EXPECT_TRUE(WaitUntil([&] { return !session.Poll(); }));
}

TEST_F(SessionTest, StopDeletesTheHandlerAndItsKinds) {
  RecordingSession session(&server_, nullptr, &log_);
  session.Init();
  // The counter is static and also counts kinds destroyed by earlier tests, so it starts again
  // just before Stop().
  RecordingKind::destroyed = 0;
  session.Stop();
  EXPECT_EQ(RecordingKind::destroyed, 2);
  EXPECT_EQ(session.GetHandler(), nullptr);
  EXPECT_EQ(session.GetServerConnection(), nullptr);
  EXPECT_FALSE(session.Poll());
}

}  // namespace

namespace {

// A session that takes whatever connections the program's network holds.
class NetworkSession : public tessel::NetSession {
 public:
  void Init() override {
    UseNetworkServerConnection();
    UseNetworkClientConnection();
  }
  void Stop() override {}
};

TEST(NetworkSessionTest, InitTakesTheConnectionsTheNetworkHolds) {
  tessel::Network& network = tessel::Singleton<tessel::Network>::Instance();
  network.Init();
  // Only the client connection is created here; for the server the session must hold whatever the
  // network returns.
  network.CreateClientConnection();
  NetworkSession session;
  session.Init();
  EXPECT_EQ(session.GetClientConnection(), network.GetClientConnection());
  EXPECT_EQ(session.GetServerConnection(), network.GetServerConnection());
  // The singleton outlives this test, so the connection is removed again for the tests that
  // follow.
  network.DestroyClientConnection();
}

}  // namespace
