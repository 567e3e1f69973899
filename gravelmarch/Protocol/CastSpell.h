#pragma once
// "CAST_SPELL": three ints as the caller prepared them (the server reads three ints). No client
// code produces it; before it goes out the kind records the connection's last datagram sender.
#include "gravelmarch/Protocol/PreparedOrder.h"

class CastSpell : public PreparedOrder {
public:
    CastSpell() : PreparedOrder("CAST_SPELL") {}
    bool Send() override;
};
