// Rebuilds whole messages from a TCP byte stream, which may split one message over several
// receives or merge several into one. Bytes of an unfinished message wait here for the next
// receive; a header that announces more payload than a message can hold marks the stream corrupt.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/Network/PacketList.h"

namespace tessel {

class MessageReassembler {
 public:
  // Room for several whole messages, so one receive can bring in more than one.
  static constexpr size_t kCapacity = 8 * Packet::kMaxWireSize;

  // Where the next received bytes go, and how many fit; Commit(n) takes n of them in.
  uint8_t* FreeSpace() { return bytes_ + pending_; }
  size_t FreeSize() const { return kCapacity - pending_; }
  void Commit(size_t count);
  // Copies as many of the given bytes as fit and returns how many that was.
  size_t Feed(const uint8_t* bytes, size_t count);

  // Appends every complete message to out, in order, each parsed. Returns false once the stream is
  // corrupt; nothing more is delivered from it after that.
  bool Extract(PacketList& out);

  size_t Pending() const { return pending_; }
  bool IsCorrupt() const { return corrupt_; }
  void Clear();

 private:
  uint8_t bytes_[kCapacity];
  size_t pending_ = 0;
  bool corrupt_ = false;
};

}  // namespace tessel
