#include "platform/net/Address.h"

#include <arpa/inet.h>

namespace platform::net {

uint32_t ParseDottedIp(const std::string& text) {
  // inet_addr keeps the traditional forms (a, a.b, a.b.c, hex and octal parts) and returns
  // INADDR_NONE for anything else; that is exactly the behaviour callers rely on.
  in_addr_t networkOrder = inet_addr(text.c_str());
  return ntohl(networkOrder);
}

bool ParseIpv4Address(const std::string& text, uint32_t& ip) {
  in_addr parsed{};
  // inet_pton takes only the dotted-decimal form of four parts; no hex, octal or short forms.
  if (text.find('\0') != std::string::npos || inet_pton(AF_INET, text.c_str(), &parsed) != 1) return false;
  ip = ntohl(parsed.s_addr);
  return true;
}

std::string ToString(const Address& address) {
  return std::to_string((address.ip >> 24) & 0xFF) + "." + std::to_string((address.ip >> 16) & 0xFF) + "." +
         std::to_string((address.ip >> 8) & 0xFF) + "." + std::to_string(address.ip & 0xFF) + ":" +
         std::to_string(address.port);
}

}  // namespace platform::net
