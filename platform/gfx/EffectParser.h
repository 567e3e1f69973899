#pragma once
// Reads our effect container: a text of line directives around GLSL 330 code.
//
//   #effect 1
//   #param <type> <name>[<count>] [: <semantic>] [sampler(min=.., mag=.., mip=.., u=.., v=..)]
//   #common                      code every stage of every pass sees
//   #technique <name>
//   #pass <name>
//   #state key=value ...         cull, ztest, zfunc, zwrite, blend, blendop, fill, alphatest, alphafunc,
//                                alpharef (0..255), colorwrite (some of r g b a, or none)
//   #vertex / #fragment          the pass's stages (the code runs to the next directive)
//   #use <technique>.<pass>      the stages of another pass
//
// Types: float int bool vec2 vec3 vec4 mat4 tex2d. A line that starts with "//" outside code is a comment, and a
// directive may end in one. Every error names the file and the line.
#include "platform/gfx/EffectSource.h"

#include <string>

namespace platform {
namespace gfx {

class EffectParser {
public:
    static constexpr uint32_t kMaxTextureParameters = kMaxTextureStages;
    static constexpr uint32_t kMaxArrayElements = 256;

    // False on the first error; messages then holds "<path>:<line>: error: <what>".
    static bool Parse(const std::string& text, const std::string& path, EffectSource& out, std::string& messages);
    static bool ParseFile(const std::string& path, EffectSource& out, std::string& messages);
    // The text of an effect file; false, with a message naming the file, when it cannot be read.
    static bool ReadText(const std::string& path, std::string& text, std::string& messages);
};

}  // namespace gfx
}  // namespace platform
