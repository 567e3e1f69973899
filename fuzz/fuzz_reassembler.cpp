// Feeds the input to the reassembler in pieces whose sizes the input picks, and checks that the
// messages (and the verdict on a corrupt stream) are the same as when it arrives in one piece.
#include <cstdlib>
#include <iterator>

#include "FuzzInput.h"
#include "core/Network/MessageReassembler.h"

namespace {

struct Outcome {
  tessel::PacketList packets;
  bool corrupt = false;
};

Outcome FeedAll(const uint8_t* bytes, size_t size, FuzzInput* pieces) {
  static tessel::MessageReassembler reassembler;  // large: kept out of the stack
  reassembler.Clear();
  Outcome outcome;
  size_t offset = 0;
  while (offset < size && !outcome.corrupt) {
    size_t piece = pieces ? 1 + pieces->Byte() * 8u : size - offset;
    if (piece > size - offset) piece = size - offset;
    offset += reassembler.Feed(bytes + offset, piece);
    outcome.corrupt = !reassembler.Extract(outcome.packets);
  }
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first bytes choose the piece sizes; the whole input is the stream.
  FuzzInput pieces(data, size);
  Outcome whole = FeedAll(data, size, nullptr);
  Outcome split = FeedAll(data, size, &pieces);
  if (whole.corrupt != split.corrupt) std::abort();
  if (whole.packets.size() != split.packets.size()) std::abort();
  auto a = whole.packets.begin();
  auto b = split.packets.begin();
  for (; a != whole.packets.end() && b != split.packets.end(); ++a, ++b) {
    if (!a->IsParsed() || a->GetWireLength() != b->GetWireLength() || a->GetType() != b->GetType()) std::abort();
  }
  return 0;
}
