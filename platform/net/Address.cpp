#include "platform/net/Address.h"

#include <arpa/inet.h>

namespace platform::net {

uint32_t ParseDottedIp(const std::string& text) {
  // inet_addr keeps the traditional forms (a, a.b, a.b.c, hex and octal parts) and returns
  // INADDR_NONE for anything else; that is exactly the behaviour callers rely on.
  in_addr_t networkOrder = inet_addr(text.c_str());
  return ntohl(networkOrder);
}

std::string ToString(const Address& address) {
  return std::to_string((address.ip >> 24) & 0xFF) + "." + std::to_string((address.ip >> 16) & 0xFF) + "." +
         std::to_string((address.ip >> 8) & 0xFF) + "." + std::to_string(address.ip & 0xFF) + ":" +
         std::to_string(address.port);
}

}  // namespace platform::net
