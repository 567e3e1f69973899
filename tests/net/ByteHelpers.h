// Small helpers the network tests share: byte vectors written as hex text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace nettest {

using Bytes = std::vector<uint8_t>;

// "0A 00 ff" -> {0x0A, 0x00, 0xFF}; spaces are ignored.
inline Bytes Hex(const std::string& text) {
  Bytes out;
  std::istringstream in(text);
  std::string pair;
  while (in >> pair) out.push_back(static_cast<uint8_t>(std::stoul(pair, nullptr, 16)));
  return out;
}

inline std::string ToHex(const uint8_t* bytes, size_t count) {
  std::string out;
  char cell[4];
  for (size_t i = 0; i < count; ++i) {
    std::snprintf(cell, sizeof cell, i ? " %02X" : "%02X", bytes[i]);
    out += cell;
  }
  return out;
}

}  // namespace nettest
