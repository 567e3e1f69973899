/*
 * Entering this state is a detour: it logs the notice, changes to the main menu and only then
 * gives the menu the text, so the change of state comes before the notice.
 */
#include "gravelmarch/Client/UnfinishedState.h"

#include "core/Singleton.h"
#include "gravelmarch/Client/StateFactory.h"
#include "gravelmarch/Client/StateMainMenu.h"
#include "gravelmarch/States/StateMachine.h"

#include <cstdio>

UnfinishedState::UnfinishedState(StateMachine* owner, std::string what)
    : State(owner), notice(std::move(what) + " cannot be opened in this version.")
{
}

void UnfinishedState::Enter()
{
    std::fprintf(stderr, "Client: %s\n", notice.c_str());
    auto* menu = static_cast<StateMainMenu*>(tessel::Singleton<StateFactory>::Instance().GetState(kStateMainMenu));
    owner->ChangeState(menu);
    menu->SetNotice(notice);
}
