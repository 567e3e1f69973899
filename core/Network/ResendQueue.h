// Copies of the reliable packets this side sent, kept until the peer sends one back with the same
// type, slot and timestamp. Update sends each waiting copy again, a few times, through the
// program's connection; neither program calls it, so in practice a copy leaves only when it is
// acknowledged or when the queue is deleted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>

#include "core/Network/Packet.h"
#include "core/Timer.h"

namespace tessel {

class ResendQueue {
 public:
  static constexpr uint8_t kRetries = 3;
  // Counter ticks between two sends of one copy.
  static constexpr uint64_t kResendIntervalTicks = 100;

  struct Entry {
    Packet packet;
    uint8_t retriesLeft;
    uint64_t lastSend;  // timer ticks
  };

  ResendQueue();

  void Add(const Packet& packet);
  // Removes the first copy with the packet's type, slot and (as a float) timestamp; none: nothing.
  void Acknowledge(const Packet& packet);
  // Sends every copy whose interval has passed again; a copy out of retries is dropped.
  void Update();

  size_t Size() const { return entries_.size(); }
  const std::list<Entry>& Entries() const { return entries_; }

 private:
  static bool Matches(const Packet& queued, const Packet& answer);
  // To the peer named by the slot byte on a server, else to the server on a client.
  static void Transmit(Packet& packet);

  std::list<Entry> entries_;
  Timer timer_;
};

}  // namespace tessel
