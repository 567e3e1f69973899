/*
 * Runs the client's TCP side over real loopback sockets, against either a raw socket that can
 * write bytes cut anywhere or a peer channel that handles whole messages. Each test connects
 * first, then moves bytes and polls, because data, closes and resets take time to cross even a
 * local connection. Receive calls add to the list they are given, so one list gathers messages
 * over many calls. A false or -1 result means the stream has ended or failed, while an incomplete
 * message is no error.
 */
#include <gtest/gtest.h>

#include <thread>

#include "LoopbackFixture.h"
#include "WireMessages.h"

using nettest::Bytes;
using nettest::Loopback;
using nettest::WaitUntil;
using tessel::Packet;
using tessel::PacketList;
namespace pn = platform::net;

TEST_F(Loopback, SplitMergedAndLargestMessagesArriveWhole) {
  const auto messages = nettest::SampleMessages();
  const Bytes stream = nettest::StreamOf(messages);
  // Zero stands for the whole stream in one write. One byte splits every field, 7 makes the first
  // cut just before a length field, 1389 is the largest payload and 1400 the largest whole
  // message.
  for (size_t piece : {size_t(0), size_t(1), size_t(7), size_t(1389), size_t(1400)}) {
    pn::SocketHandle server = ConnectRaw();
    size_t offset = 0;
    PacketList got;
    while (offset < stream.size()) {
      size_t count = piece == 0 ? stream.size() : std::min(piece, stream.size() - offset);
      WriteAll(server, stream.data() + offset, count);
      offset += count;
      // Receiving after every piece makes the client hold partial messages between calls, and it
      // must keep returning true while it does.
      ASSERT_TRUE(client_.ReceiveTcp(got));
    }
    ASSERT_TRUE(ClientReceives(got, messages.size()));
    nettest::ExpectSameMessages(got, messages, "pieces of " + std::to_string(piece));
    pn::CloseSocket(server);
  }
}

TEST_F(Loopback, SendTcpDeliversEveryMessageSize) {
  ConnectPeer();
  auto messages = nettest::SampleMessages();
  for (Packet& message : messages) {
    EXPECT_TRUE(client_.SendTcp(message)) << int(message.GetType());
  }
  PacketList got;
  ASSERT_TRUE(WaitUntil([&] {
    EXPECT_NE(client_.Receive(peer_, got), -1);
    return got.size() >= messages.size();
  }));
  nettest::ExpectSameMessages(got, messages, "sent by SendTcp");
  // The last Receive was handed peer_, so that is the socket remembered, not the client's own.
  EXPECT_EQ(client_.GetLastSocket(), &peer_);
}

struct LossCase {
  const char* name;
  void (*end)(tessel::TcpChannel&);
};

TEST_F(Loopback, APeerThatClosesOrResetsIsLost) {
  const LossCase kCases[] = {
      {"orderly close", [](tessel::TcpChannel& peer) { peer.Close(); }},
      {"reset", [](tessel::TcpChannel& peer) { peer.Abort(); }},
  };
  for (const LossCase& c : kCases) {
    ConnectPeer();
    Packet hello = nettest::MakeMessage(1, 3);
    client_.Send(peer_, hello);  // the server end has something to answer with
    c.end(peer_);
    EXPECT_TRUE(ClientSeesLoss()) << c.name;
    EXPECT_TRUE(client_.GetTcpSocket().IsLost()) << c.name;
    // Both ways of ending leave through here, so the next case connects with a closed peer
    // channel.
    peer_.Close();
  }
}

TEST_F(Loopback, SendingToAClosedPeerFailsWithoutEndingTheProcess) {
  pn::SocketHandle server = ConnectRaw();
  pn::AbortSocket(server);
  Packet message = nettest::MakeMessage(2, 100);
  // A send right after the reset may still succeed, because the local stack has not yet seen it,
  // so the test repeats until one fails. On POSIX systems writing to a broken connection can raise
  // SIGPIPE, whose default action ends the process.
  bool failed = WaitUntil([&] {
    PacketList ignored;
    client_.ReceiveTcp(ignored);
    return !client_.SendTcp(message);
  });
  EXPECT_TRUE(failed);
  EXPECT_FALSE(client_.SendTcp(message));
}

TEST_F(Loopback, MessagesQueuedWhileThePeerIsNotReadingAllArriveInOrder) {
  ConnectPeer();
  // Each message is 11 + 4 + 4 + 280 = 299 bytes, so 10000 of them make 2,990,000 bytes, far more
  // than these buffers hold. The rest has to wait in the channel's own queue.
  pn::SetBufferSizes(client_.GetTcpSocket().Handle(), 65536);
  pn::SetBufferSizes(peer_.Handle(), 65536);
  constexpr int kMessages = 10000;
  for (int i = 0; i < kMessages; ++i) {
    Packet message;
    // The type wraps after 255, so the order is checked by the integer in the payload.
    message.SetType(static_cast<uint8_t>(i));
    message.WriteInt(static_cast<uint32_t>(i));
    message.WriteString(std::string(280, 'q'));
    ASSERT_TRUE(client_.SendTcp(message)) << i;
  }
  EXPECT_GT(client_.GetTcpSocket().QueuedBytes(), 0u) << "the kernel could not take everything at once";
  PacketList got;
  // One thread plays both sides: each Flush can only hand over what the peer's reads have made
  // room for. The turn limit turns a stall into a failed test instead of a hang.
  for (int turn = 0; turn < 1000000 && got.size() < size_t(kMessages); ++turn) {
    ASSERT_TRUE(client_.GetTcpSocket().Flush());
    ASSERT_NE(peer_.Receive(got), -1);
  }
  ASSERT_EQ(got.size(), size_t(kMessages));
  int expected = 0;
  for (Packet& packet : got) {
    ASSERT_EQ(packet.ReadInt(), uint32_t(expected));
    ASSERT_EQ(packet.ReadString().size(), 280u);
    ++expected;
  }
}

