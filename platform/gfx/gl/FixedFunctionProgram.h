#pragma once
// The built-in program used when no effect pass is active: world x view x projection or pre-transformed
// positions, vertex colour (white when the layout has none), texture stage 0 with its colour and alpha operations,
// and the alpha test. It also holds the two helpers every vertex stage of this backend ends with: the 0..1 to
// -1..1 depth mapping and the pixel-centre rule of pre-transformed positions.
#include "platform/gfx/DeviceState.h"

#include <epoxy/gl.h>

#include <string>

namespace platform {
namespace gfx {

class FixedFunctionProgram {
public:
    // The GLSL helpers (tessel_clip, tessel_pretransformed) that shader stages can include.
    static const char* VertexPrelude();
    // The alpha test every fragment stage runs after its own code (tessel_alphaPasses and its uniforms).
    static const char* FragmentAlphaTest();

    bool Create(std::string& error);
    void Destroy();
    // Makes the program current and sets its uniforms from the state.
    void Use(const DeviceState& state, bool hasTexture0) const;

private:
    GLuint m_program = 0;
    GLint m_world = -1, m_view = -1, m_projection = -1, m_pretransformed = -1, m_viewport = -1;
    GLint m_hasTexture = -1, m_colorOp = -1, m_colorArg1 = -1, m_colorArg2 = -1;
    GLint m_alphaOp = -1, m_alphaArg1 = -1, m_alphaArg2 = -1, m_textureFactor = -1;
    GLint m_alphaTest = -1, m_alphaFunc = -1, m_alphaRef = -1, m_sampler = -1;
};

// Compiles and links a program from two stages; 0 and the info log in `error` on failure.
GLuint LinkProgram(const std::string& vertex, const std::string& fragment, std::string& error);

}  // namespace gfx
}  // namespace platform
