/*
 * Runs the server's listening socket, its datagram socket and a fixed array of peer slots. A
 * successful Create turns the slots from Unset to Free, AddPeer makes one Connected, a failed
 * receive makes it Lost, and disconnecting returns it to Free. connectedCount_ covers Connected
 * and Lost slots alike, so it changes when a slot is taken or released, not when a stream fails.
 * senderPeer_ remembers whose messages are being handled, so a reply can find its way back.
 */
#include "core/Network/ServerConnection.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "core/Network/Network.h"
#include "platform/net/Socket.h"

namespace tessel {

namespace pn = platform::net;

ServerConnection::ServerConnection() {
  for (int i = 0; i < kPeerCount; ++i) peers_[i].index = static_cast<uint8_t>(i);
}

ServerConnection::~ServerConnection() { CloseAllPeers(); }

bool ServerConnection::Create(const std::string& name) {
  return Create(name, Address{pn::kAnyIp, Network::kServerPort});
}

bool ServerConnection::Create(const std::string& name, const Address& local) {
  // Peers of an earlier Create are dropped before the sockets are opened anew.
  CloseAllPeers();
  createError_.clear();
  SetName(name);
  SetAddress(local);
  if (!Connection::Create(name)) return Fail("open its sockets", errno);
  if (!tcp_.Bind(local)) return Fail("bind the TCP socket", errno);
  // The datagram socket takes the stream's port (the one the system chose, for port 0): what the
  // server sends as a datagram then comes from the address players connect to.
  if (!pn::BindSocket(udp_, pn::LocalAddress(tcp_.Handle()))) return Fail("bind the UDP socket", errno);
  if (!tcp_.Listen(kListenBacklog)) return Fail("listen", errno);
  // Slots open only after every step has succeeded; until then AddPeer finds none Free and turns
  // each socket away.
  for (Peer& peer : peers_) peer.state = PeerState::Free;
  return true;
}

// Records and prints the reason, then undoes a half-finished Create. The error comes in as a value
// because the calls made here may change errno before it is turned into text.
bool ServerConnection::Fail(const std::string& what, int error) {
  const Address where = GetAddress();
  createError_ = "Server connection \"" + GetName() + "\": cannot " + what + " on " + pn::ToString(where) + ": " +
                 std::strerror(error);
  std::fprintf(stderr, "%s\n", createError_.c_str());
  Close();
  created_ = false;
  for (Peer& peer : peers_) peer.state = PeerState::Unset;
  return false;
}

pn::Address ServerConnection::GetListenAddress() const { return pn::LocalAddress(tcp_.Handle()); }

Packet ServerConnection::ReceiveFrom() {
  Packet packet = Connection::ReceiveFrom();
  if (!packet.IsParsed()) return packet;
  for (Peer& peer : peers_) {
    if (peer.state != PeerState::Free && peer.address == lastSender_) peer.timer.Reset();
  }
  // A probe has done its work once the timers above are reset; the caller gets an unparsed packet,
  // the same as when nothing usable arrived.
  if (IsProbe(packet)) return Packet();
  return packet;
}

// Takes at most one waiting client per call. False means either that nobody waited or that no slot
// was free, so it does not prove the backlog empty.
bool ServerConnection::AcceptPending() {
  Address from;
  pn::SocketHandle accepted = tcp_.Accept(&from);
  if (accepted == pn::kNoSocket) return false;
  return AddPeer(from, accepted);
}

int ServerConnection::RefusePending() {
  int refused = 0;
  // Accepts and closes until Accept has nothing more to give, which empties the backlog without
  // touching any slot.
  for (pn::SocketHandle accepted = tcp_.Accept(nullptr); accepted != pn::kNoSocket; accepted = tcp_.Accept(nullptr)) {
    pn::CloseSocket(accepted);
    ++refused;
  }
  return refused;
}

bool ServerConnection::WaitForTraffic(int timeoutMs) const {
  // Sized for the worst case: the listening socket, the datagram socket and every peer connected.
  pn::WaitEntry entries[2 + kPeerCount];
  size_t count = 0;
  entries[count++] = pn::WaitEntry{tcp_.Handle(), false};
  entries[count++] = pn::WaitEntry{udp_, false};
  for (const Peer& peer : peers_) {
    // A lost peer is left out, since an ended stream keeps counting as readable and would end each
    // wait at once.
    if (peer.state != PeerState::Connected) continue;
    entries[count++] = pn::WaitEntry{peer.channel.Handle(), peer.channel.QueuedBytes() > 0};
  }
  return pn::WaitForAny(entries, count, timeoutMs);
}

// Takes over the socket in either case: the first free slot adopts it, or it is closed. A Lost
// slot is not reused until it has been disconnected.
bool ServerConnection::AddPeer(const Address& address, pn::SocketHandle socket) {
  for (Peer& peer : peers_) {
    if (peer.state != PeerState::Free) continue;
    peer.name = "Player";
    peer.channel.Adopt(socket);
    peer.address = address;
    peer.state = PeerState::Connected;
    peer.registered = false;
    peer.timer.Reset();
    ++connectedCount_;
    return true;
  }
  // No slot for it: nothing would ever read or answer it, so it must not hold a descriptor.
  pn::CloseSocket(socket);
  return false;
}

bool ServerConnection::ReceiveFromPeer(int8_t index, PacketList& list) {
  if (!IsValidIndex(index)) return false;
  Peer& peer = peers_[index];
  // Not an error: a loss is reported by the one call that discovers it, and later calls return
  // true with the list untouched.
  if (peer.state != PeerState::Connected) return true;
  // The caller's list may already hold packets, so only growth shows that this peer delivered
  // something.
  const size_t before = list.size();
  const int received = Receive(peer.channel, list);
  if (list.size() != before) senderPeer_ = index;
  if (received == -1) {
    // The slot stays taken and counted, so its name and address can still be read until
    // DisconnectPeer frees it.
    peer.state = PeerState::Lost;
    return false;
  }
  return true;
}

bool ServerConnection::SendToPeer(int8_t index, Packet& packet) {
  if (!IsPeerConnected(index)) return false;
  packet.SetSlot(static_cast<uint8_t>(index));
  return Send(peers_[index].channel, packet) != -1;
}

void ServerConnection::Broadcast(Packet& packet) {
  if (connectedCount_ < 1) return;
  // The one packet is reused, its slot byte rewritten for each connected peer, so afterwards it
  // carries the index of the last one. Peers that are not connected are skipped by SendToPeer.
  for (int i = 0; i < kPeerCount; ++i) SendToPeer(static_cast<int8_t>(i), packet);
}

bool ServerConnection::SendToSender(Packet& packet) {
  SendToPeer(GetSenderPeer(), packet);
  return true;
}

int8_t ServerConnection::GetSenderPeer() const {
  if (connectedCount_ == 0 || !IsValidIndex(senderPeer_)) return kNoPeer;
  // The remembered peer may have been disconnected since it was set, so its slot is checked on
  // every call; a Lost peer is still named.
  return peers_[senderPeer_].state == PeerState::Free ? kNoPeer : senderPeer_;
}

void ServerConnection::SetSenderPeer(int8_t index) { senderPeer_ = IsValidIndex(index) ? index : kNoPeer; }

bool ServerConnection::IsPeerConnected(int8_t index) const {
  return IsValidIndex(index) && peers_[index].state == PeerState::Connected;
}

void ServerConnection::SetPeerConnected(int8_t index) {
  // Only an Unset slot qualifies, so a peer that is already counted cannot be counted twice.
  if (!IsValidIndex(index) || peers_[index].state != PeerState::Unset) return;
  peers_[index].state = PeerState::Connected;
  ++connectedCount_;
}

PeerState ServerConnection::GetPeerState(int8_t index) const {
  return IsValidIndex(index) ? peers_[index].state : PeerState::Unset;
}

void ServerConnection::SetPeerName(int8_t index, const std::string& name) {
  if (IsValidIndex(index)) peers_[index].name = name;
}

std::string ServerConnection::GetPeerName(int8_t index) const {
  if (!IsValidIndex(index) || peers_[index].state == PeerState::Free) return "";
  return peers_[index].name;
}

pn::Address ServerConnection::GetPeerAddress(int8_t index) const {
  return IsValidIndex(index) ? peers_[index].address : Address{};
}

void ServerConnection::SetPeerRegistered(int8_t index) {
  if (IsValidIndex(index) && peers_[index].state != PeerState::Free) peers_[index].registered = true;
}

bool ServerConnection::IsPeerRegistered(int8_t index) const {
  return IsValidIndex(index) && peers_[index].state != PeerState::Free && peers_[index].registered;
}

double ServerConnection::GetPeerSeconds(int8_t index) const {
  if (!IsValidIndex(index) || peers_[index].state == PeerState::Free) return 0.0;
  return peers_[index].timer.GetElapsedSeconds();
}

// Leaves connectedCount_ to the caller: DisconnectPeer lowers it by one, CloseAllPeers sets it to
// zero.
void ServerConnection::FreePeer(Peer& peer) {
  peer.state = PeerState::Free;
  peer.registered = false;
  peer.name.clear();
  peer.channel.Close();
  peer.address = Address{};
}

void ServerConnection::DisconnectPeer(int8_t index) {
  if (!IsValidIndex(index)) return;
  Peer& peer = peers_[index];
  // Neither state is counted, so a repeated disconnect must stop here or connectedCount_ would
  // drop below the number of taken slots.
  if (peer.state == PeerState::Free || peer.state == PeerState::Unset) return;
  FreePeer(peer);
  --connectedCount_;
}

void ServerConnection::CloseAllPeers() {
  for (Peer& peer : peers_) {
    // An Unset slot must not become Free, or a server that was never created would seem ready to
    // take players.
    if (peer.state == PeerState::Unset) {
      peer.channel.Close();
      continue;
    }
    FreePeer(peer);
  }
  connectedCount_ = 0;
}

std::vector<int8_t> ServerConnection::DisconnectPeersWhere(const std::function<bool(const Peer&)>& condition) {
  std::vector<int8_t> closed;
  for (int i = 0; i < kPeerCount; ++i) {
    // The condition sees every slot, even free ones. It has to ask for a taken state itself,
    // because an index it accepts is listed as closed even if DisconnectPeer had nothing to do.
    if (!condition(peers_[i])) continue;
    DisconnectPeer(static_cast<int8_t>(i));
    closed.push_back(static_cast<int8_t>(i));
  }
  return closed;
}

std::vector<int8_t> ServerConnection::GetLostPeers() const {
  std::vector<int8_t> lost;
  for (int i = 0; i < kPeerCount; ++i) {
    if (peers_[i].state == PeerState::Lost) lost.push_back(static_cast<int8_t>(i));
  }
  return lost;
}

std::vector<int8_t> ServerConnection::DisconnectLostPeers() {
  return DisconnectPeersWhere([](const Peer& peer) { return peer.state == PeerState::Lost; });
}

std::vector<int8_t> ServerConnection::DisconnectUnregisteredPeers(double seconds) {
  return DisconnectPeersWhere([seconds](const Peer& peer) {
    // With seconds at 10, an unregistered peer whose timer shows 9.9 stays and one at 10.0 is
    // closed. Lost peers are left to DisconnectLostPeers.
    return peer.state == PeerState::Connected && !peer.registered && peer.timer.GetElapsedSeconds() >= seconds;
  });
}

}  // namespace tessel
