// The server connection on its real port (these tests hold the port's lock): created through the
// network, it listens on 28000 and takes a loopback client into slot 0; a second server on the
// same port fails at once and says why.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/Network/ClientConnection.h"
#include "core/Network/Network.h"
#include "core/Network/ServerConnection.h"
#include "core/Singleton.h"

namespace pn = platform::net;
using tessel::Network;
using tessel::ServerConnection;

namespace {

// Polls until the condition holds or three seconds pass. The condition runs at least once, and the
// steady clock keeps the limit independent of changes to the system time.
template <class Condition>
bool WaitUntil(Condition cond) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!cond()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

// The network is a singleton that outlives each test, so SetUp creates the server connection and
// TearDown destroys it. That frees the port for the next test and leaves no server behind in the
// shared object.
class ServerPort : public ::testing::Test {
 protected:
  void SetUp() override {
    network_.Init();
    network_.CreateServerConnection();
    server_ = network_.GetServerConnection();
    // A fatal failure in SetUp makes the framework skip the test body, so the tests may use
    // server_ without checking it.
    ASSERT_NE(server_, nullptr);
  }
  void TearDown() override { network_.DestroyServerConnection(); }

  Network& network_ = tessel::Singleton<Network>::Instance();
  ServerConnection* server_ = nullptr;
};

TEST_F(ServerPort, ListensOnTheServerPortAndTakesALoopbackClient) {
  ASSERT_TRUE(server_->Create("Gravelmarch Server")) << server_->GetCreateError();
  EXPECT_EQ(server_->GetListenAddress().port, Network::kServerPort);
  EXPECT_EQ(server_->GetAddress(), (pn::Address{pn::kAnyIp, Network::kServerPort}));
  EXPECT_EQ(server_->GetName(), "Gravelmarch Server");

  tessel::ClientConnection client;
  ASSERT_TRUE(client.Create("Default Name"));
  client.SetServerAddress("127.0.0.1");
  ASSERT_TRUE(client.Connect());
  // The client's connect can finish before the server sees the connection, hence the polling.
  ASSERT_TRUE(WaitUntil([&] { return server_->AcceptPending(); }));
  EXPECT_TRUE(server_->IsPeerConnected(0));
}

TEST_F(ServerPort, SecondServerOnTheSamePortFailsWithTheReason) {
  ASSERT_TRUE(server_->Create("Gravelmarch Server")) << server_->GetCreateError();
  // Built directly, because the network keeps a single server connection and would not make
  // another. Stderr is captured around Create, since the reason for the failure is checked in the
  // printed text.
  ServerConnection second;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(second.Create("Gravelmarch Server"));
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(second.IsCreated());
  EXPECT_NE(printed.find("28000"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Address already in use"), std::string::npos) << printed;
}

TEST_F(ServerPort, NetworkMakesOneServerConnectionAtATime) {
  // With a server connection in place this call changes nothing, so the pointer stays the same.
  network_.CreateServerConnection();
  EXPECT_EQ(network_.GetServerConnection(), server_);
  network_.DestroyServerConnection();
  EXPECT_EQ(network_.GetServerConnection(), nullptr);
  network_.CreateServerConnection();
  // The old pointer is dangling after the destroy, so it has to be fetched again.
  server_ = network_.GetServerConnection();
  EXPECT_NE(server_, nullptr);
}

TEST(ServerPortWithoutNetwork, NoServerConnectionBeforeTheNetworkIsInitialised) {
  Network network;
  // Without Init the call creates nothing and reports nothing, so callers must check the pointer.
  network.CreateServerConnection();
  EXPECT_EQ(network.GetServerConnection(), nullptr);
}

}  // namespace
