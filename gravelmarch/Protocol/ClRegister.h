#pragma once
// "CL_REGISTER": string "Player", the one reliable kind of the client. Sending it connects to the
// server first: the kind connects and sends only when nothing was prepared for it (a prepared
// name neither connects nor sends; the handler still keeps its copy for resending).
#include "gravelmarch/Protocol/ClientMessage.h"

class ClRegister : public ClientMessage {
public:
    ClRegister() : ClientMessage("CL_REGISTER") {}
    void Init(tessel::MessageHandler* owner) override;
    bool Send() override;
};
