#pragma once
// "CL_CHAT" (byte client id, string text) from a client becomes the line "<name> text" (the name
// the sender's peer carries, the text cut to the chat limit), sent to every peer as one string.
// Only the sender's own client id is accepted. The match relays chat the same way.
#include <string>

#include "gravelmarch/Server/ServerMessage.h"

class ServerClChat : public ServerMessage {
public:
    ServerClChat() : ServerMessage("CL_CHAT") {}
    bool Execute(tessel::Packet& received) override;
    bool Send() override;

    const std::string& GetLine() const { return m_line; }

private:
    std::string m_line;
};
