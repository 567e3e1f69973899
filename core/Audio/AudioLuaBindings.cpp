/*
 * Binds a set of AudioManager methods to Lua through luabind, so that a script fetches the manager
 * and calls it directly. Calls go straight to the C++ methods, with sounds and music named by the
 * integer indices that LoadSound and PreloadMusic return.
 */
#include "core/Audio/AudioLuaBindings.h"

#include <luabind/luabind.hpp>

#include "core/Audio/AudioManager.h"
#include "core/Singleton.h"

namespace tessel {

namespace {

// Hands out a raw pointer and is bound without an ownership policy, so Lua's garbage collector
// does not delete the manager.
AudioManager* GetAudioMgr() { return &Singleton<AudioManager>::Instance(); }

}  // namespace

void RegisterAudioLuaBindings(lua_State* state)
{
    using namespace luabind;
    // Each method bound here has a single overload, so a plain member pointer is enough; an
    // overloaded one would need a cast. PlaySound3D takes math::Vector3, which luabind must know
    // before a script can call it.
    module(state)[def("GetAudioMgr", &GetAudioMgr),
                  class_<AudioManager>("AudioMgr")
                      .def("LoadSound", &AudioManager::LoadSound)
                      .def("PreloadMusic", &AudioManager::PreloadMusic)
                      .def("PlaySound2D", &AudioManager::PlaySound2D)
                      .def("PlaySound3D", &AudioManager::PlaySound3D)
                      .def("StopSound2D", &AudioManager::StopSound2D)
                      .def("StopSound3D", &AudioManager::StopSound3D)
                      .def("StopAllSound2D", &AudioManager::StopAllSound2D)
                      .def("StopAllSound3D", &AudioManager::StopAllSound3D)
                      .def("PlayMusic", &AudioManager::PlayMusic)
                      .def("StopMusic", &AudioManager::StopMusic)
                      .def("SetMasterVolume", &AudioManager::SetMasterVolume)
                      .def("SetSFXVolume", &AudioManager::SetSFXVolume)
                      .def("SetMusicVolume", &AudioManager::SetMusicVolume)
                      .def("SetStreamVolume", &AudioManager::SetStreamVolume)
                      .def("GetBuffer2DSize", &AudioManager::GetBuffer2DSize)
                      .def("GetBuffer3DSize", &AudioManager::GetBuffer3DSize)
                      .def("GetMasterVolume", &AudioManager::GetMasterVolume)
                      .def("GetSFXVolume", &AudioManager::GetSFXVolume)
                      .def("GetMusicVolume", &AudioManager::GetMusicVolume)
                      .def("GetStreamVolume", &AudioManager::GetStreamVolume)
                      .def("IsDoneStreaming", &AudioManager::IsDoneStreaming)];
}

}  // namespace tessel
