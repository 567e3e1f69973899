/*
 * Checks connection settings, UDP traffic between two connections on loopback, and the release of
 * sockets when the network shuts down. The datagram cases share a fixture that creates both
 * connections, binds them to ports the system picks and then looks up the receiver's address.
 * Arrival is not immediate, so received packets are polled for rather than read once. The shutdown
 * case counts open sockets, which ties its expectations to the process as a whole and not just to
 * its own connection.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LoopbackFixture.h"
#include "WireMessages.h"
#include "core/Network/Network.h"

using nettest::WaitUntil;
using tessel::ClientConnection;
using tessel::Connection;
using tessel::Packet;
namespace pn = platform::net;

struct AddressCase {
  const char* text;
  uint32_t ip;
};

TEST(ConnectionTest, SetServerAddressTakesDottedTextOnly) {
  const AddressCase kCases[] = {
      {"127.10.0.2", 0x7F0A0002}, {"127.0.0.1", 0x7F000001}, {"a.host", 0xFFFFFFFF},
      {"localhost", 0xFFFFFFFF},   {"", 0xFFFFFFFF},          {"300.1.1.1", 0xFFFFFFFF},
  };
  for (const AddressCase& c : kCases) {
    Connection connection;
    connection.SetServerAddress(c.text);
    EXPECT_EQ(connection.GetAddress().ip, c.ip) << c.text;
    EXPECT_EQ(connection.GetAddress().port, 28000) << c.text;
  }
}

TEST(ConnectionTest, SetTimeoutIgnoresValuesThatAreNotPositive) {
  // NaN compares false with everything, so a guard written as "value <= 0" would let it through;
  // the check has to ask whether the value is positive.
  const float kIgnored[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
  for (float value : kIgnored) {
    Connection connection;
    connection.SetTimeout(value);
    EXPECT_EQ(connection.GetTimeout(), 30.0f) << value;
  }
  Connection connection;
  connection.SetTimeout(2.5f);
  EXPECT_EQ(connection.GetTimeout(), 2.5f);
}

TEST(ConnectionTest, NewConnectionState) {
  ClientConnection connection;
  EXPECT_FALSE(connection.IsCreated());
  EXPECT_EQ(connection.GetName(), "");
  EXPECT_EQ(connection.GetClientId(), -1);
  EXPECT_EQ(connection.GetServerCount(), 0u);
  EXPECT_TRUE(connection.Create("Default Name"));
  EXPECT_TRUE(connection.IsCreated());
  EXPECT_EQ(connection.GetName(), "Default Name");
  connection.SetServerAddress("127.0.0.9");
  connection.ClearAddress();
  EXPECT_EQ(connection.GetAddress(), pn::Address{});
}

// Two created connections whose UDP sockets are bound to loopback ports of their own.
class Datagrams : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cast gives both list entries the same pointer type, which the braces need to deduce one.
    for (Connection* c : {static_cast<Connection*>(&sender), &receiver}) {
      ASSERT_TRUE(c->Create("udp"));
      ASSERT_TRUE(pn::BindSocket(c->GetUdpSocket(), pn::Address{pn::kLoopbackIp, 0}));
    }
    // Port 0 lets the system choose, so the real port can only be read after the bind.
    to = pn::LocalAddress(receiver.GetUdpSocket());
  }

  Packet NextDatagram() {
    Packet got;
    // Packets that do not parse are passed over until one does, or until WaitUntil gives up after
    // about three seconds and the expectation fails.
    EXPECT_TRUE(WaitUntil([&] { return (got = receiver.ReceiveFrom()).IsParsed(); }));
    return got;
  }

  ClientConnection sender;
  Connection receiver;
  pn::Address to;
};

TEST_F(Datagrams, TravelBetweenConnections) {
  sender.SetAddress(to);
  sender.SetClientId(1);

  Packet message = nettest::MakeMessage(8, 40);
  // Sending stamps the client id into the caller's own packet, so the comparison below is made
  // with the stamped message.
  ASSERT_TRUE(sender.SendToServer(message));
  EXPECT_EQ(message.GetSlot(), 1) << "the slot byte carries the client id";
  EXPECT_TRUE(NextDatagram() == message);
  EXPECT_EQ(receiver.GetSender(), pn::LocalAddress(sender.GetUdpSocket()));
  EXPECT_FALSE(receiver.ReceiveFrom().IsParsed()) << "nothing more waits";
}

TEST_F(Datagrams, OneLongerThanAPayloadIsNotParsed) {
  sender.SendProbe(to);
  Packet small = nettest::MakeMessage(2, 1);
  ASSERT_TRUE(sender.SendTo(small, to));
  // The probe went out first, so a receiver that parsed it would return it here instead of type 2.
  EXPECT_EQ(NextDatagram().GetType(), 2) << "the 1,400-byte probe before it was dropped unparsed";
}

TEST(ConnectionTest, IsProbeWantsEveryPayloadByteSet) {
  Connection connection;
  Packet probe;
  probe.FillProbe();
  EXPECT_TRUE(connection.IsProbe(probe));
  Packet almost;
  // Stops one byte short of the full payload, so a single missing 0xFF is enough to refuse it.
  for (uint32_t i = 0; i + 1 < Packet::kMaxPayload; ++i) almost.WriteByte(0xFF);
  EXPECT_FALSE(connection.IsProbe(almost));
}

TEST(NetworkTest, ShutdownReleasesEverySocket) {
  size_t before = pn::OpenSocketCount();
  tessel::Network network;
  network.CreateClientConnection();
  EXPECT_EQ(network.GetClientConnection(), nullptr) << "no connection before Init";
  network.Init();
  EXPECT_TRUE(network.IsInitialised());
  EXPECT_EQ(network.GetBroadcastAddress(), (pn::Address{pn::kBroadcastIp, 28001}));
  network.SetBroadcastAddress(pn::Address{pn::kLoopbackIp, 28001});
  EXPECT_EQ(network.GetBroadcastAddress(), (pn::Address{pn::kLoopbackIp, 28001}));
  network.CreateClientConnection();
  ClientConnection* connection = network.GetClientConnection();
  ASSERT_NE(connection, nullptr);
  network.CreateClientConnection();
  EXPECT_EQ(network.GetClientConnection(), connection) << "only one connection at a time";
  ASSERT_TRUE(connection->Create("Default Name"));
  pn::SocketHandle stray = pn::OpenUdpSocket();
  // One of the three is the stray socket, opened directly and not through the network; the other
  // two come from the network and its connection.
  EXPECT_EQ(pn::OpenSocketCount(), before + 3);
  network.Shutdown();
  EXPECT_EQ(network.GetClientConnection(), nullptr);
  EXPECT_FALSE(network.IsInitialised());
  // Expects 0 and not the earlier count: Shutdown closes sockets the network did not open itself.
  EXPECT_EQ(pn::OpenSocketCount(), 0u) << "the stray socket " << stray << " is released too";
}
