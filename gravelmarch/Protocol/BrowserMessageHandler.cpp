/*
 * Fills the browser's registry with its four message kinds, handing the same sink to the two that
 * report back.
 */
#include "gravelmarch/Protocol/BrowserMessageHandler.h"

#include "gravelmarch/Protocol/ClRegister.h"
#include "gravelmarch/Protocol/ClRequestServerList.h"
#include "gravelmarch/Protocol/SvConnect.h"
#include "gravelmarch/Protocol/SvSendServerInfo.h"

void BrowserMessageHandler::Init(BrowserSink* browser)
{
    // The base is initialised before any kind is added.
    MessageHandler::Init();
    Add(std::make_unique<ClRegister>());
    Add(std::make_unique<ClRequestServerList>());
    Add(std::make_unique<SvConnect>(nullptr, browser));
    Add(std::make_unique<SvSendServerInfo>(browser));
    RestartTimer();
}
