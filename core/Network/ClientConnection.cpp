/*
 * Sends probe datagrams back to their sender, marks packets bound for the server with the client
 * id, and collects the known servers.
 */
#include "core/Network/ClientConnection.h"

namespace tessel {

Packet ClientConnection::ReceiveFrom() {
  Packet packet = Connection::ReceiveFrom();
  if (!packet.IsParsed() || !IsProbe(packet)) return packet;
  SendTo(packet, GetSender());
  return Packet();
}

bool ClientConnection::SendToServer(Packet& packet) {
  // The initial id of -1 goes out as slot byte 255.
  packet.SetSlot(static_cast<uint8_t>(clientId_));
  return Connection::SendToServer(packet);
}

void ClientConnection::AddServer(const std::string& name, const Address& address) {
  servers_.push_back(ServerInfo{name, address});
}

}  // namespace tessel
