#include "platform/window/RawInput.h"

#include <utility>

namespace platform {
namespace {
// Never destroyed: input devices closed by singletons at process exit still clear it, whichever
// static was destroyed before them.
RawInputListener& Listener() {
    static RawInputListener* const listener = new RawInputListener();
    return *listener;
}
}  // namespace

void SetRawInputListener(RawInputListener listener) { Listener() = std::move(listener); }

void DispatchRawInput(const RawInputEvent& event) {
    if (Listener()) Listener()(event);
}

}  // namespace platform
