#pragma once
// An effect: parameters set by handle, techniques of passes that each bring their render states and a program.
// Loading parses the whole file on every backend, so reflection works where nothing can be compiled (the null
// backend compiles nothing); on OpenGL every pass is compiled at load, and any failure fails the load.
//
// Begin captures the device state and End puts it back; BeginPass applies the pass's render states, binds the
// texture parameters to their units and makes the pass's program draw; values may change between draws.
// Textures given to SetTexture are borrowed: one that dies is dropped from the effect (and from the state End
// puts back). An effect goes before its device (on OpenGL its programs belong to the device's context).
#include "core/Math/Matrix4.h"
#include "core/Math/Vector4.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/EffectDescription.h"
#include "platform/gfx/EffectSource.h"
#include "platform/gfx/EffectValues.h"
#include "platform/gfx/ShaderProgram.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace gfx {

class Effect : public BindingWatcher {
public:
    // Null when the file cannot be read, parsed or compiled; `messages` (appended to) says where and why. On
    // success it holds whatever the loader had to say (often nothing).
    static std::unique_ptr<Effect> CreateFromFile(Device& device, const std::string& path, std::string* messages,
                                                  Result* result = nullptr);
    static std::unique_ptr<Effect> CreateFromText(Device& device, const std::string& text, const std::string& path,
                                                  std::string* messages, Result* result = nullptr);
    ~Effect();
    // A dying texture is dropped from the parameters and from the state End puts back.
    void OnObjectGone(const void* object) override;
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    const std::string& Path() const { return m_source.path; }
    EffectDesc GetDesc() const;

    ParameterHandle GetParameter(uint32_t index) const;
    ParameterHandle GetParameterByName(const std::string& name) const;
    // Semantics match without regard to case.
    ParameterHandle GetParameterBySemantic(const std::string& semantic) const;
    // Null for a handle that names nothing.
    const ParameterDesc* GetParameterDesc(ParameterHandle parameter) const;

    TechniqueHandle GetTechnique(uint32_t index) const;
    TechniqueHandle GetTechniqueByName(const std::string& name) const;
    const TechniqueDesc* GetTechniqueDesc(TechniqueHandle technique) const;
    const PassDesc* GetPassDesc(TechniqueHandle technique, uint32_t pass) const;
    // Refused inside Begin/End. The first technique is current from the start.
    Result SetTechnique(TechniqueHandle technique);
    TechniqueHandle GetCurrentTechnique() const { return TechniqueHandle{m_technique}; }

    // Copies min(bytes, the parameter's size) bytes; refuses textures and handles that name nothing.
    Result SetValue(ParameterHandle parameter, const void* data, uint32_t bytes);
    // Copies min(bytes, the parameter's size) bytes out.
    Result GetValue(ParameterHandle parameter, void* data, uint32_t bytes) const;
    Result SetFloat(ParameterHandle parameter, float value) { return SetValue(parameter, &value, sizeof value); }
    Result SetInt(ParameterHandle parameter, int32_t value) { return SetValue(parameter, &value, sizeof value); }
    Result SetBool(ParameterHandle parameter, bool value);
    Result SetVector(ParameterHandle parameter, const math::Vector4& value);
    Result SetMatrix(ParameterHandle parameter, const math::Matrix4& value);
    // Sets the first min(count, elements) matrices of a matrix array; a handle that names nothing does nothing.
    Result SetMatrixArray(ParameterHandle parameter, const math::Matrix4* matrices, uint32_t count);
    Result SetTexture(ParameterHandle parameter, const Texture* texture);
    const Texture* GetTexture(ParameterHandle parameter) const;

    // passes (may be null) gets the current technique's pass count.
    Result Begin(uint32_t* passes, uint32_t flags = EffectBeginFlag::None);
    Result BeginPass(uint32_t pass);
    Result EndPass();
    Result End();
    bool InBegin() const { return m_begun; }

    // GL keeps its programs through a device loss; these are kept for the callers that bracket a reset.
    void OnLostDevice() {}
    void OnResetDevice() {}

    // The program of a pass (for draw-log checks).
    const ShaderProgram* PassProgram(TechniqueHandle technique, uint32_t pass) const;

private:
    Effect(Device& device, EffectSource source);
    bool MakePrograms(std::string& messages);
    const EffectParameterSource* Parameter(ParameterHandle parameter) const;
    void BindTextures();

    Device& m_device;
    EffectSource m_source;
    EffectValues m_values;
    std::vector<TechniqueDesc> m_techniqueDescs;
    std::vector<std::vector<PassDesc>> m_passDescs;
    std::vector<const Texture*> m_textures;  // per parameter; only texture parameters use theirs
    std::vector<std::vector<std::unique_ptr<ShaderProgram>>> m_programs;  // per technique, per pass
    int32_t m_technique = 0;
    bool m_begun = false;
    int32_t m_pass = -1;
    bool m_restoreState = true;
    StateBlock m_saved;
};

}  // namespace gfx
}  // namespace platform
