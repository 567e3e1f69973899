// Scripts reach the one audio manager through "GetAudioMgr" and call its methods by their own names.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include "AudioTestSupport.h"
#include "core/Audio/AudioLuaBindings.h"
#include "core/Singleton.h"
#include "tools/sounds/WavWriter.h"

namespace {

class AudioScripting : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Order matters: luabind::open prepares the state that the registration then writes its
        // classes and functions into.
        L = luaL_newstate();
        luaL_openlibs(L);
        luabind::open(L);
        tessel::RegisterAudioLuaBindings(L);
    }
    void TearDown() override { lua_close(L); }

    void Run(const std::string& code)
    {
        // On failure Lua leaves the message on the stack, so it is reported and popped to keep the
        // stack balanced. ADD_FAILURE does not end the test.
        if (luaL_dostring(L, code.c_str()) != 0) {
            ADD_FAILURE() << lua_tostring(L, -1);
            lua_pop(L, 1);
        }
    }
    // Reads a global the script has set. A missing or non-numeric global comes back as 0, because
    // lua_tonumber raises no error.
    double Number(const char* global)
    {
        lua_getglobal(L, global);
        const double value = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return value;
    }

    lua_State* L = nullptr;
};

TEST_F(AudioScripting, ScriptsDriveTheOneManager)
{
    const std::string path = audiotest::ScratchDir("lua_binding") + "/beep.wav";
    ASSERT_TRUE(soundgen::WriteWav(path, audiotest::SineClip(0.1f, 440.0f, 0.3f)));
    tessel::AudioManager& audio = tessel::Singleton<tessel::AudioManager>::Instance();
    // The singleton is shared across the process, so the play below is checked against this count
    // and not against zero.
    const unsigned before = audio.GetBuffer2DSize();

    Run("same = GetAudioMgr() == GetAudioMgr()");
    lua_getglobal(L, "same");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 1);

    // Results are left in globals so that Number can read them after the chunk ends; the local is
    // gone by then. The requested SFX volume of 0 is held down to the master volume, -3000.
    Run("local a = GetAudioMgr()\n"
        "id = a:LoadSound('" + path + "', 1, 100)\n"
        "again = a:LoadSound('" + path + "', 1, 100)\n"
        "a:PlaySound2D(id, 0)\n"
        "playing = a:GetBuffer2DSize()\n"
        "a:SetMasterVolume(-3000) a:SetSFXVolume(0)\n"
        "sfx = a:GetSFXVolume()\n"
        "volumeOfNothing = a:GetStreamVolume(5)\n"
        "done = a:IsDoneStreaming(-1)");
    EXPECT_EQ(Number("id"), Number("again"));
    EXPECT_EQ(Number("playing"), before + 1);
    EXPECT_EQ(Number("sfx"), -3000);
    EXPECT_EQ(audio.GetSFXVolume(), -3000);
    EXPECT_EQ(Number("volumeOfNothing"), 1);
    // The singleton outlives this fixture, so the master volume is put back to 0.
    audio.SetMasterVolume(0);
    audio.Update();
}

TEST_F(AudioScripting, ScriptsCannotMakeASecondManager)
{
    EXPECT_NE(luaL_dostring(L, "x = AudioMgr()"), 0);
}

}  // namespace
