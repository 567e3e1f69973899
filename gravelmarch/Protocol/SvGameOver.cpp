/*
 * Any nonzero byte counts as a win.
 */
#include "gravelmarch/Protocol/SvGameOver.h"

bool SvGameOver::Execute(tessel::Packet& received)
{
    if (GetGame() == nullptr)
        return false;
    GetGame()->SetGameOver(received.ReadByte() != 0);
    return true;
}
