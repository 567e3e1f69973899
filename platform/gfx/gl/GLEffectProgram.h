#pragma once
// The OpenGL program of one effect pass: both stages compiled and linked, the uniform location of every
// parameter, and each texture parameter's sampler tied to its unit. A program keeps its uniforms between draws,
// so Apply uploads only the values whose version changed since this program last uploaded them, and the built-in
// uniforms (viewport, alpha test, drawing into a texture) only when they differ from what it last set.
// The pass is linked twice, with and without the alpha test: a fragment stage that may discard has its depth
// tested only once it has been shaded (a software rasteriser then shades every hidden fragment in full), so a
// draw without the alpha test goes through the program that cannot discard.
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
    // One linked program of the pass, with what it was last given.
    struct Linked {
        uint32_t program = 0;
        std::vector<Uniform> uniforms;
        mutable std::vector<uint64_t> uploaded;  // per uniform, the version of the value it holds; 0: none yet
        mutable Builtin viewport, toTexture, alphaTest, alphaFunc, alphaRef;
    };

    GLEffectProgram(std::string name, const EffectValues& values);
    static bool Link(const EffectSource& effect, const EffectPassSource& pass, bool alphaTest, Linked& linked,
                     std::string& log);
    static void FindUniforms(const EffectSource& effect, Linked& linked);
    void Upload(const Uniform& uniform) const;
    static void ApplyBuiltins(const Linked& linked, const DeviceState& state, bool drawingToTexture);

    std::string m_name;
    const EffectValues& m_values;
    Linked m_alphaTested;  // the alpha test after the pass's own fragment code
    Linked m_plain;        // the pass's fragment code alone
};

}  // namespace gfx
}  // namespace platform
