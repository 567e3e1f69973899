/*
 * Translates the engine's formats and render states into the GL constants that mean the same. The
 * functions keep no state and make no GL calls, so they can be called in any order. Texture
 * formats that GL lacks are imitated by a one-channel or BGRA store plus a swizzle, and an
 * unsupported format is reported by returning false. The state translations report nothing: a
 * value they do not know falls back to a fixed GL constant.
 */
#include "platform/gfx/gl/GLFormats.h"

namespace platform {
namespace gfx {

bool ToGLTextureFormat(Format format, bool haveS3tc, GLTextureFormat& out)
{
    // The output is reset even when the format is then refused, so nothing from an earlier call
    // survives and the swizzle starts as the identity.
    out = GLTextureFormat{};
    switch (format) {
    case Format::A8R8G8B8:
        out.internalFormat = GL_RGBA8;
        out.format = GL_BGRA;
        out.type = GL_UNSIGNED_BYTE;
        return true;
    case Format::X8R8G8B8:
        out.internalFormat = GL_RGBA8;
        out.format = GL_BGRA;
        out.type = GL_UNSIGNED_BYTE;
        // The fourth byte of each pixel is undefined padding, so sampling returns alpha 1 whatever
        // is stored there.
        out.swizzle[3] = GL_ONE;
        return true;
    case Format::L8:
        out.internalFormat = GL_R8;
        out.format = GL_RED;
        out.type = GL_UNSIGNED_BYTE;
        // Luminance is kept in red and copied to all three colours: a byte of 128 samples as about
        // (0.5, 0.5, 0.5, 1).
        out.swizzle[0] = out.swizzle[1] = out.swizzle[2] = GL_RED;
        out.swizzle[3] = GL_ONE;
        return true;
    case Format::A8:
        out.internalFormat = GL_R8;
        out.format = GL_RED;
        out.type = GL_UNSIGNED_BYTE;
        // The single channel is read as alpha with black colour: a byte of 128 samples as about
        // (0, 0, 0, 0.5).
        out.swizzle[0] = out.swizzle[1] = out.swizzle[2] = GL_ZERO;
        out.swizzle[3] = GL_RED;
        return true;
    case Format::DXT1:
    case Format::DXT3:
    case Format::DXT5:
        if (!haveS3tc) {
            // Decoded on the CPU into bytes B, G, R, A.
            out.internalFormat = GL_RGBA8;
            out.format = GL_BGRA;
            out.type = GL_UNSIGNED_BYTE;
            return true;
        }
        // The pixel format and type stay 0 here, since compressed uploads take only the internal
        // format. DXT1 uses the RGBA variant so that its one-bit transparency is kept.
        out.internalFormat = format == Format::DXT1   ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
                             : format == Format::DXT3 ? GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
                                                      : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
        return true;
    default: return false;
    }
}

GLenum ToGLPrimitive(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::PointList: return GL_POINTS;
    case PrimitiveType::LineList: return GL_LINES;
    case PrimitiveType::LineStrip: return GL_LINE_STRIP;
    case PrimitiveType::TriangleList: return GL_TRIANGLES;
    case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan: return GL_TRIANGLE_FAN;
    }
    // Reached only by a value outside the enumerators above.
    return GL_TRIANGLES;
}

GLenum ToGLCompare(uint32_t compare)
{
    switch (compare) {
    case Compare::Never: return GL_NEVER;
    case Compare::Less: return GL_LESS;
    case Compare::Equal: return GL_EQUAL;
    case Compare::LessEqual: return GL_LEQUAL;
    case Compare::Greater: return GL_GREATER;
    case Compare::NotEqual: return GL_NOTEQUAL;
    case Compare::GreaterEqual: return GL_GEQUAL;
    // Covers the always-pass comparison as well as unknown values, so a bad state lets fragments
    // through instead of hiding them.
    default: return GL_ALWAYS;
    }
}

GLenum ToGLBlend(uint32_t blend)
{
    switch (blend) {
    case Blend::Zero: return GL_ZERO;
    case Blend::One: return GL_ONE;
    case Blend::SrcColor: return GL_SRC_COLOR;
    case Blend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SrcAlpha: return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestAlpha: return GL_DST_ALPHA;
    case Blend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case Blend::DestColor: return GL_DST_COLOR;
    case Blend::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case Blend::SrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
    }
}

GLenum ToGLBlendEquation(uint32_t op)
{
    switch (op) {
    case BlendOperation::Subtract: return GL_FUNC_SUBTRACT;
    case BlendOperation::RevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOperation::Min: return GL_MIN;
    case BlendOperation::Max: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

GLenum ToGLStencilOp(uint32_t op)
{
    switch (op) {
    case StencilOperation::Zero: return GL_ZERO;
    case StencilOperation::Replace: return GL_REPLACE;
    // The saturating operations map to the plain GL names and the wrapping ones to the _WRAP
    // names. With 8 stencil bits, incrementing 255 stays at 255 with GL_INCR and gives 0 with
    // GL_INCR_WRAP.
    case StencilOperation::IncrSat: return GL_INCR;
    case StencilOperation::DecrSat: return GL_DECR;
    case StencilOperation::Invert: return GL_INVERT;
    case StencilOperation::Incr: return GL_INCR_WRAP;
    case StencilOperation::Decr: return GL_DECR_WRAP;
    default: return GL_KEEP;
    }
}

GLint ToGLAddress(uint32_t address)
{
    switch (address) {
    case Address::Mirror: return GL_MIRRORED_REPEAT;
    // Clamping to the edge repeats the outermost texels and never mixes in the border colour.
    case Address::Clamp: return GL_CLAMP_TO_EDGE;
    case Address::Border: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

GLint ToGLMinFilter(uint32_t minFilter, uint32_t mipFilter)
{
    // GL folds both filters into one constant: the first word is the filter within a level, the
    // last the one between levels. Linear with a Point mip filter gives GL_LINEAR_MIPMAP_NEAREST.
    // Any filter value from Linear upwards counts as linear.
    bool linear = minFilter >= Filter::Linear;
    // Without a mip filter the constant must not name mipmaps, so only the base level is sampled.
    if (mipFilter == Filter::None)
        return linear ? GL_LINEAR : GL_NEAREST;
    if (mipFilter == Filter::Point)
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

GLint ToGLMagFilter(uint32_t magFilter)
{
    return magFilter >= Filter::Linear ? GL_LINEAR : GL_NEAREST;
}

GLAttributeFormat ToGLAttribute(DeclType type)
{
    switch (type) {
    case DeclType::Float1: return {1, GL_FLOAT, GL_FALSE, false};
    case DeclType::Float2: return {2, GL_FLOAT, GL_FALSE, false};
    case DeclType::Float3: return {3, GL_FLOAT, GL_FALSE, false};
    case DeclType::Float4: return {4, GL_FLOAT, GL_FALSE, false};
    // GL_BGRA stands in the size argument, which makes GL swap blue and red while fetching. GL
    // accepts that only for normalised attributes, and of the types used here only with unsigned
    // bytes.
    case DeclType::Color: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, false};
    // The bytes reach the shader as integers, so 3 stays 3; the normalised form below turns 255
    // into 1.0.
    case DeclType::UByte4: return {4, GL_UNSIGNED_BYTE, GL_FALSE, true};
    case DeclType::UByte4N: return {4, GL_UNSIGNED_BYTE, GL_TRUE, false};
    // Shorts are converted without scaling: 300 arrives as 300.0.
    case DeclType::Short2: return {2, GL_SHORT, GL_FALSE, false};
    case DeclType::Short4: return {4, GL_SHORT, GL_FALSE, false};
    }
    return {4, GL_FLOAT, GL_FALSE, false};
}

}  // namespace gfx
}  // namespace platform
