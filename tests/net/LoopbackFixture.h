// A client connection and the server end of its TCP stream on 127.0.0.1, on a port the system
// picks, so that suites can run side by side.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ByteHelpers.h"
#include "core/Network/ClientConnection.h"
#include "core/Network/TcpChannel.h"
#include "platform/net/Socket.h"

namespace nettest {

namespace pn = platform::net;

// Polls cond until it holds or about three seconds have passed; the result says which.
template <class Condition>
bool WaitUntil(Condition cond) {
  for (int i = 0; i < 3000; ++i) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return cond();
}

class Loopback : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(listener_.Open());
    ASSERT_TRUE(listener_.Bind(pn::Address{pn::kLoopbackIp, 0}));
    ASSERT_TRUE(listener_.Listen(2));
    listenAddress_ = pn::LocalAddress(listener_.Handle());
    ASSERT_TRUE(client_.Create("Default Name"));
    client_.SetAddress(listenAddress_);
  }

  // Connects the client and returns the accepted server end as a raw socket.
  pn::SocketHandle ConnectRaw() {
    EXPECT_TRUE(client_.Connect());
    pn::SocketHandle accepted = pn::kNoSocket;
    EXPECT_TRUE(WaitUntil([&] { return (accepted = listener_.Accept(nullptr)) != pn::kNoSocket; }));
    return accepted;
  }

  void ConnectPeer() { peer_.Adopt(ConnectRaw()); }

  // Writes every byte on a raw socket, waiting while the kernel is full.
  static void WriteAll(pn::SocketHandle socket, const uint8_t* bytes, size_t count) {
    size_t done = 0;
    while (done < count) {
      pn::IoResult r = pn::SendBytes(socket, bytes + done, count - done);
      ASSERT_NE(r.status, pn::IoStatus::Failed);
      done += r.bytes;
      if (r.status == pn::IoStatus::WouldBlock) pn::WaitWritable(socket, 10);
    }
  }

  // Receives on the client until want packets arrived or the stream was lost.
  bool ClientReceives(tessel::PacketList& list, size_t want) {
    bool alive = true;
    WaitUntil([&] {
      alive = client_.ReceiveTcp(list);
      return !alive || list.size() >= want;
    });
    return alive;
  }

  // Receives until the client's stream reports it is lost; false when it never does.
  bool ClientSeesLoss() {
    tessel::PacketList ignored;
    return WaitUntil([&] { return !client_.ReceiveTcp(ignored); });
  }

  tessel::TcpChannel listener_;
  pn::Address listenAddress_;
  tessel::ClientConnection client_;
  tessel::TcpChannel peer_;
};

}  // namespace nettest
