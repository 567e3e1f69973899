// A server the client has heard of: its name and the address it answered from.
#pragma once

#include <string>

#include "platform/net/Address.h"

namespace tessel {

struct ServerInfo {
  std::string name;
  platform::net::Address address;
};

}  // namespace tessel