TEST_F(Loopback, QueuedBytesAreFlushedBeforeTheSocketIsReset) {
  pn::SocketHandle server = ConnectRaw();
  pn::SetBufferSizes(client_.GetTcpSocket().Handle(), 16384);
  pn::SetBufferSizes(server, 16384);
  size_t sent = 0;
  // 200 messages of 511 bytes are 102,200 bytes against small socket buffers, so part of them
  // stays queued.
  for (int i = 0; i < 200; ++i) {
    Packet message = nettest::MakeMessage(7, 500);
    ASSERT_TRUE(client_.SendTcp(message));
    sent += message.GetWireLength();
  }
  ASSERT_GT(client_.GetTcpSocket().QueuedBytes(), 0u) << "nobody reads yet, so bytes wait in the queue";

  // The server end starts reading only now; the reset must drain the queue into it first.
  size_t received = 0;
  // ResetTcpSocket drains the queue on the calling thread, so the other end must be read at the
  // same time. Any status other than Done or WouldBlock, such as the end of the stream, stops the
  // reader.
  std::thread reader([&] {
    uint8_t block[65536];
    for (;;) {
      pn::IoResult r = pn::ReceiveBytes(server, block, sizeof block);
      if (r.status == pn::IoStatus::Done) received += r.bytes;
      else if (r.status == pn::IoStatus::WouldBlock) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      else break;
    }
  });
  // This must not be an ASSERT: returning early would destroy a joinable thread, which terminates
  // the program. The count in received may be read only after the join.
  EXPECT_TRUE(client_.ResetTcpSocket());
  reader.join();
  EXPECT_EQ(received, sent);
  EXPECT_FALSE(client_.GetTcpSocket().IsConnected());
  pn::CloseSocket(server);
}

struct CorruptCase {
  const char* name;
  const char* bytes;
};

// A valid message goes in front of each bad tail, showing that what arrived whole is delivered
// although the stream then fails. Length 1390 is one above the largest payload.
TEST_F(Loopback, OversizedOrTruncatedHeadersEndTheStream) {
  const CorruptCase kCases[] = {
      {"length 1390", "05 00 00 00 00 00 00 6E 05 00 00"},
      {"length 0x7FFFFFFF", "05 00 00 00 00 00 00 FF FF FF 7F 00"},
      {"five header bytes, then the end", "05 00 00 00 00"},
      {"a header and half its payload, then the end", "05 00 00 00 00 00 00 08 00 00 00 01 02 03 04"},
  };
  for (const CorruptCase& c : kCases) {
    pn::SocketHandle server = ConnectRaw();
    Bytes good = nettest::StreamOf({nettest::MakeMessage(1, 2)});
    Bytes bad = nettest::Hex(c.bytes);
    good.insert(good.end(), bad.begin(), bad.end());
    WriteAll(server, good.data(), good.size());
    // The end of the stream is what exposes the two truncated cases; without it the client would
    // keep waiting for the missing bytes.
    pn::ShutdownSending(server);
    PacketList got;
    EXPECT_TRUE(WaitUntil([&] { return !client_.ReceiveTcp(got); })) << c.name;
    ASSERT_EQ(got.size(), 1u) << c.name << ": only the whole message before it arrives";
    EXPECT_EQ(got.front().GetType(), 1) << c.name;
    pn::CloseSocket(server);
  }
}

TEST_F(Loopback, AFailedConnectLeavesAFreshSocketForTheNextTry) {
  tessel::TcpChannel closedPort;
  ASSERT_TRUE(closedPort.Open());
  // Binding to port 0 lets the system pick a free port. Once the channel is closed nobody listens
  // there, so connecting to it is refused.
  ASSERT_TRUE(closedPort.Bind(pn::Address{pn::kLoopbackIp, 0}));
  pn::Address nobody = pn::LocalAddress(closedPort.Handle());
  closedPort.Close();

  client_.SetAddress(nobody);
  EXPECT_FALSE(client_.Connect());
  EXPECT_TRUE(client_.GetTcpSocket().IsOpen());
  EXPECT_FALSE(client_.GetTcpSocket().IsConnected());
  PacketList none;
  EXPECT_TRUE(client_.ReceiveTcp(none)) << "an unconnected socket is not a lost one";
  Packet early = nettest::MakeMessage(1, 0);
  // Without a connection, sending fails although receiving reports no loss, so the two results
  // cannot stand in for each other.
  EXPECT_FALSE(client_.SendTcp(early));

  client_.SetAddress(listenAddress_);
  ConnectPeer();
  Packet hello = nettest::MakeMessage(3, 1);
  EXPECT_TRUE(client_.SendTcp(hello));
  PacketList got;
  EXPECT_TRUE(WaitUntil([&] { return peer_.Receive(got) > 0 && !got.empty(); }));
}
