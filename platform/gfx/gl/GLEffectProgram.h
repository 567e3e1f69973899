#pragma once
// The OpenGL program of one effect pass: both stages compiled and linked, the uniform location of every
// parameter, and each texture parameter's sampler tied to its unit. A program keeps its uniforms between draws,
// so Apply uploads only the values whose version changed since this program last uploaded them, and the built-in
// uniforms (viewport, alpha test, drawing into a texture) only when they differ from what it last set.
// It must be destroyed while the GL context that made it still exists (effects go before their device).
#include "platform/gfx/EffectSource.h"
#include "platform/gfx/EffectValues.h"
#include "platform/gfx/ShaderProgram.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace gfx {

class GLEffectProgram : public ShaderProgram {
public:
    // Null on a compile or link failure, with the compiler's messages (pointing into the file) in `messages`.
    static std::unique_ptr<GLEffectProgram> Create(const EffectSource& effect, const EffectPassSource& pass,
                                                   std::string name, const EffectValues& values,
                                                   std::string& messages);
    ~GLEffectProgram() override;

    const std::string& Name() const override { return m_name; }
    void Apply(const DeviceState& state, bool drawingToTexture) const override;
    void ForgetUploads() const override;

private:
    struct Uniform {
        int32_t location = -1;
        std::string glslType;
        uint32_t count = 1;
        uint32_t parameter = 0;
    };
    // A built-in uniform and the value it holds (as the four numbers it was last set to).
    struct Builtin {
        int32_t location = -1;
        std::array<float, 4> value{};
        bool known = false;
    };

    GLEffectProgram(uint32_t program, std::string name, const EffectValues& values);
    void FindUniforms(const EffectSource& effect);
    void Upload(const Uniform& uniform) const;
    void ApplyBuiltins(const DeviceState& state, bool drawingToTexture) const;

    uint32_t m_program = 0;
    std::string m_name;
    const EffectValues& m_values;
    std::vector<Uniform> m_uniforms;
    mutable std::vector<uint64_t> m_uploaded;  // per uniform, the version of the value it holds; 0: none yet
    mutable Builtin m_viewport, m_toTexture, m_alphaTest, m_alphaFunc, m_alphaRef;
};

}  // namespace gfx
}  // namespace platform
