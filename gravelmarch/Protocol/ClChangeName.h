#pragma once
// "CL_CHANGE_NAME": byte own slot, string the name of the own slot's entry in the lobby's player
// list (cut to the name limit). Nothing goes out while the own slot is not in the list.
#include "gravelmarch/Protocol/LobbyMessage.h"

class ClChangeName : public LobbyMessage {
public:
    explicit ClChangeName(LobbySink* lobby = nullptr) : LobbyMessage("CL_CHANGE_NAME", lobby) {}
    bool Send() override;
};
