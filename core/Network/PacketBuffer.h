// The payload of one message: a fixed 1,389-byte array with a fill size, a read/write cursor and
// a valid flag. Fields inside it are big-endian; strings and blobs carry a 4-byte length.
#pragma once

#include <cstdint>
#include <string>

namespace tessel {

class BitStream;

class PacketBuffer {
 public:
  static constexpr uint32_t kCapacity = 1389;

  PacketBuffer();
  PacketBuffer(const PacketBuffer& other) = default;
  // Copies only when the two differ; an empty source is refused by SetData and only marks this
  // buffer invalid.
  PacketBuffer& operator=(const PacketBuffer& other);

  // 1..kCapacity bytes replace the contents (the rest zeroed, cursor at the start); any other
  // count, or no bytes, only marks the buffer invalid.
  void SetData(const uint8_t* bytes, int64_t count);
  void Clear();
  void RewindCursor() { cursor_ = 0; }

  uint8_t ReadByte();
  uint32_t ReadInt();
  float ReadFloat();
  std::string ReadString();
  void ReadBlob(BitStream& out);

  void WriteByte(uint8_t value);
  void WriteInt(uint32_t value);
  void WriteFloat(float value);
  void WriteString(const std::string& text);
  void WriteBlob(const BitStream& stream);

  // True when the two buffers differ (size, or a byte among the first size bytes).
  bool Compare(const PacketBuffer& other) const;

  const uint8_t* GetData() const { return data_; }
  uint32_t GetSize() const { return size_; }
  uint32_t GetCursor() const { return cursor_; }
  bool IsValid() const { return valid_; }
  // True once a write did not fit; that field and every later one were left out.
  bool HasOverflowed() const { return overflowed_; }

 private:
  bool HasRoom(uint64_t count) const;
  bool BeginWrite(uint64_t count);
  void Put(const uint8_t* bytes, uint32_t count);
  bool CanRead(uint64_t count) const { return cursor_ <= kCapacity && count <= kCapacity - cursor_; }
  void SkipToEnd() { cursor_ = kCapacity; }

  uint8_t data_[kCapacity];
  uint32_t size_;
  uint32_t cursor_;
  bool valid_;
  bool overflowed_;
};

}  // namespace tessel
