/*
 * Holds sent packets in a list until an answer matches one or its retries run out, measuring the
 * intervals with a single timer shared by all entries.
 */
#include "core/Network/ResendQueue.h"

#include "core/Network/ClientConnection.h"
#include "core/Network/Network.h"
#include "core/Network/ServerConnection.h"
#include "core/Singleton.h"

namespace tessel {

ResendQueue::ResendQueue() { timer_.Reset(); }

void ResendQueue::Add(const Packet& packet) { entries_.push_back(Entry{packet, kRetries, timer_.GetTicks()}); }

bool ResendQueue::Matches(const Packet& queued, const Packet& answer) {
  return queued.GetType() == answer.GetType() && queued.GetSlot() == answer.GetSlot() &&
         queued.GetTimestamp() == answer.GetTimestamp();
}

void ResendQueue::Acknowledge(const Packet& packet) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (Matches(it->packet, packet)) {
      entries_.erase(it);
      // Erasing invalidates the iterator, so the search ends here; a second equal copy needs its
      // own acknowledgement.
      return;
    }
  }
}

void ResendQueue::Update() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    const uint64_t now = timer_.GetTicks();
    // A copy last sent at tick 1000 is skipped up to tick 1099 and sent again at 1100.
    if (now < it->lastSend + kResendIntervalTicks) {
      ++it;
      continue;
    }
    it->lastSend = now;
    Transmit(it->packet);
    // Counted after sending: 3 goes to 2, 1, 0, so a copy is resent three times and erased right
    // after the third.
    if (--it->retriesLeft == 0) {
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void ResendQueue::Transmit(Packet& packet) {
  Network& network = Singleton<Network>::Instance();
  if (ServerConnection* server = network.GetServerConnection()) {
    server->SendToPeer(static_cast<int8_t>(packet.GetSlot()), packet);
  } else if (ClientConnection* client = network.GetClientConnection()) {
    client->SendTcp(packet);
  }
}

}  // namespace tessel
