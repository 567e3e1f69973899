#pragma once
// A null-device renderer with the script environment open and the engine's classes bound, so material scripts
// can be defined by a test and effects loaded through them. Each test process works in a run tree of its own
// (its folders link to the staged media and shaders), so the files tests write there (effects, scripts, the
// texture log) never meet those of a test running beside it.
#include "renderer/RendererFixture.h"

#include "core/Bindings/EngineBindings.h"
#include "core/LuaEnv.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "platform/gfx/Effect.h"
#include "support/PrivateRunTree.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace materialstest {

namespace gfx = platform::gfx;

class MaterialsTest : public renderertest::RendererTest {
protected:
    static constexpr const char* kScratch = "materials-test";

    void SetUp() override
    {
        RendererTest::SetUp();
        ASSERT_EQ(chdir(testsupport::PrivateClientFolder(kScratch).c_str()), 0);
        Lua().Close();  // a fresh state for each test, with the engine's classes bound once
        tessel::RegisterEngineLuaBindings();
    }

    void TearDown() override
    {
        RendererTest::TearDown();
        Lua().Close();
    }

    // Renders on a device whose vertex shader version is major.minor.
    void UseShaderVersion(uint32_t major, uint32_t minor)
    {
        auto backend = std::make_unique<gfx::NullBackend>();
        gfx::DeviceCaps caps;
        caps.vertexShaderMajor = major;
        caps.vertexShaderMinor = minor;
        backend->SetCaps(caps);
        MakeRenderer(std::move(backend), false);
    }

    static tessel::LuaEnv& Lua() { return tessel::Singleton<tessel::LuaEnv>::Instance(); }

    static std::filesystem::path PrivateTree() { return testsupport::PrivateRunTree(kScratch); }

    // Writes an effect file (or any text a test needs as a file) and returns its path.
    static std::string WriteEffect(const std::string& name, const std::string& text)
    {
        const std::string path = (PrivateTree() / (name + ".effect")).string();
        std::ofstream(path) << text;
        return path;
    }

    // Defines a material function `name` that names the effect file and runs `body` (Lua using `m`).
    static void DefineMaterial(const std::string& name, const std::string& effectPath, const std::string& body = "")
    {
        ASSERT_EQ(Lua().DoString("function " + name + "(m) m:SetEffectPath('" + effectPath + "') " + body + " end"), 0);
    }

    tessel::ShaderEffect* Load(const std::string& name) { return Resources().Get<tessel::ShaderEffect>(name, false); }

    // The bytes an effect parameter holds.
    template <class T>
    static T ValueOf(gfx::Effect& effect, const std::string& parameter)
    {
        T value{};
        gfx::ParameterHandle handle = effect.GetParameterByName(parameter);
        EXPECT_TRUE(handle) << "no parameter " << parameter;
        effect.GetValue(handle, &value, sizeof value);
        return value;
    }
};

// A pass with stages that compile nowhere: the null device reads them as text only.
constexpr const char* kBarePass = "#pass p\n#vertex\nvoid main() {}\n#fragment\nvoid main() {}\n";

}  // namespace materialstest
