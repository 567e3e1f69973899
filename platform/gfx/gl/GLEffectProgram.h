#pragma once
// The OpenGL program of one effect pass: both stages compiled and linked, the uniform location of every
// parameter, and each texture parameter's sampler tied to its unit. Apply uploads every parameter value.
// It must be destroyed while the GL context that made it still exists (effects go before their device).
#include "platform/gfx/EffectSource.h"
#include "platform/gfx/EffectValues.h"
#include "platform/gfx/ShaderProgram.h"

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
    void Apply(const DeviceState& state) const override;

private:
    struct Uniform {
        int32_t location = -1;
        std::string glslType;
        uint32_t count = 1;
        uint32_t parameter = 0;
    };

    GLEffectProgram(uint32_t program, std::string name, const EffectValues& values);
    void FindUniforms(const EffectSource& effect);

    uint32_t m_program = 0;
    std::string m_name;
    const EffectValues& m_values;
    int32_t m_viewport = -1;
    std::vector<Uniform> m_uniforms;
};

}  // namespace gfx
}  // namespace platform
