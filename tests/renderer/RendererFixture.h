/*
 * Puts the process in a known folder, builds a renderer over a given backend and connects the
 * shared resource manager to both renderer and device. MakeRenderer does the building; SetUp calls
 * it with defaults, and a test may call it again with its own adapter, mode or size. The resource
 * manager is a singleton, so its contents are released before a renderer goes, on replacement as
 * in TearDown.
 */
#pragma once
// A renderer on the null device (with its draw log on) in the client's working folder of the run tree, so the
// content's relative paths resolve, and the program's resource manager pointed at it.
#include "core/Renderer/DirectX/DXRenderer.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/null/NullBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <unistd.h>

namespace renderertest {

namespace gfx = platform::gfx;

constexpr int kWidth = 320, kHeight = 240;

class RunTreeFolder {
public:
    RunTreeFolder()
    {
        char here[4096];
        // If the folder cannot be read, m_previous stays empty and the destructor does not try to
        // return.
        if (getcwd(here, sizeof here) != nullptr)
            m_previous = here;
        EXPECT_EQ(chdir((std::string(GM_RUN_DIR) + "/Bin/Client").c_str()), 0) << "no run tree at " << GM_RUN_DIR;
    }
    ~RunTreeFolder()
    {
        if (!m_previous.empty() && chdir(m_previous.c_str()) != 0)
            ADD_FAILURE() << "cannot return to " << m_previous;
    }

private:
    std::string m_previous;
};

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override { MakeRenderer(std::make_unique<gfx::NullBackend>(), false); }

    void MakeRenderer(std::unique_ptr<gfx::NullBackend> backend, bool fullscreen, int width = kWidth,
                      int height = kHeight)
    {
        Resources().ReleaseAll();
        // Destroyed before the new one is built; a plain assignment would have both alive at once.
        renderer.reset();
        renderer = std::make_unique<tessel::DXRenderer>(nullptr, width, height, fullscreen, std::move(backend));
        ASSERT_NE(renderer->GetDevice(), nullptr);
        renderer->GetDevice()->EnableDrawLog(true);
        Resources().SetMediaPath("../../media/");
        Resources().SetRenderer(renderer.get());
        Resources().SetDevice(renderer->GetDevice());
    }

    void TearDown() override
    {
        Resources().ReleaseAll();
        renderer.reset();
    }

    static tessel::ResourceManager& Resources() { return tessel::Singleton<tessel::ResourceManager>::Instance(); }
    gfx::DrawLog& Log() { return *renderer->GetDevice()->GetDrawLog(); }
    gfx::Device& Device() { return *renderer->GetDevice(); }

    // Declared before the renderer, so it is restored only after the renderer is gone.
    RunTreeFolder folder;
    std::unique_ptr<tessel::DXRenderer> renderer;
};

}  // namespace renderertest
