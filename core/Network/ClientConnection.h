// The client's endpoint: a connection that knows the id the server gave it and the servers it
// has heard of.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Network/Connection.h"
#include "core/Network/ServerInfo.h"

namespace tessel {

class ClientConnection : public Connection {
 public:
  ClientConnection() = default;
  ~ClientConnection() override = default;

  bool Create(const std::string& name) override { return Connection::Create(name); }
  // Answers a probe datagram by sending it back, and hands a reset packet up in its place.
  Packet ReceiveFrom() override;
  // Stamps the header's slot byte with the client id before sending.
  bool SendToServer(Packet& packet) override;
  bool SendTo(Packet& packet, const Address& address) override { return Connection::SendTo(packet, address); }

  int8_t GetClientId() const { return clientId_; }
  void SetClientId(int8_t id) { clientId_ = id; }

  void AddServer(const std::string& name, const Address& address);
  size_t GetServerCount() const { return servers_.size(); }
  const ServerInfo& GetServer(size_t index) const { return servers_.at(index); }
  const std::vector<ServerInfo>& GetServers() const { return servers_; }
  void ClearServers() { servers_.clear(); }

 private:
  int8_t clientId_ = -1;
  std::vector<ServerInfo> servers_;
};

}  // namespace tessel
