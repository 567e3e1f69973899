// One player slot of the server: the accepted stream of a client and what the server knows of it.
#pragma once

#include <cstdint>
#include <string>

#include "core/Network/TcpChannel.h"
#include "core/Timer.h"
#include "platform/net/Address.h"

namespace tessel {

enum class PeerState : uint32_t {
  Unset = 0,      // before the server connection was created
  Connected = 1,  // a client holds the slot
  Lost = 2,       // its stream failed or ended; still counted until it is disconnected
  Free = 3,
};

struct Peer {
  std::string name;
  TcpChannel channel;
  platform::net::Address address;
  uint8_t index = 0;
  PeerState state = PeerState::Unset;
  Timer timer;  // restarted when a client is accepted
  // Set once the client registered with the lobby; a connection that never does is closed after
  // a while, so silent connections cannot hold both slots.
  bool registered = false;
};

}  // namespace tessel
