// The server's endpoint: a connection whose TCP socket listens for players, plus two peer slots.
// Client id i is peer slot i: the header's slot byte of everything sent to a peer is its index,
// and every packet received from a peer is attributed to that peer's slot (never to a field the
// peer wrote). A connection accepted while both slots are taken is closed at once.
//
//   ServerConnection& server = ...;            // from Network::CreateServerConnection
//   if (!server.Create("Gravelmarch Server"))  // INADDR_ANY:28000; the reason is on stderr
//     return false;
//   server.AcceptPending();                    // lobby frames only
//   ... NetSession::Poll receives from both peers ...
//   for (int8_t lost : server.DisconnectLostPeers()) ...;
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Network/Connection.h"
#include "core/Network/Peer.h"

namespace tessel {

class ServerConnection : public Connection {
 public:
  static constexpr int kPeerCount = 2;
  static constexpr int kListenBacklog = 2;
  static constexpr int8_t kNoPeer = -1;

  ServerConnection();
  ~ServerConnection() override;

  // Binds UDP and TCP to any local interface on the server port and listens.
  bool Create(const std::string& name) override;
  // The same on a given local address; port 0 lets the system choose (GetListenAddress tells).
  // Both sockets share the port, so a datagram the server sends names where it listens.
  // A failure (a port in use, say) closes both sockets, returns false and leaves the reason in
  // GetCreateError and on standard error.
  bool Create(const std::string& name, const Address& local);
  // A datagram as the base reads it; the peer that sent it restarts its timer, and a probe is
  // handed up as a reset packet (it is not answered).
  Packet ReceiveFrom() override;

  // Takes at most one waiting connection into the first free slot. False when none waited or
  // when both slots were taken (that connection is then closed).
  bool AcceptPending();
  // Accepts every waiting connection and closes it at once (while a match runs nobody may join,
  // and a connection left waiting would fill the listen queue); the number closed.
  int RefusePending();
  // Sleeps until a connection, a datagram or a connected peer's bytes arrive (or a peer with
  // queued output can take more), at most timeoutMs: an idle server's loop waits here instead of
  // spinning. True when something is ready.
  bool WaitForTraffic(int timeoutMs) const;
  // Places an accepted socket in the first free slot, owning it from now on: when no slot is
  // free the socket is closed and false returned.
  bool AddPeer(const Address& address, platform::net::SocketHandle socket);

  // Appends what a connected peer sent; false for an index outside 0..1 and when the peer's
  // stream was lost by this receive (the slot is then Lost). The peer becomes the sender.
  bool ReceiveFromPeer(int8_t index, PacketList& list);
  // Stamps the slot byte with the index and sends to that peer when it is connected.
  bool SendToPeer(int8_t index, Packet& packet);
  // SendToPeer for every connected peer, in index order.
  void Broadcast(Packet& packet);
  // SendToPeer for the sender; always true.
  bool SendToSender(Packet& packet);
  // The peer whose packets are being handled (set by ReceiveFromPeer and by SetSenderPeer), or
  // -1 when there is none or it has been disconnected since.
  int8_t GetSenderPeer() const;
  void SetSenderPeer(int8_t index);

  bool IsPeerConnected(int8_t index) const;
  // Only a slot that was never set up becomes connected.
  void SetPeerConnected(int8_t index);
  // Unset for an index outside 0..1.
  PeerState GetPeerState(int8_t index) const;
  void SetPeerName(int8_t index, const std::string& name);
  // "" for an index outside 0..1 and for a free slot.
  std::string GetPeerName(int8_t index) const;
  // Address of the client in a slot (zero when free).
  Address GetPeerAddress(int8_t index) const;
  // Registration is the lobby's business; the slot keeps the mark until it is freed.
  void SetPeerRegistered(int8_t index);
  bool IsPeerRegistered(int8_t index) const;
  // Seconds since the client in the slot was accepted (0 for a free slot).
  double GetPeerSeconds(int8_t index) const;

  // Frees a slot that is not free: its stream is closed (what was queued is flushed first).
  void DisconnectPeer(int8_t index);
  void CloseAllPeers();
  // The indices of the Lost slots, in index order.
  std::vector<int8_t> GetLostPeers() const;
  // Disconnects every Lost slot and returns their indices.
  std::vector<int8_t> DisconnectLostPeers();
  // Disconnects every connected slot whose client has not registered within the given seconds of
  // being accepted, and returns their indices.
  std::vector<int8_t> DisconnectUnregisteredPeers(double seconds);

  // Slots that are Connected or Lost.
  int GetConnectedCount() const { return connectedCount_; }
  // Where the TCP socket listens (the chosen port when Create was asked for port 0).
  Address GetListenAddress() const;
  const std::string& GetCreateError() const { return createError_; }

 private:
  static bool IsValidIndex(int index) { return index >= 0 && index < kPeerCount; }
  bool Fail(const std::string& what, int error);
  void FreePeer(Peer& peer);
  std::vector<int8_t> DisconnectPeersWhere(const std::function<bool(const Peer&)>& condition);

  std::array<Peer, kPeerCount> peers_;
  int connectedCount_ = 0;
  int8_t senderPeer_ = kNoPeer;
  std::string createError_;
};

}  // namespace tessel
