/*
 * Starts the match before echoing, because the echo tells the server that the level is loaded.
 */
#include "gravelmarch/Protocol/SvGameInitialize.h"

#include <string>

bool SvGameInitialize::Execute(tessel::Packet& received)
{
    if (GetGame() == nullptr)
        return false;
    const auto player = static_cast<std::int8_t>(received.ReadByte());
    const std::string level = received.ReadString();
    GetGame()->InitializeGame(player, level);
    EchoThroughHandler();
    return true;
}
