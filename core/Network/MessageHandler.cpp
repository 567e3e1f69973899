/*
 * Routes packets by id through a registry that owns the message kinds. Dispatch finds the kind for
 * a received packet's type byte, and SendPayload and SendPacket fill a kind's payload before going
 * through Send. Reliable packets are queued only after Init has created the resend queue, which
 * Update then works off until Shutdown.
 */
#include "core/Network/MessageHandler.h"

#include <cstdio>

namespace tessel {

MessageHandler::MessageHandler() = default;

MessageHandler::~MessageHandler() { Shutdown(); }

void MessageHandler::Init() {
  resendQueue_ = std::make_unique<ResendQueue>();
  timer_.Reset();
}

void MessageHandler::Shutdown() {
  for (auto& entry : registry_) entry.second->ClearOwner();
  registry_.clear();
  resendQueue_.reset();
}

Message* MessageHandler::Register(std::unique_ptr<Message> kind) {
  if (!kind) return nullptr;
  kind->Init(this);
  // The id is valid only after Init has read it from Lua.
  const int8_t id = kind->GetId();
  if (id == -1) {
    // A missing global reads -1, whose low byte would claim the type of a reset packet.
    std::fprintf(stderr, "Message kind \"%s\" has no id: the Lua global is missing or not a number\n",
                 kind->GetIdGlobal().c_str());
    kind->ClearOwner();
    return nullptr;
  }
  std::unique_ptr<Message>& slot = registry_[id];
  if (slot) slot->ClearOwner();
  slot = std::move(kind);
  // The registry keeps ownership; the pointer lasts until the kind is replaced or Shutdown runs.
  return slot.get();
}

Message* MessageHandler::GetMessage(int8_t id) const {
  auto found = registry_.find(id);
  return found == registry_.end() ? nullptr : found->second.get();
}

void MessageHandler::Dispatch(Packet& packet) {
  if (!packet.IsParsed()) return;
  // Ids are signed, so type byte 200 is looked up as -56.
  Message* kind = GetMessage(static_cast<int8_t>(packet.GetType()));
  if (!kind) return;
  kind->Execute(packet);
  // Execute's result plays no part in the acknowledgement.
  if (packet.GetReliable() != 0 && resendQueue_) resendQueue_->Acknowledge(packet);
}

bool MessageHandler::Send(int8_t id) {
  Message* kind = GetMessage(id);
  if (!kind) return false;
  kind->SetTimestamp(GetTime());
  kind->Send();
  if (resendQueue_) {
    // A copy is queued because the kind rebuilds its own packet for the next send.
    Packet sent = kind->GetPacket();
    if (sent.GetReliable() != 0) resendQueue_->Add(sent);
  }
  return true;
}

bool MessageHandler::SendPayload(int8_t id, PacketBuffer& buffer) {
  Message* kind = GetMessage(id);
  if (!kind) return false;
  // This moves the cursor of the caller's own buffer.
  buffer.RewindCursor();
  kind->SetPayload(buffer);
  return Send(id);
}

bool MessageHandler::SendPacket(int8_t id, const Packet& packet) {
  Message* kind = GetMessage(id);
  if (!kind) return false;
  kind->SetPayload(packet.GetPayload());
  return Send(id);
}

void MessageHandler::Update() {
  if (!registry_.empty() && resendQueue_) resendQueue_->Update();
}

}  // namespace tessel
