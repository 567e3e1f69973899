/*
 * Files the two connect kinds between the base Init and the clock restart; only SvConnect gets the
 * sink.
 */
#include "gravelmarch/Protocol/ConnectorMessageHandler.h"

#include "gravelmarch/Protocol/ClRegister.h"
#include "gravelmarch/Protocol/SvConnect.h"

void ConnectorMessageHandler::Init(ConnectorSink* connector)
{
    MessageHandler::Init();
    Add(std::make_unique<ClRegister>());
    Add(std::make_unique<SvConnect>(connector));
    RestartTimer();
}
