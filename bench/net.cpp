// Throughput of the network codec: bit-stream packing and unpacking of snapshot-like records,
// and packet serialisation and parsing.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/Network/BitStream.h"
#include "core/Network/MessageReassembler.h"
#include "core/Network/Packet.h"

namespace {

// A record shaped like a unit's snapshot entry: ids, small numbers and a few floats.
void WriteRecord(tessel::BitStream& stream, int i) {
  // A record is seven values, 224 bits if each takes 32. It has to stay below the 300 bits that
  // the filling loops keep free, so a longer record needs a larger reserve there.
  stream.WriteInt(i);
  stream.WriteInt(i % 3);
  stream.WriteInt(100 - i % 100);
  stream.WriteFloat(12.5f + float(i));
  stream.WriteFloat(0.0f);
  stream.WriteFloat(-40.25f * float(i));
  stream.WriteInt(-1);
}

// Adds whole records for as long as more than 300 bits are free, so the last one is never cut off
// at the capacity.
tessel::BitStream FullStream() {
  tessel::BitStream stream;
  for (int i = 0; stream.GetEnd() + 300 < tessel::BitStream::kCapacityBits; ++i) WriteRecord(stream, i);
  return stream;
}

// Reuses one stream through Reset, so the timing covers the writing and not the construction of a
// stream.
void BM_BitStreamPack(benchmark::State& state) {
  tessel::BitStream stream;
  int64_t bytes = 0;
  for (auto _ : state) {
    stream.Reset();
    for (int i = 0; stream.GetEnd() + 300 < tessel::BitStream::kCapacityBits; ++i) WriteRecord(stream, i);
    bytes += stream.GetByteCount();
    benchmark::DoNotOptimize(stream.GetData());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_BitStreamPack);

void BM_BitStreamUnpack(benchmark::State& state) {
  tessel::BitStream full = FullStream();
  tessel::BitStream reader;
  int64_t bytes = 0;
  for (auto _ : state) {
    // The loop below relies on Assign putting the cursor back at the start; otherwise it would end
    // at once from the second iteration on. The end comes from the source stream, and the floats
    // are read as ints too, since the sum only keeps the reads from being optimised away.
    reader.Assign(full.GetData());
    int32_t sum = 0;
    while (reader.GetCursor() < full.GetEnd()) sum += reader.ReadInt();
    benchmark::DoNotOptimize(sum);
    bytes += full.GetByteCount();
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_BitStreamUnpack);

void BM_PacketSerialize(benchmark::State& state) {
  tessel::BitStream blob = FullStream();
  int64_t bytes = 0;
  for (auto _ : state) {
    // A new packet each time, so construction, the three writes and the serialising are all timed;
    // the blob is filled once beforehand.
    tessel::Packet packet;
    packet.SetType(40);
    packet.WriteInt(7);
    packet.WriteString("snapshot");
    packet.WriteBlob(blob);
    benchmark::DoNotOptimize(packet.Serialize());
    bytes += packet.GetWireLength();
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_PacketSerialize);

void BM_PacketParse(benchmark::State& state) {
  tessel::Packet source;
  source.SetType(40);
  for (int i = 0; i < 300; ++i) source.WriteInt(static_cast<uint32_t>(i));
  const uint8_t* image = source.Serialize();
  // Copies the serialised image, so each iteration parses the same bytes. The read loop must ask
  // for exactly the 300 ints written above.
  std::vector<uint8_t> wire(image, image + source.GetWireLength());
  int64_t bytes = 0;
  for (auto _ : state) {
    tessel::Packet packet;
    packet.Parse(wire.data(), wire.size());
    uint32_t sum = 0;
    for (int i = 0; i < 300; ++i) sum += packet.ReadInt();
    benchmark::DoNotOptimize(sum);
    bytes += static_cast<int64_t>(wire.size());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_PacketParse);

void BM_ReassembleStream(benchmark::State& state) {
  std::vector<uint8_t> stream;
  // The payloads run from empty to 1,389 bytes. The largest exceeds two 536-byte chunks (1,072),
  // so it arrives over at least three feeds.
  for (uint32_t size : {0u, 12u, 300u, 1389u, 40u}) {
    tessel::Packet packet;
    for (uint32_t i = 0; i < size; ++i) packet.WriteByte(static_cast<uint8_t>(i));
    const uint8_t* image = packet.Serialize();
    stream.insert(stream.end(), image, image + packet.GetWireLength());
  }
  // Kept across iterations: the stream ends on a packet boundary, so no partial packet is carried
  // into the next pass.
  tessel::MessageReassembler reassembler;
  int64_t bytes = 0;
  for (auto _ : state) {
    tessel::PacketList list;
    for (size_t offset = 0; offset < stream.size(); offset += 536) {
      reassembler.Feed(stream.data() + offset, std::min<size_t>(536, stream.size() - offset));
      reassembler.Extract(list);
    }
    benchmark::DoNotOptimize(list.size());
    bytes += static_cast<int64_t>(stream.size());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReassembleStream);

}  // namespace
