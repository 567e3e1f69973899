#pragma once
// An application of the engine with the window and the renderer Run would make, on the null window and the null
// device, so a test runs its Init and its frames itself.
#include "core/Renderer/DirectX/DXRenderer.h"
#include "platform/gfx/null/NullBackend.h"
#include "platform/window/null/NullWindow.h"

#include <memory>

namespace testsupport {

template <class App>
class NullDeviceApplication : public App {
public:
    using App::App;

    void Open(std::unique_ptr<platform::gfx::NullBackend> backend)
    {
        auto made = std::make_unique<platform::NullWindow>();
        platform::WindowDesc desc;
        desc.title = this->GetTitle() != nullptr ? this->GetTitle() : "";
        desc.width = this->width;
        desc.height = this->height;
        made->Create(desc, [](platform::Window*, platform::MessageId, platform::WParam, platform::LParam) {
            return platform::MessageResult(0);
        });
        this->window = std::move(made);
        this->renderer = new tessel::DXRenderer(this->window.get(), this->width, this->height, false, std::move(backend));
    }
    void RunFrame(float seconds)
    {
        this->frameSeconds = seconds;
        this->Frame();
    }
    // True once a quit message was posted (the messages before it are dropped).
    bool QuitPosted()
    {
        platform::Message message;
        while (this->window->PeekMessage(message))
            if (message.id == platform::msg::kQuit)
                return true;
        return false;
    }
    tessel::DXRenderer& Renderer() { return *static_cast<tessel::DXRenderer*>(this->renderer); }
};

}  // namespace testsupport
