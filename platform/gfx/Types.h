#pragma once
// The vocabulary of the graphics device: result codes, formats, primitive kinds, state names and their values.
// State values keep the numbers the content and the engine code were written against (cull 1..3, compare 1..8,
// blend factors 1..11, ...), so a value read from an effect file or a script means the same thing on every backend.
#include <cstdint>

namespace platform {
namespace gfx {

enum class Result {
    Ok = 0,
    InvalidCall,     // a call the device refuses (bad arguments, wrong moment)
    DeviceLost,      // the device is lost; nothing was done
    DeviceNotReset,  // the device can be reset now
    NotAvailable,    // the backend cannot do it (no window, no GL context)
    InvalidData,     // a file or a block of data that cannot be used
    NotFound,        // a file that does not exist
};
inline bool Succeeded(Result r) { return r == Result::Ok; }
const char* ResultName(Result r);

enum class BackendKind { Null, OpenGL };

enum class Format : uint8_t {
    Unknown = 0,
    A8R8G8B8,  // 32 bits: bytes B, G, R, A in memory
    X8R8G8B8,  // 32 bits: bytes B, G, R, unused
    R8G8B8,    // 24 bits: bytes B, G, R (files only; textures hold it as X8R8G8B8)
    L8,        // 8-bit luminance
    A8,        // 8-bit alpha
    DXT1,
    DXT3,
    DXT5,
    D24S8,
    D16,
    Index16,
    Index32,
};
const char* FormatName(Format f);
bool IsCompressed(Format f);
// Bytes per pixel of an uncompressed format; 0 for compressed and unknown formats.
uint32_t BytesPerPixel(Format f);
// Bytes of one 4x4 block of a compressed format; 0 otherwise.
uint32_t BytesPerBlock(Format f);
// Bytes of one row of a level (a row of blocks for compressed formats) and of the whole level.
uint32_t RowPitch(Format f, uint32_t width);
uint32_t LevelSize(Format f, uint32_t width, uint32_t height);
// Number of rows in RowPitch units (block rows for compressed formats).
uint32_t RowCount(Format f, uint32_t height);

enum class Pool : uint8_t { Default, Managed, SystemMemory };

namespace Usage {
constexpr uint32_t None = 0;
constexpr uint32_t RenderTarget = 0x1;
constexpr uint32_t DepthStencil = 0x2;
constexpr uint32_t WriteOnly = 0x8;
constexpr uint32_t Dynamic = 0x200;
}  // namespace Usage

namespace LockFlag {
constexpr uint32_t None = 0;
constexpr uint32_t ReadOnly = 0x10;
constexpr uint32_t Discard = 0x2000;
constexpr uint32_t NoOverwrite = 0x1000;
}  // namespace LockFlag

namespace ClearFlag {
constexpr uint32_t Target = 0x1;
constexpr uint32_t ZBuffer = 0x2;
constexpr uint32_t Stencil = 0x4;
}  // namespace ClearFlag

enum class PrimitiveType : uint8_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};
// Vertices (or indices) that primitiveCount primitives of this type use.
uint32_t VertexCountFor(PrimitiveType type, uint32_t primitiveCount);

enum class TransformState : uint8_t { World = 0, View, Projection, Count };

// Render states held by the device. Values are plain numbers (see the value namespaces below).
enum class RenderState : uint8_t {
    ZEnable = 0,       // 0 off, 1 on
    ZWriteEnable,      // 0 / 1
    ZFunc,             // Compare
    CullMode,          // Cull
    FillMode,          // Fill
    AlphaBlendEnable,  // 0 / 1
    SrcBlend,          // Blend
    DestBlend,         // Blend
    BlendOp,           // BlendOperation
    AlphaTestEnable,   // 0 / 1
    AlphaRef,          // 0..255
    AlphaFunc,         // Compare
    StencilEnable,     // 0 / 1
    StencilFunc,       // Compare
    StencilRef,
    StencilMask,
    StencilWriteMask,
    StencilFail,       // StencilOperation
    StencilZFail,
    StencilPass,
    ColorWriteEnable,  // bits 1 red, 2 green, 4 blue, 8 alpha
    Lighting,          // kept, never used: lighting is the shaders' business
    ScissorTestEnable,
    DepthBias,         // float bits
    TextureFactor,     // ARGB
    Count
};

enum class TextureStageState : uint8_t {
    ColorOp = 0,
    ColorArg1,
    ColorArg2,
    AlphaOp,
    AlphaArg1,
    AlphaArg2,
    TexCoordIndex,
    Count
};

enum class SamplerState : uint8_t {
    AddressU = 0,
    AddressV,
    AddressW,
    MinFilter,
    MagFilter,
    MipFilter,
    MaxAnisotropy,
    BorderColor,
    Count
};

namespace Cull {
constexpr uint32_t None = 1;
constexpr uint32_t Clockwise = 2;         // faces that appear clockwise on screen are removed
constexpr uint32_t CounterClockwise = 3;  // faces that appear counter-clockwise on screen are removed
}  // namespace Cull
namespace Fill {
constexpr uint32_t Point = 1;
constexpr uint32_t Wireframe = 2;
constexpr uint32_t Solid = 3;
}  // namespace Fill
namespace Compare {
constexpr uint32_t Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6, GreaterEqual = 7,
                   Always = 8;
}
namespace Blend {
constexpr uint32_t Zero = 1, One = 2, SrcColor = 3, InvSrcColor = 4, SrcAlpha = 5, InvSrcAlpha = 6, DestAlpha = 7,
                   InvDestAlpha = 8, DestColor = 9, InvDestColor = 10, SrcAlphaSat = 11;
}
namespace BlendOperation {
constexpr uint32_t Add = 1, Subtract = 2, RevSubtract = 3, Min = 4, Max = 5;
}
namespace StencilOperation {
constexpr uint32_t Keep = 1, Zero = 2, Replace = 3, IncrSat = 4, DecrSat = 5, Invert = 6, Incr = 7, Decr = 8;
}
namespace TextureOp {
constexpr uint32_t Disable = 1, SelectArg1 = 2, SelectArg2 = 3, Modulate = 4, Modulate2x = 5, Modulate4x = 6,
                   Add = 7;
}
namespace TextureArg {
constexpr uint32_t Diffuse = 0, Current = 1, Texture = 2, TFactor = 3;
}
namespace Address {
constexpr uint32_t Wrap = 1, Mirror = 2, Clamp = 3, Border = 4;
}
namespace Filter {
constexpr uint32_t None = 0, Point = 1, Linear = 2, Anisotropic = 3;
}

constexpr uint32_t kMaxTextureStages = 8;
constexpr uint32_t kMaxStreams = 4;

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;  // exclusive
    int32_t bottom = 0; // exclusive
};

struct PresentParams {
    uint32_t width = 640;
    uint32_t height = 480;
    Format backBufferFormat = Format::X8R8G8B8;
    Format depthStencilFormat = Format::D24S8;
    bool windowed = true;
};

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    Format format = Format::X8R8G8B8;
};

struct DeviceCaps {
    uint32_t vertexShaderMajor = 2;
    uint32_t vertexShaderMinor = 0;
    uint32_t maxSimultaneousTextures = kMaxTextureStages;
};

enum class CooperativeLevel { Ok, Lost, NotReset };

// A D3D-style colour: 0xAARRGGBB.
inline uint32_t MakeArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return ((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

}  // namespace gfx
}  // namespace platform
