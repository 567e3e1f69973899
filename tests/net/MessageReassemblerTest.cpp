/*
 * Checks how a byte stream is cut back into messages whatever the sizes in which it arrives. Feed
 * takes in bytes and reports how many it accepted, and Extract appends each complete message to a
 * list, leaving an unfinished one pending. A message is an 11-byte header, whose last four bytes
 * are the little-endian payload length, followed by the payload. A length that is too large ends
 * extraction for good, since the start of the next message can no longer be found.
 */
#include <gtest/gtest.h>

#include "WireMessages.h"
#include "core/Network/MessageReassembler.h"

using nettest::Bytes;
using tessel::MessageReassembler;
using tessel::Packet;
using tessel::PacketList;

namespace {

// Feeds the stream in pieces of the given size (0: all at once) and collects what comes out.
PacketList FeedInPieces(const Bytes& stream, size_t piece) {
  MessageReassembler reassembler;
  PacketList out;
  size_t offset = 0;
  while (offset < stream.size()) {
    size_t count = piece == 0 ? stream.size() - offset : std::min(piece, stream.size() - offset);
    // Feed may accept fewer bytes than offered, so the offset moves by what it took; the Extract
    // after it makes room for the rest.
    size_t taken = reassembler.Feed(stream.data() + offset, count);
    offset += taken;
    EXPECT_TRUE(reassembler.Extract(out));
  }
  // Holds only when the stream ends on a message boundary, so callers must pass whole messages.
  EXPECT_EQ(reassembler.Pending(), 0u);
  return out;
}

}  // namespace

TEST(MessageReassemblerTest, SplitOrMergedStreamsGiveTheSameMessages) {
  const auto messages = nettest::SampleMessages();
  const Bytes stream = nettest::StreamOf(messages);
  // The sizes include pieces that split the header, hold it exactly (11), hold it with one payload
  // byte (12), and span several messages; 0 feeds everything at once.
  for (size_t piece : {size_t(0), size_t(1), size_t(5), size_t(11), size_t(12), size_t(1389), size_t(1400),
                       size_t(1401), size_t(4096)}) {
    nettest::ExpectSameMessages(FeedInPieces(stream, piece), messages, "pieces of " + std::to_string(piece));
  }
}

TEST(MessageReassemblerTest, AnUnfinishedMessageWaits) {
  Packet message = nettest::MakeMessage(9, 20);
  const uint8_t* image = message.Serialize();
  MessageReassembler reassembler;
  PacketList out;
  // The whole message is 11 + 20 = 31 bytes, so this is one short.
  reassembler.Feed(image, 30);
  ASSERT_TRUE(reassembler.Extract(out));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(reassembler.Pending(), 30u);
  reassembler.Feed(image + 30, 1);
  ASSERT_TRUE(reassembler.Extract(out));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out.front() == message);
}

TEST(MessageReassemblerTest, AnEmptyMessageIsDeliveredAndTheNextStartsElevenBytesLater) {
  const std::vector<Packet> messages = {nettest::MakeMessage(1, 0), nettest::MakeMessage(2, 3)};
  PacketList out = FeedInPieces(nettest::StreamOf(messages), 0);
  nettest::ExpectSameMessages(out, messages, "empty then three bytes");
  EXPECT_FALSE(out.front().Payload().IsValid());
  EXPECT_EQ(out.front().GetWireLength(), 11u);
}

TEST(MessageReassemblerTest, AnOversizedHeaderMarksTheStreamCorrupt) {
  // The first length is 0x56E = 1390. The second would be -1 if read as signed. The third is
  // 65536, whose low 16 bits are zero, so a check of those alone would take it for an empty
  // message.
  for (const char* length : {"6E 05 00 00", "FF FF FF FF", "00 00 01 00"}) {
    Bytes stream = nettest::StreamOf({nettest::MakeMessage(1, 2)});
    // Seven bytes and the length make up one complete header, so Extract can judge it without
    // waiting for a payload.
    Bytes bad = nettest::Hex(std::string("07 00 00 00 00 00 00 ") + length);
    stream.insert(stream.end(), bad.begin(), bad.end());
    Bytes after = nettest::StreamOf({nettest::MakeMessage(3, 2)});
    stream.insert(stream.end(), after.begin(), after.end());

    MessageReassembler reassembler;
    PacketList out;
    reassembler.Feed(stream.data(), stream.size());
    EXPECT_FALSE(reassembler.Extract(out)) << length;
    EXPECT_TRUE(reassembler.IsCorrupt()) << length;
    EXPECT_EQ(out.size(), 1u) << length << ": the message before the bad header still arrives";
    // A second call must fail again without adding the first message twice or reaching the good
    // one that follows.
    EXPECT_FALSE(reassembler.Extract(out)) << length;
    EXPECT_EQ(out.size(), 1u) << length << ": nothing after it does";
  }
}

TEST(MessageReassemblerTest, FeedTakesNoMoreThanFits) {
  Bytes lots(MessageReassembler::kCapacity + 100, 0);
  MessageReassembler reassembler;
  EXPECT_EQ(reassembler.Feed(lots.data(), lots.size()), MessageReassembler::kCapacity);
  EXPECT_EQ(reassembler.FreeSize(), 0u);
  PacketList out;
  EXPECT_TRUE(reassembler.Extract(out));
  // A zero header declares no payload, so each 11 bytes give one message and any remainder stays
  // pending.
  EXPECT_EQ(out.size(), MessageReassembler::kCapacity / 11) << "zero bytes are empty messages";
}
