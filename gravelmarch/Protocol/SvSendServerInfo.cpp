/*
 * Hands a server's name to the connection and to the browser, skipping whichever of the two is
 * null.
 */
#include "gravelmarch/Protocol/SvSendServerInfo.h"

#include <string>

#include "core/Network/ClientConnection.h"

bool SvSendServerInfo::Execute(tessel::Packet& received)
{
    const std::string name = received.ReadString();
    if (GetConnection() != nullptr)
        GetConnection()->AddServer(name, GetConnection()->GetSender());
    if (m_browser != nullptr)
        m_browser->AddServerName(name);
    return true;
}
