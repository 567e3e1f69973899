#pragma once
// A program state whose screen the client does not have yet: entering it returns to the main menu at once, which
// says so beside its buttons (and on standard error).
#include "gravelmarch/States/State.h"

#include <string>

class UnfinishedState : public State {
public:
    // `what` names the screen for the player, e.g. "The options".
    UnfinishedState(StateMachine* owner, std::string what);

    void Enter() override;
    void Update() override {}
    void Exit() override {}

    const std::string& GetNotice() const { return notice; }

private:
    std::string notice;
};
