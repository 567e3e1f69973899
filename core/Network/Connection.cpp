/*
 * Moves packets over one UDP socket and one TCP stream. Outgoing packets are serialised first,
 * then passed to SendRaw for the stream or sent as a single datagram to an address. Incoming
 * stream data goes into a packet list, while ReceiveFrom parses one datagram and remembers its
 * sender. Connect and SendToServer both use serverAddress_, so it has to be set before either is
 * called.
 */
#include "core/Network/Connection.h"

#include <cstring>

#include "core/Network/Network.h"

namespace tessel {

namespace pn = platform::net;

Connection::Connection() = default;

// Derived parts are already gone here, so this runs Connection's own Close and never an override.
Connection::~Connection() { Close(); }

bool Connection::Create(const std::string& name) {
  // Closing first lets Create be called again without leaking the earlier sockets.
  Close();
  udp_ = pn::OpenUdpSocket();
  if (udp_ == pn::kNoSocket) return false;
  if (!tcp_.Open()) return false;
  name_ = name;
  created_ = true;
  return true;
}

void Connection::Close() {
  tcp_.Close();
  pn::CloseSocket(udp_);
  udp_ = pn::kNoSocket;
}

int Connection::Receive(TcpChannel& socket, PacketList& list) {
  int received = socket.Receive(list);
  // A lost stream (-1) is recorded as well; only 0 keeps the previous one. The pointer is not
  // owned, so the channel must outlive its use.
  if (received != 0) lastSocket_ = &socket;
  return received;
}

int Connection::SendRaw(TcpChannel& socket, const uint8_t* bytes, uint32_t count) {
  return socket.Send(bytes, count) ? static_cast<int>(count) : -1;
}

int Connection::Send(TcpChannel& socket, Packet& packet) {
  const uint8_t* image = packet.Serialize();
  return SendRaw(socket, image, packet.GetWireLength());
}

Packet Connection::ReceiveFrom() {
  Packet packet;
  // The block holds one payload's worth, as the datagram reader always has: a longer datagram
  // (a whole probe among them) is reported as truncated and stays unparsed.
  uint8_t block[Packet::kMaxPayload];
  pn::Address from;
  pn::IoResult got = pn::ReceiveDatagram(udp_, block, sizeof block, &from);
  if (got.status != pn::IoStatus::Done) return packet;
  // The sender is stored before parsing, so a datagram that fails to parse still changes it, while
  // an empty or failed read does not.
  lastSender_ = from;
  packet.Parse(block, got.bytes);
  return packet;
}

bool Connection::SendDatagram(Packet& packet, const Address& address) {
  const uint8_t* image = packet.Serialize();
  return pn::SendDatagram(udp_, image, packet.GetWireLength(), address).status == pn::IoStatus::Done;
}

bool Connection::SendToServer(Packet& packet) { return SendDatagram(packet, serverAddress_); }

bool Connection::SendTo(Packet& packet, const Address& address) { return SendDatagram(packet, address); }

void Connection::SendProbe(const Address& address) {
  Packet probe;
  probe.FillProbe();
  SendTo(probe, address);
}

bool Connection::IsProbe(const Packet& packet) const {
  const uint8_t* data = packet.Payload().GetData();
  // The whole buffer is compared, whatever length the packet states.
  for (uint32_t i = 0; i < PacketBuffer::kCapacity; ++i) {
    if (data[i] != 0xFF) return false;
  }
  return true;
}

void Connection::SetTimeout(float seconds) {
  if (seconds > 0.0f) timeout_ = seconds;  // false for NaN as well
}

bool Connection::ReceiveTcp(PacketList& list) { return Receive(tcp_, list) != -1; }

bool Connection::SendTcp(Packet& packet) {
  return Send(tcp_, packet) == static_cast<int>(packet.GetWireLength());
}

bool Connection::Connect() { return tcp_.Connect(serverAddress_, kConnectTimeoutMs); }

bool Connection::ResetTcpSocket() { return tcp_.Open(); }

void Connection::SetServerAddress(const std::string& ip) {
  ClearAddress();
  SetAddress(Address{pn::ParseDottedIp(ip), Network::kServerPort});
}

}  // namespace tessel
