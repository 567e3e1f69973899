#pragma once
// How our formats, states and primitive kinds are spelt in OpenGL.
#include "platform/gfx/Types.h"
#include "platform/gfx/VertexLayout.h"

#include <epoxy/gl.h>

namespace platform {
namespace gfx {

struct GLTextureFormat {
    GLenum internalFormat = 0;
    GLenum format = 0;  // 0 for compressed formats
    GLenum type = 0;
    GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
};

// False for formats GL cannot hold as a texture.
bool ToGLTextureFormat(Format format, bool haveS3tc, GLTextureFormat& out);
GLenum ToGLPrimitive(PrimitiveType type);
GLenum ToGLCompare(uint32_t compare);
GLenum ToGLBlend(uint32_t blend);
GLenum ToGLBlendEquation(uint32_t op);
GLenum ToGLStencilOp(uint32_t op);
GLint ToGLAddress(uint32_t address);
GLint ToGLMinFilter(uint32_t minFilter, uint32_t mipFilter);
GLint ToGLMagFilter(uint32_t magFilter);

struct GLAttributeFormat {
    GLint size = 0;
    GLenum type = 0;
    GLboolean normalised = GL_FALSE;
    bool integer = false;  // read with glVertexAttribIPointer
};
GLAttributeFormat ToGLAttribute(DeclType type);

}  // namespace gfx
}  // namespace platform
