/*
 * SetId writes the id and the packet's type byte together, and Init calls it with a named kind's
 * Lua value.
 */
#include "core/Network/Message.h"

#include <utility>

#include "core/LuaLookup.h"

namespace tessel {

Message::Message() = default;

Message::Message(std::string idGlobal) : idGlobal_(std::move(idGlobal)) {}

Message::~Message() { packet_.ClearPayload(); }

void Message::Init(MessageHandler* owner) {
  owner_ = owner;
  if (!idGlobal_.empty()) SetId(GetLuaInt(idGlobal_));
}

void Message::SetId(int8_t id) {
  id_ = id;
  // Id -2 becomes type byte 254.
  packet_.SetType(static_cast<uint8_t>(id));
}

}  // namespace tessel
