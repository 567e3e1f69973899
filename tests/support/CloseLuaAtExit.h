// The Lua state is a singleton that outlives the tests; closing it after the last one gives its
// memory back (the leak check would report it). Whatever still holds script values (queued events,
// objects) must let go first: the suite names that in the step it passes.
//
//   const auto* const kCloseLua = ::testing::AddGlobalTestEnvironment(new testsupport::CloseLuaAtExit);
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "core/LuaEnv.h"
#include "core/Singleton.h"

namespace testsupport {

class CloseLuaAtExit : public ::testing::Environment {
 public:
  explicit CloseLuaAtExit(std::function<void()> releaseScriptValues = {})
      : releaseScriptValues_(std::move(releaseScriptValues)) {}

  void TearDown() override {
    if (releaseScriptValues_) releaseScriptValues_();
    tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
    if (lua.IsInitialised()) lua.Close();
  }

 private:
  std::function<void()> releaseScriptValues_;
};

}  // namespace testsupport
