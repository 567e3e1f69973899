#pragma once
// The "SV_" twin of an order: the server sends an accepted order on to both clients under it.
// Its send re-reads the twin's own fields from the payload it was handed (the order the client
// sent), writes them again (so nothing else the client put there travels on) and sends the packet
// to every connected peer. What a client sends of the kind is its echo, which the server ignores.
#include <string>
#include <utility>

#include "gravelmarch/Server/ServerMessage.h"

class ServerOrderTwin : public ServerMessage {
public:
    // The layout of the twin's fields (OrderPayload); echoAccepted is what Execute answers.
    ServerOrderTwin(std::string idGlobal, std::string layout, bool echoAccepted = true)
        : ServerMessage(std::move(idGlobal)), m_layout(std::move(layout)), m_echoAccepted(echoAccepted)
    {
    }

    bool Execute(tessel::Packet&) override { return m_echoAccepted; }
    // False without a server connection.
    bool Send() override;

    const std::string& GetLayout() const { return m_layout; }

private:
    std::string m_layout;
    bool m_echoAccepted;
};
