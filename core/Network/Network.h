// The program's network: it holds the two port numbers and the broadcast address, owns the one
// connection of the program (a client's or a server's), and on shut-down releases every socket
// still open. Reached through the singleton facility.
#pragma once

#include <cstdint>

#include "platform/net/Address.h"

namespace tessel {

class ClientConnection;
class ServerConnection;

class Network {
 public:
  static constexpr uint16_t kServerPort = 28000;
  static constexpr uint16_t kBroadcastPort = 28001;

  Network();
  // Runs Shutdown.
  ~Network();
  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;

  void Init();
  // Deletes the connections and closes every socket still open.
  void Shutdown();
  bool IsInitialised() const { return initialised_; }

  // Creates the connection only while initialised and while none exists.
  void CreateClientConnection();
  void DestroyClientConnection();
  ClientConnection* GetClientConnection() const { return client_; }

  // Creates the connection only while initialised and while none exists.
  void CreateServerConnection();
  void DestroyServerConnection();
  ServerConnection* GetServerConnection() const { return server_; }

  // 255.255.255.255 and the broadcast port unless a setting chose another address (tests and LAN
  // set-ups point the server-list request at a loopback or subnet address).
  platform::net::Address GetBroadcastAddress() const { return broadcastAddress_; }
  void SetBroadcastAddress(const platform::net::Address& address) { broadcastAddress_ = address; }
  uint16_t GetBroadcastPort() const { return kBroadcastPort; }
  uint16_t GetServerPort() const { return kServerPort; }

 private:

  bool initialised_ = false;
  platform::net::Address broadcastAddress_{platform::net::kBroadcastIp, kBroadcastPort};
  ClientConnection* client_ = nullptr;
  ServerConnection* server_ = nullptr;
};

}  // namespace tessel
