// The base of every message kind: one kind knows one message id, how to build and send its packet,
// and what to do when a packet of its id arrives. The id is not compiled in: a kind names the Lua
// global that holds it, and Init reads that global and keeps its low byte, so both programs agree
// on ids by loading the same scripts.
#pragma once

#include <cstdint>
#include <string>

#include "core/Network/Packet.h"
#include "platform/net/Address.h"

namespace tessel {

class MessageHandler;

class Message {
 public:
  using Address = platform::net::Address;

  // The id a kind has before Init.
  static constexpr int8_t kNoId = -2;

  // A kind without a Lua name: Init only stores the owner.
  Message();
  // A kind whose id is the Lua global idGlobal (read by Init).
  explicit Message(std::string idGlobal);
  virtual ~Message();
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;

  // Stores the owner; a named kind also reads its id and makes it its packet's type byte.
  virtual void Init(MessageHandler* owner);
  virtual void ClearOwner() { owner_ = nullptr; }
  // What the kind does with a packet of its id that arrived (the kind's own packet is for sending).
  virtual bool Execute(Packet& received) = 0;
  // Builds and transmits the kind's own packet.
  virtual bool Send() = 0;

  virtual Packet GetPacket() const { return packet_; }
  virtual int8_t GetId() const { return id_; }
  virtual Address GetSender() const { return sender_; }
  virtual uint8_t GetFlag() const { return flag_; }
  virtual void SetPacket(const Packet& packet) { packet_ = packet; }
  // The payload becomes the given one and the packet's length follows it.
  virtual void SetPayload(const PacketBuffer& payload) { packet_.SetPayload(payload); }
  virtual void SetId(int8_t id);
  // Keeps the low byte, as an id read from a script is kept.
  virtual void SetId(int id) { SetId(static_cast<int8_t>(static_cast<uint8_t>(id & 0xFF))); }
  virtual void SetSender(const Address& sender) { sender_ = sender; }
  virtual void SetFlag(uint8_t flag) { flag_ = flag; }
  virtual void ClearSender() { sender_ = Address{}; }
  virtual void SetTimestamp(float seconds) { packet_.SetTimestamp(seconds); }

  // The name of the Lua global the id comes from ("" for an unnamed kind).
  const std::string& GetIdGlobal() const { return idGlobal_; }
  MessageHandler* GetOwner() const { return owner_; }

 protected:
  // The kind's own packet, rebuilt in place for every send.
  Packet& OwnPacket() { return packet_; }

 private:
  std::string idGlobal_;
  MessageHandler* owner_ = nullptr;
  Packet packet_;
  int8_t id_ = kNoId;
  uint8_t flag_ = 0;
  Address sender_;
};

}  // namespace tessel
