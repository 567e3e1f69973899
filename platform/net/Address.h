// An IPv4 endpoint in host byte order: the one address type the layers above the socket layer see,
// so that nothing outside platform/net needs the system's socket headers.
#pragma once

#include <cstdint>
#include <string>

namespace platform::net {

struct Address {
  uint32_t ip = 0;    // host byte order: 127.0.0.1 is 0x7F000001
  uint16_t port = 0;  // host byte order

  friend bool operator==(const Address& a, const Address& b) { return a.ip == b.ip && a.port == b.port; }
  friend bool operator!=(const Address& a, const Address& b) { return !(a == b); }
};

constexpr uint32_t kAnyIp = 0x00000000;
constexpr uint32_t kLoopbackIp = 0x7F000001;
constexpr uint32_t kBroadcastIp = 0xFFFFFFFF;

// Converts dotted IPv4 text ("192.168.0.2") without any name resolution. Text that is not a dotted
// address gives 255.255.255.255, the classic "no address" value, which no TCP connect can reach.
uint32_t ParseDottedIp(const std::string& text);

// Strict: four decimal parts 0..255 ("192.168.0.2"), nothing before, between or after them. True, with
// `ip` set, when the text is such an address; for what a player types, where a mistyped address must be
// refused rather than read as some other one.
bool ParseIpv4Address(const std::string& text, uint32_t& ip);

// "a.b.c.d:port", for messages and test output.
std::string ToString(const Address& address);

}  // namespace platform::net
