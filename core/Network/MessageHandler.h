// A session's registry of message kinds: it hands each received packet to the kind registered
// under the packet's type byte, sends a kind by id with a timestamp from its own clock, and keeps
// a copy of every reliable packet it sent in its resend queue until the peer acknowledges it.
// The registries of the two programs derive from it and fill it in an Init of their own:
//
//   void LobbyMessageHandler::Init(LobbyClient* lobby) {
//     MessageHandler::Init();
//     Register(std::make_unique<ClCheckReady>(lobby));   // reads its id from Lua
//     ...
//     RestartTimer();
//   }
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "core/Network/Message.h"
#include "core/Network/Packet.h"
#include "core/Network/ResendQueue.h"
#include "core/Timer.h"

namespace tessel {

class MessageHandler {
 public:
  MessageHandler();
  // Runs Shutdown, so kinds and queue never outlive their handler.
  virtual ~MessageHandler();
  MessageHandler(const MessageHandler&) = delete;
  MessageHandler& operator=(const MessageHandler&) = delete;

  // Creates the resend queue and restarts the clock.
  virtual void Init();
  // Clears every kind's owner and deletes the kinds and the resend queue. Safe to call twice.
  virtual void Shutdown();
  // Executes a parsed packet with the kind of its type byte (none: the packet is dropped), then
  // lets a reliable packet acknowledge the matching copy in the resend queue.
  virtual void Dispatch(Packet& packet);
  // The kind's payload becomes the given packet's, then Send(id).
  virtual bool SendPacket(int8_t id, const Packet& packet);
  // The buffer's cursor goes back to its start, the kind's payload becomes it, then Send(id).
  virtual bool SendPayload(int8_t id, PacketBuffer& buffer);
  // Stamps the kind's packet with the clock, runs its Send and queues a copy of a reliable packet
  // (whether or not it went out). False only when no kind has that id.
  virtual bool Send(int8_t id);
  virtual bool SendMessage(int8_t id) { return Send(id); }
  // Works off the resend queue (when any kind is registered).
  virtual void Update();
  virtual Message* GetMessage(int8_t id) const;
  // Seconds since the registry was filled: the timestamps of sent packets.
  virtual float GetTime() const { return static_cast<float>(timer_.GetElapsedSeconds()); }

  // Initialises the kind with this handler and files it under the id it read; a kind already
  // filed under that id is replaced (and deleted). A kind whose id global is missing (it reads
  // -1) is refused with a message on standard error and nullptr is returned.
  Message* Register(std::unique_ptr<Message> kind);
  template <class Kind>
  Kind* Register(std::unique_ptr<Kind> kind) {
    return static_cast<Kind*>(Register(std::unique_ptr<Message>(std::move(kind))));
  }

  void RestartTimer() { timer_.Reset(); }
  size_t GetKindCount() const { return registry_.size(); }
  // Null before Init and after Shutdown.
  ResendQueue* GetResendQueue() const { return resendQueue_.get(); }

 private:
  std::map<int8_t, std::unique_ptr<Message>> registry_;
  std::unique_ptr<ResendQueue> resendQueue_;
  Timer timer_;
};

}  // namespace tessel
