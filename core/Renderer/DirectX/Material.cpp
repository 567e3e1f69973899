/*
 * Fills a surface description by calling a Lua function that receives the material and uses its
 * setters. LoadScript checks with HasScript before the call and turns script errors into a printed
 * message and false. The texture slots share one reference per texture, so replacing or emptying a
 * slot goes through SetTexture, which decides whether the resource manager gets the old texture
 * back.
 */
#include "core/Renderer/DirectX/Material.h"

#include "core/DebugLog.h"
#include "core/LuaEnv.h"
#include "core/LuaStack.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "core/TextureFromFile.h"

#include <luabind/luabind.hpp>

#include <cstdio>

namespace tessel {

namespace {

// The texture log keeps the place it has always named for its entry, so old and new logs read alike.
constexpr const char* kLogFile = "materialDebug.html";
constexpr const char* kLogSource = "core/Renderer/DirectX/Material";
constexpr const char* kLogFunction = "tessel::Material::LoadTexture";
constexpr int kLogLine = 58;
constexpr int kLogCategoryRender = 2;
constexpr int kLogLevelFirst = 0;

std::string TakeErrorText(lua_State* state)
{
    if (state == nullptr || lua_gettop(state) == 0 || lua_tostring(state, -1) == nullptr)
        return "the script raised an error without a message";
    // Copied before the pop, because Lua may collect the string once it is off the stack.
    std::string text = lua_tostring(state, -1);
    lua_pop(state, 1);
    return text;
}

}  // namespace

void Material::SetTexture(unsigned slot, TextureFromFile* texture)
{
    if (slot >= kTextureSlots || m_textures[slot] == texture)
        return;
    TextureFromFile* old = m_textures[slot];
    m_textures[slot] = texture;
    // The slot is overwritten first, then the others are searched. With one texture in slots 0 and
    // 1, emptying slot 0 releases nothing and emptying slot 1 releases it once.
    if (old != nullptr && !HoldsElsewhere(slot, old))
        Singleton<ResourceManager>::Instance().Release(old);
}

TextureFromFile* Material::GetTexture(unsigned slot) const
{
    return slot < kTextureSlots ? m_textures[slot] : nullptr;
}

// True when another slot holds the same texture: the slots share the one reference the material has of it.
bool Material::HoldsElsewhere(unsigned slot, const TextureFromFile* texture) const
{
    for (unsigned other = 0; other < kTextureSlots; ++other)
        if (other != slot && m_textures[other] == texture)
            return true;
    return false;
}

void Material::ReleaseTextures()
{
    for (unsigned slot = 0; slot < kTextureSlots; ++slot)
        SetTexture(slot, nullptr);
}

void Material::Clear()
{
    ReleaseTextures();
    m_effectPath.clear();
    m_scriptName.clear();
    m_ambient = m_diffuse = m_specular = m_emissive = math::Vector4();
    m_specularPower = 0.0f;
}

bool Material::HasScript(const char* name)
{
    LuaEnv& lua = Singleton<LuaEnv>::Instance();
    lua_State* state = lua.GetState();
    if (state == nullptr || name == nullptr)
        return false;
    StackGuard guard(state);
    // A global of that name that is not a function, such as a table, counts as no script.
    return lua.PushGlobal(name) && lua_type(state, -1) == LUA_TFUNCTION;
}

bool Material::LoadScript(const char* name)
{
    m_scriptName = name != nullptr ? name : "";
    LuaEnv& lua = Singleton<LuaEnv>::Instance();
    lua_State* state = lua.GetState();
    // Also covers a missing Lua state, for which HasScript is false, so the call below has a state
    // to run on.
    if (!HasScript(m_scriptName.c_str())) {
        std::printf("Material: there is no material function \"%s\" (no script in the material folder defines "
                    "it, or its script did not run)\n",
                    m_scriptName.c_str());
        return false;
    }
    try {
        // A luabind::error is caught first because it carries the Lua state whose stack holds the
        // message; the second handler takes other standard exceptions that reach this call.
        luabind::call_function<void>(state, m_scriptName.c_str(), this);
    } catch (const luabind::error& e) {
        std::printf("Material: the material function \"%s\" failed: %s\n", m_scriptName.c_str(),
                    TakeErrorText(e.state()).c_str());
        return false;
    } catch (const std::exception& e) {
        std::printf("Material: the material function \"%s\" failed: %s\n", m_scriptName.c_str(), e.what());
        return false;
    }
    return true;
}

TextureFromFile* Material::LoadTexture(std::string path)
{
    TextureFromFile* texture = Singleton<ResourceManager>::Instance().Get<TextureFromFile>(path, true);
    DebugLog* log = DebugLog::Instance();
    // The entry is written whether or not the texture was loaded, and the log object is destroyed
    // after it.
    log->Open(kLogFile);
    log->AddEntry(kLogSource, kLogFunction, kLogLine, kLogCategoryRender, kLogLevelFirst, "Texture path: " + path);
    log->Write();
    DebugLog::Destroy();
    return texture;
}

}  // namespace tessel
