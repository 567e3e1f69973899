#include "core/Network/MessageReassembler.h"

#include <algorithm>
#include <cstring>

namespace tessel {

void MessageReassembler::Commit(size_t count) { pending_ += std::min(count, FreeSize()); }

size_t MessageReassembler::Feed(const uint8_t* bytes, size_t count) {
  size_t taken = std::min(count, FreeSize());
  std::memcpy(FreeSpace(), bytes, taken);
  Commit(taken);
  return taken;
}

bool MessageReassembler::Extract(PacketList& out) {
  if (corrupt_) return false;
  size_t offset = 0;
  while (pending_ - offset >= Packet::kHeaderSize) {
    uint32_t length = Packet::AnnouncedLength(bytes_ + offset);
    if (length > Packet::kMaxPayload) {
      // No sender writes such a header, and the stream cannot be resynchronised after it.
      corrupt_ = true;
      pending_ = 0;
      return false;
    }
    size_t messageSize = Packet::kHeaderSize + length;
    if (pending_ - offset < messageSize) break;
    out.emplace_back();
    out.back().Parse(bytes_ + offset, messageSize);
    offset += messageSize;
  }
  // The unfinished tail (shorter than one message) moves to the front for the next receive.
  std::memmove(bytes_, bytes_ + offset, pending_ - offset);
  pending_ -= offset;
  return true;
}

void MessageReassembler::Clear() {
  pending_ = 0;
  corrupt_ = false;
}

}  // namespace tessel
