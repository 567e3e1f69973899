#pragma once
// Reading a window's queue in tests: every queued message, oldest first, and their ids.
#include "platform/window/Window.h"

#include <vector>

namespace foundation_test {

inline std::vector<platform::Message> DrainQueue(platform::Window& window) {
    std::vector<platform::Message> taken;
    platform::Message message;
    while (window.PeekMessage(message)) taken.push_back(message);
    return taken;
}

inline std::vector<platform::MessageId> MessageIds(const std::vector<platform::Message>& messages) {
    std::vector<platform::MessageId> ids;
    for (const platform::Message& message : messages) ids.push_back(message.id);
    return ids;
}

}  // namespace foundation_test
