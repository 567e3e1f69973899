#include "platform/window/RawInput.h"

#include <utility>

namespace platform {
namespace {
RawInputListener& Listener() {
    static RawInputListener listener;
    return listener;
}
}  // namespace

void SetRawInputListener(RawInputListener listener) { Listener() = std::move(listener); }

void DispatchRawInput(const RawInputEvent& event) {
    if (Listener()) Listener()(event);
}

}  // namespace platform
