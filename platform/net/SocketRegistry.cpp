/*
 * Keeps one process-wide set of open descriptors, whose Remove result tells CloseSocket whether
 * the handle is still its to close.
 */
#include "platform/net/SocketRegistry.h"

#include <utility>

namespace platform::net {

SocketRegistry& SocketRegistry::Instance() {
  static SocketRegistry registry;
  return registry;
}

void SocketRegistry::Add(int socket) { sockets_.insert(socket); }

bool SocketRegistry::Remove(int socket) { return sockets_.erase(socket) > 0; }

// The swap leaves the registry empty as the caller receives the set.
std::set<int> SocketRegistry::TakeAll() {
  std::set<int> all;
  all.swap(sockets_);
  return all;
}

}  // namespace platform::net
