#pragma once
// A spell cast a client asks for. Its first field is the casting player: only a cast by the
// player of the peer that sent it, with finite positions, is tried, and the spell manager makes
// every check of its own (the hero alive, knowing the spell at its level, energy, range, target).
// Only a cast that happened is sent on to both clients as the kind's "SV_" twin; the clients
// learn of a refused one from the snapshots.
#include <string>
#include <utility>

#include "gravelmarch/Server/ServerMessage.h"

class OrderPayload;

class ServerCastOrder : public ServerMessage {
public:
    ServerCastOrder(std::string idGlobal, std::string layout, std::string twinGlobal)
        : ServerMessage(std::move(idGlobal)), m_layout(std::move(layout)), m_twinGlobal(std::move(twinGlobal))
    {
    }

    bool Execute(tessel::Packet& received) override;
    bool Send() override { return false; }

protected:
    // Casts the spell the fields describe; true when it was cast.
    virtual bool Cast(const OrderPayload& order) = 0;

private:
    std::string m_layout;
    std::string m_twinGlobal;
};
