/*
 * Each poll collects what the session's connections received into a packet list and hands the
 * packets in order to the handler. The server side goes peer by peer and names the sender around
 * each batch; the client side reads one stream. Both loops test handler_ again before every
 * packet, since handling one may have deleted it.
 */
#include "core/Network/NetSession.h"

#include "core/Network/ClientConnection.h"
#include "core/Network/Network.h"
#include "core/Network/ServerConnection.h"
#include "core/Singleton.h"

namespace tessel {

NetSession::NetSession() = default;

NetSession::~NetSession() { DeleteHandler(); }

void NetSession::DeleteHandler() {
  if (handler_) handler_->Shutdown();
  handler_.reset();
}

void NetSession::UseNetworkServerConnection() {
  serverConnection_ = Singleton<Network>::Instance().GetServerConnection();
}

void NetSession::UseNetworkClientConnection() {
  clientConnection_ = Singleton<Network>::Instance().GetClientConnection();
}

bool NetSession::Poll() {
  if (!handler_) return false;
  bool result = true;
  // A lost peer only lowers the result, so a client connection is still polled.
  if (serverConnection_ && !PollServer()) result = false;
  if (clientConnection_ && !PollClient()) return false;
  return result;
}

bool NetSession::PollServer() {
  bool result = true;
  for (int i = 0; i < ServerConnection::kPeerCount; ++i) {
    const int8_t peer = static_cast<int8_t>(i);
    PacketList list;
    if (!serverConnection_->ReceiveFromPeer(peer, list)) result = false;
    DispatchFromPeer(peer, list);
  }
  return result;
}

void NetSession::DispatchFromPeer(int8_t peer, PacketList& list) {
  if (list.empty()) return;
  serverConnection_->SetSenderPeer(peer);
  for (Packet& packet : list) {
    // A kind may have disconnected this peer: what else it sent must not act for a free slot.
    PeerState state = serverConnection_->GetPeerState(peer);
    // Lost passes because these packets were received before the stream failed; Free and Unset end
    // the batch.
    if (state != PeerState::Connected && state != PeerState::Lost) break;
    if (!packet.IsParsed() || !handler_ || !KeepsDispatching()) break;
    packet.SetSlot(static_cast<uint8_t>(peer));
    handler_->Dispatch(packet);
  }
  // Outside a batch no peer counts as the sender, so a later reply cannot reach the last one by
  // accident.
  serverConnection_->SetSenderPeer(ServerConnection::kNoPeer);
}

bool NetSession::PollClient() {
  PacketList list;
  if (!clientConnection_->ReceiveTcp(list)) return false;
  for (Packet& packet : list) {
    if (!packet.IsParsed() || !handler_ || !KeepsDispatching()) break;
    handler_->Dispatch(packet);
  }
  return true;
}

}  // namespace tessel
