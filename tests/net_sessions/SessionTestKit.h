// What the session tests share: message kinds that record what reaches them, ids set as Lua
// globals, a server connection on a loopback port the system picks, and clients for it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/LuaEnv.h"
#include "core/Network/ClientConnection.h"
#include "core/Network/Message.h"
#include "core/Network/ServerConnection.h"
#include "core/Singleton.h"
#include "platform/net/Socket.h"
#include "tests/support/WaitUntil.h"

namespace sessiontest {

namespace pn = platform::net;

// Polls cond until it holds or about three seconds have passed; the result says which.
using testsupport::WaitUntil;

inline tessel::LuaEnv& Lua() {
  tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
  if (!lua.IsInitialised()) lua.Init();
  return lua;
}

// Makes the Lua global name hold id (the way the scripts define message ids).
inline void DefineId(const std::string& name, int id) { Lua().SetGlobal(name, id); }

// One dispatched message as a kind saw it.
struct Delivery {
  std::string kind;
  uint8_t type;
  uint8_t slot;
  int8_t senderPeer;  // the server connection's sender during Execute (-1 without one)
  uint8_t firstByte;
};

// A kind that records every packet it executes and sends its own packet through a sink.
class RecordingKind : public tessel::Message {
 public:
  RecordingKind(const std::string& idGlobal, std::vector<Delivery>* log, tessel::ServerConnection* server = nullptr)
      : Message(idGlobal), log_(log), server_(server) {}
  ~RecordingKind() override { ++destroyed; }

  bool Execute(tessel::Packet& received) override {
    const int8_t sender = server_ ? server_->GetSenderPeer() : -1;
    if (log_) log_->push_back({GetIdGlobal(), received.GetType(), received.GetSlot(), sender, received.ReadByte()});
    if (onExecute) onExecute(received);
    return true;
  }
  bool Send() override {
    ++sends;
    return sink ? sink(OwnPacket()) : false;
  }
  void ClearOwner() override {
    ++ownerClears;
    Message::ClearOwner();
  }
  void MakeReliable() { OwnPacket().SetReliable(1); }

  std::function<bool(tessel::Packet&)> sink;
  std::function<void(tessel::Packet&)> onExecute;
  int sends = 0;
  int ownerClears = 0;
  static int destroyed;

 private:
  std::vector<Delivery>* log_;
  tessel::ServerConnection* server_;
};

inline tessel::Packet MakePacket(uint8_t type, uint8_t firstByte, uint8_t slot = 0xFF, float timestamp = 0.0f,
                                 uint8_t reliable = 0) {
  tessel::Packet packet;
  packet.SetType(type);
  packet.SetSlot(slot);
  packet.SetTimestamp(timestamp);
  packet.SetReliable(reliable);
  packet.WriteByte(firstByte);
  return packet;
}

// A server connection listening on 127.0.0.1 at a port of the system's choosing.
class LoopbackServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Create("Test Server", pn::Address{pn::kLoopbackIp, 0})) << server_.GetCreateError();
    listen_ = server_.GetListenAddress();
    ASSERT_NE(listen_.port, 0);
  }

  // A created client aimed at the server (not yet connected).
  std::unique_ptr<tessel::ClientConnection> NewClient() {
    auto client = std::make_unique<tessel::ClientConnection>();
    EXPECT_TRUE(client->Create("Default Name"));
    client->SetAddress(pn::Address{pn::kLoopbackIp, listen_.port});
    return client;
  }

  // Connects the client and accepts it into a slot; false when it got none.
  bool Join(tessel::ClientConnection& client) {
    if (!client.Connect()) return false;
    return WaitUntil([&] { return server_.AcceptPending(); });
  }

  std::unique_ptr<tessel::ClientConnection> NewJoinedClient() {
    auto client = NewClient();
    EXPECT_TRUE(Join(*client));
    return client;
  }

  // Accepts pending connections until the client sees its stream end; false when it never does.
  bool RefusedAndClosed(tessel::ClientConnection& client) {
    tessel::PacketList ignored;
    return WaitUntil([&] {
      server_.AcceptPending();
      return !client.ReceiveTcp(ignored);
    });
  }

  // Receives on the client until want packets arrived or the stream was lost.
  static bool ClientReceives(tessel::ClientConnection& client, tessel::PacketList& list, size_t want) {
    bool alive = true;
    WaitUntil([&] {
      alive = client.ReceiveTcp(list);
      return !alive || list.size() >= want;
    });
    return alive && list.size() >= want;
  }

  // Receives from a peer until want packets arrived; false when the peer was lost or they never came.
  bool ServerReceives(int8_t peer, tessel::PacketList& list, size_t want) {
    bool alive = true;
    WaitUntil([&] {
      alive = server_.ReceiveFromPeer(peer, list);
      return !alive || list.size() >= want;
    });
    return alive && list.size() >= want;
  }

  // Receives from a peer until its loss is noticed.
  bool ServerSeesLoss(int8_t peer) {
    tessel::PacketList ignored;
    return WaitUntil([&] { return !server_.ReceiveFromPeer(peer, ignored); });
  }

  // Writes several messages in one send, so they arrive in one receive.
  static void SendTogether(tessel::ClientConnection& client, std::vector<tessel::Packet> packets) {
    std::vector<uint8_t> bytes;
    for (tessel::Packet& packet : packets) {
      const uint8_t* image = packet.Serialize();
      bytes.insert(bytes.end(), image, image + packet.GetWireLength());
    }
    ASSERT_EQ(client.SendRaw(client.GetTcpSocket(), bytes.data(), static_cast<uint32_t>(bytes.size())),
              static_cast<int>(bytes.size()));
  }

  tessel::ServerConnection server_;
  pn::Address listen_;
};

// Descriptors the process holds open.
size_t OpenDescriptorCount();

}  // namespace sessiontest
