#pragma once
// Turns a pass of a parsed effect into the complete GLSL of one stage: the version line and the helpers every
// stage can call (tessel_clip, tessel_pretransformed), the ATTR_* attribute locations, a uniform for every
// parameter, then the shared code and the stage's own code, each under a #line that keeps the file's numbering.
// A fragment stage that declares a vec4 output runs the pass's alpha test on it after the pass's own main, unless
// it is built without the alpha test (it then cannot discard, so its depth can be tested before it is shaded).
#include "platform/gfx/EffectSource.h"

#include <string>

namespace platform {
namespace gfx {

enum class ShaderStage { Vertex, Fragment };

class ShaderStageBuilder {
public:
    static std::string Build(const EffectSource& effect, const EffectPassSource& pass, ShaderStage stage,
                             bool alphaTest = true);
    // Rewrites compiler messages that point at "<string>:<line>(<column>)" into "<path>:<line>:".
    static std::string PointIntoFile(const std::string& log, const std::string& path);
};

}  // namespace gfx
}  // namespace platform
