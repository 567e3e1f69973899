#pragma once
// An effect file as the parser read it: parameters, the shared code, and techniques whose passes carry render
// states and the two GLSL stages. Line numbers are those of the file, so compiler messages can point into it.
#include "platform/gfx/EffectDescription.h"
#include "platform/gfx/Types.h"

#include <string>
#include <vector>

namespace platform {
namespace gfx {

struct EffectParameterSource {
    ParameterDesc desc;
    std::string glslType;  // "float", "vec3", "mat4", "sampler2D", ...
    SamplerSettings sampler;
    uint32_t textureUnit = 0;  // texture parameters: their order among the file's texture parameters
    int line = 0;
};

struct RenderStateSetting {
    RenderState state = RenderState::ZEnable;
    uint32_t value = 0;
};

struct ShaderCode {
    std::string text;
    int firstLine = 0;  // the file line of the first line of text; 0 when there is no code
};

struct EffectPassSource {
    std::string name;
    std::vector<RenderStateSetting> states;
    ShaderCode vertex;
    ShaderCode fragment;
    std::string use;  // "technique.pass" whose stages this pass reuses; empty when it has its own
    int line = 0;
};

struct EffectTechniqueSource {
    std::string name;
    std::vector<EffectPassSource> passes;
    int line = 0;
};

struct EffectSource {
    std::string path;  // the name messages use
    std::vector<EffectParameterSource> parameters;
    ShaderCode common;
    std::vector<EffectTechniqueSource> techniques;
};

}  // namespace gfx
}  // namespace platform
