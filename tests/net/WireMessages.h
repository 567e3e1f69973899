// A fixed sequence of messages (an empty one, small ones, one of the largest size) and its byte
// stream, for the tests that cut the stream up in different ways.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ByteHelpers.h"
#include "core/Network/Packet.h"
#include "core/Network/PacketList.h"

namespace nettest {

inline tessel::Packet MakeMessage(uint8_t type, uint32_t payloadBytes) {
  tessel::Packet packet;
  packet.SetType(type);
  packet.SetSlot(type % 2);
  packet.SetTimestamp(type * 0.5f);
  for (uint32_t i = 0; i < payloadBytes; ++i) packet.WriteByte(static_cast<uint8_t>(type + i));
  return packet;
}

inline std::vector<tessel::Packet> SampleMessages() {
  return {MakeMessage(1, 0), MakeMessage(2, 4), MakeMessage(3, tessel::Packet::kMaxPayload), MakeMessage(4, 1),
          MakeMessage(5, 0), MakeMessage(6, 700)};
}

inline Bytes StreamOf(std::vector<tessel::Packet> messages) {
  Bytes stream;
  for (tessel::Packet& message : messages) {
    const uint8_t* image = message.Serialize();
    stream.insert(stream.end(), image, image + message.GetWireLength());
  }
  return stream;
}

inline void ExpectSameMessages(const tessel::PacketList& got, const std::vector<tessel::Packet>& want,
                               const std::string& context) {
  ASSERT_EQ(got.size(), want.size()) << context;
  size_t i = 0;
  for (const tessel::Packet& packet : got) {
    EXPECT_TRUE(packet.IsParsed()) << context << " message " << i;
    EXPECT_TRUE(packet == want[i]) << context << " message " << i;
    EXPECT_EQ(packet.GetWireLength(), want[i].GetWireLength()) << context << " message " << i;
    ++i;
  }
}

}  // namespace nettest
