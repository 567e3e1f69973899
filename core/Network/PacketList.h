// The packets one receive produced, in arrival order. Packets are held by value and built in place,
// and a list node never moves, so a packet can be filled after it was appended.
#pragma once

#include <list>

#include "core/Network/Packet.h"

namespace tessel {

using PacketList = std::list<Packet>;

}  // namespace tessel
