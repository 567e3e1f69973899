// The set of sockets the socket layer has opened and not yet closed, so that network shut-down
// can release every one of them, as the process's socket library clean-up would.
#pragma once

#include <cstddef>
#include <set>

namespace platform::net {

class SocketRegistry {
 public:
  static SocketRegistry& Instance();

  void Add(int socket);
  // True when the socket was tracked (and is now forgotten).
  bool Remove(int socket);
  // Hands back every tracked socket and forgets them.
  std::set<int> TakeAll();
  size_t Count() const { return sockets_.size(); }

 private:
  std::set<int> sockets_;
};

}  // namespace platform::net
