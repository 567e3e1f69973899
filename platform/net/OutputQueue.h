// Bytes accepted for a stream socket that the kernel has not taken yet. A send that would block or
// that goes out only in part leaves the rest here, to be flushed on the next poll, so no message is
// ever torn or dropped on the way out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/net/Socket.h"

namespace platform::net {

class OutputQueue {
 public:
  // A peer that reads nothing would let the queue grow without end; past this many waiting bytes
  // the stream is given up as lost instead.
  static constexpr size_t kMaxQueuedBytes = 4 * 1024 * 1024;

  // Appends the bytes whole, or not at all when they would pass kMaxQueuedBytes.
  bool Enqueue(const uint8_t* bytes, size_t count);
  // Sends as much as the socket takes now. Done: the queue is empty; WouldBlock: bytes remain;
  // Failed: a hard error, the stream is of no further use.
  IoStatus Flush(SocketHandle socket);
  void Clear();

  size_t Size() const { return bytes_.size() - head_; }
  bool Empty() const { return Size() == 0; }

 private:
  void Compact();

  std::vector<uint8_t> bytes_;
  size_t head_ = 0;  // bytes before head_ have been sent
};

}  // namespace platform::net
