// A test client's poll: what reached its connection is kept in arrival order and dispatched
// through its handler.
#pragma once

#include <vector>

#include "core/Network/ClientConnection.h"
#include "core/Network/MessageHandler.h"
#include "core/Network/PacketList.h"

namespace testsupport {

// False once the stream is lost (what arrived before is still kept and dispatched).
inline bool ReceiveAndDispatch(tessel::ClientConnection& connection, tessel::MessageHandler& handler,
                               std::vector<tessel::Packet>& arrived)
{
    tessel::PacketList list;
    const bool alive = connection.ReceiveTcp(list);
    for (tessel::Packet& packet : list) {
        arrived.push_back(packet);
        handler.Dispatch(packet);
    }
    return alive;
}

}  // namespace testsupport
