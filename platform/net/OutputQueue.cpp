#include "platform/net/OutputQueue.h"

namespace platform::net {

bool OutputQueue::Enqueue(const uint8_t* bytes, size_t count) {
  if (count > kMaxQueuedBytes - Size()) return false;
  Compact();
  bytes_.insert(bytes_.end(), bytes, bytes + count);
  return true;
}

IoStatus OutputQueue::Flush(SocketHandle socket) {
  while (!Empty()) {
    IoResult result = SendBytes(socket, bytes_.data() + head_, Size());
    if (result.status == IoStatus::WouldBlock) return IoStatus::WouldBlock;
    if (result.status != IoStatus::Done) return IoStatus::Failed;
    head_ += result.bytes;
  }
  Clear();
  return IoStatus::Done;
}

void OutputQueue::Clear() {
  bytes_.clear();
  head_ = 0;
}

void OutputQueue::Compact() {
  // Moving the unsent tail to the front only when the sent part dominates keeps appends cheap.
  if (head_ == 0 || head_ < bytes_.size() / 2) return;
  bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(head_));
  head_ = 0;
}

}  // namespace platform::net
