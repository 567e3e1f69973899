/*
 * Maps semantic names found in effects to functions that read the matching engine value, with
 * flags giving its type, the kind of object it is read from and whether it changes once a frame. A
 * caller turns a name into a table index with Find, keeps the index, and later passes it to
 * GetValue with a context object. Contexts travel as untyped pointers, so the flags are the only
 * thing that ties a getter to the right class. Results are plain addresses: some point into the
 * object itself, while computed ones share the renderer's single scratch matrix and last until the
 * next one is computed.
 */
#include "core/Renderer/DirectX/ShaderSemanticManager.h"

#include "core/Math/Matrix4.h"
#include "core/Renderer/Atmosphere.h"
#include "core/Renderer/DirectX/Material.h"
#include "core/Renderer/Renderer.h"
#include "platform/text.h"

namespace tessel {

namespace {

namespace F = SemanticFlag;

// --- material ---------------------------------------------------------------------------------------------------

const Material& M(void* context) { return *static_cast<const Material*>(context); }
// The address of x stands for the whole vector: the table calls it Float4, so 16 bytes are read
// from there and the other components must follow x directly.
const void* Diffuse(void* c) { return &M(c).GetDiffuse().x; }
const void* Specular(void* c) { return &M(c).GetSpecular().x; }
// Takes the address of what the getter returns, so GetSpecularPower has to return a reference; a
// float returned by value would not compile here.
const void* SpecularPower(void* c) { return &M(c).GetSpecularPower(); }
const void* Ambient(void* c) { return &M(c).GetAmbient().x; }
const void* Emissive(void* c) { return &M(c).GetEmissive().x; }

// --- renderer: derived values are worked out into its scratch matrix, which the caller copies at once ---------

Renderer& R(void* context) { return *static_cast<Renderer*>(context); }

// There is one scratch matrix per renderer, so two derived values cannot be held at once: asking
// for the second changes what the first pointer shows.
const void* Scratch(void* c, const math::Matrix4& value)
{
    math::Matrix4& scratch = R(c).GetScratchMatrix();
    scratch = value;
    return scratch.Data();
}

// Gives a float an address that outlives the call. Only the first element is written and the other
// 15 keep old contents, which does no harm because a Float semantic is read as 4 bytes.
const void* ScratchFloat(void* c, float value)
{
    math::Matrix4& scratch = R(c).GetScratchMatrix();
    scratch.m[0][0] = value;
    return scratch.Data();
}

// Returns the result by value so that calls can be nested, as in Transpose(Inverse(m)); the
// scratch matrix is then written only once, with the finished result.
math::Matrix4 Inverse(const math::Matrix4& m)
{
    math::Matrix4 out;
    math::Matrix4Inverse(m, out);
    return out;
}

math::Matrix4 Transpose(const math::Matrix4& m)
{
    math::Matrix4 out;
    math::Matrix4Transpose(m, out);
    return out;
}

// The transform applied first stands on the left: world, then view, then projection. Swapping the
// arguments would give a different matrix. Nothing is cached, so each request multiplies anew from
// the renderer's current matrices.
math::Matrix4 WorldView(void* c) { return math::Matrix4Multiply(R(c).GetWorld(), R(c).GetView()); }
math::Matrix4 WorldViewProjection(void* c) { return math::Matrix4Multiply(WorldView(c), R(c).GetProjection()); }
math::Matrix4 ViewProjection(void* c) { return math::Matrix4Multiply(R(c).GetView(), R(c).GetProjection()); }

// Starts at r and is read as four floats, so the colour's components must lie one after another.
const void* FogColor(void* c) { return &R(c).GetFogColor().r; }
const void* FogStart(void* c) { return ScratchFloat(c, R(c).GetFogStart()); }
const void* FogEnd(void* c) { return ScratchFloat(c, R(c).GetFogEnd()); }
// A matrix the renderer already holds is returned in place, without a copy to the scratch matrix.
const void* World(void* c) { return R(c).GetWorld().Data(); }
const void* WorldInverse(void* c) { return Scratch(c, Inverse(R(c).GetWorld())); }
// The form normals need when the world matrix scales unevenly: for a scale of (2, 1, 1) the
// inverse transpose scales x by 0.5, which keeps a normal at right angles to its stretched
// surface.
const void* WorldInverseTranspose(void* c) { return Scratch(c, Transpose(Inverse(R(c).GetWorld()))); }
const void* WorldViewValue(void* c) { return Scratch(c, WorldView(c)); }
const void* WorldViewInverse(void* c) { return Scratch(c, Inverse(WorldView(c))); }
const void* WorldViewInverseTranspose(void* c) { return Scratch(c, Transpose(Inverse(WorldView(c)))); }
const void* WorldViewProjectionValue(void* c) { return Scratch(c, WorldViewProjection(c)); }
const void* WorldViewProjectionInverse(void* c) { return Scratch(c, Inverse(WorldViewProjection(c))); }
const void* WorldViewProjectionInverseTranspose(void* c)
{
    return Scratch(c, Transpose(Inverse(WorldViewProjection(c))));
}
const void* View(void* c) { return R(c).GetView().Data(); }
const void* ViewProjectionValue(void* c) { return Scratch(c, ViewProjection(c)); }
const void* ViewInverse(void* c) { return Scratch(c, Inverse(R(c).GetView())); }
const void* ViewInverseTranspose(void* c) { return Scratch(c, Transpose(Inverse(R(c).GetView()))); }
const void* ViewProjectionInverse(void* c) { return Scratch(c, Inverse(ViewProjection(c))); }
const void* ViewProjectionInverseTranspose(void* c) { return Scratch(c, Transpose(Inverse(ViewProjection(c)))); }
const void* Projection(void* c) { return R(c).GetProjection().Data(); }
const void* ProjectionInverse(void* c) { return Scratch(c, Inverse(R(c).GetProjection())); }
const void* ProjectionInverseTranspose(void* c) { return Scratch(c, Transpose(Inverse(R(c).GetProjection()))); }
// The plain transposes serve effects that expect rows and columns swapped; no inverse is taken.
const void* WorldViewTranspose(void* c) { return Scratch(c, Transpose(WorldView(c))); }
const void* ViewProjectionTranspose(void* c) { return Scratch(c, Transpose(ViewProjection(c))); }
const void* WorldTranspose(void* c) { return Scratch(c, Transpose(R(c).GetWorld())); }
const void* ViewTranspose(void* c) { return Scratch(c, Transpose(R(c).GetView())); }

// --- atmosphere -------------------------------------------------------------------------------------------------

Atmosphere& A(void* context) { return *static_cast<Atmosphere*>(context); }
// The atmosphere getters pass on addresses that carry no length. How much is read depends on the
// type flag in the table, 12 bytes for a Float3, so a flag must not promise more floats than the
// atmosphere stores there.
const void* BetaRay(void* c) { return A(c).GetBetaRay(); }
const void* BetaDashRay(void* c) { return A(c).GetBetaDashRay(); }
const void* BetaMie(void* c) { return A(c).GetBetaMie(); }
const void* BetaDashMie(void* c) { return A(c).GetBetaDashMie(); }
const void* InScatteringScale(void* c) { return A(c).GetInScatteringScale(); }
const void* ExtinctionScale(void* c) { return A(c).GetExtinctionScale(); }
const void* BetaRayScale(void* c) { return A(c).GetBetaRayScale(); }
const void* BetaDashMieScale(void* c) { return A(c).GetBetaDashMieScale(); }
const void* HenyeyGreenstein(void* c) { return A(c).GetHenyeyGreenstein(); }
const void* BetaRayPlusMie(void* c) { return A(c).GetBetaRayPlusMie(); }
const void* OneOverBetaRayPlusMie(void* c) { return A(c).GetOneOverBetaRayPlusMie(); }
const void* AtmosphereConstants(void* c) { return A(c).GetConstants(); }
const void* TermMultipliers(void* c) { return A(c).GetTermMultipliers(); }
const void* SunDirection(void* c) { return A(c).GetSunDirection(); }
const void* SunColorIntensity(void* c) { return A(c).GetSunColorIntensity(); }
const void* TerrainReflectance(void* c) { return A(c).GetTerrainReflectance(); }

constexpr uint32_t kRenderer = F::Renderer;
// For values that stay the same from one object to the next, such as fog and projection. Whatever
// depends on the world matrix uses kRenderer alone, or it would be set once and be stale for every
// later object.
constexpr uint32_t kFrame = F::Renderer | F::PerFrame;
constexpr uint32_t kSky = F::Atmosphere | F::PerFrame;

}  // namespace

// A row's position is the index that parameter records store. The context flag must agree with the
// cast inside the getter: a renderer getter flagged Material would be handed a Material and read
// it as a Renderer. A row with a null getter still makes its name known, so the parameter is bound
// without a complaint, but GetValue yields null for it and the effect's own value stays unless
// other code sets it.
const ShaderSemanticManager::Entry ShaderSemanticManager::kTable[kTableSize] = {
    {"diffuse", Diffuse, F::Float4 | F::Material},
    {"specular", Specular, F::Float4 | F::Material},
    {"specularpower", SpecularPower, F::Float | F::Material},
    {"ambient", Ambient, F::Float4 | F::Material},
    {"emissive", Emissive, F::Float4 | F::Material},
    {"texture", nullptr, F::Texture},
    {"normal", nullptr, F::Texture},
    {"height", nullptr, F::Texture},
    {"refraction", nullptr, F::Texture},
    {"opacity", nullptr, F::Texture},
    {"environment", nullptr, F::Texture},
    {"environmentnormal", nullptr, F::Texture},
    {"fresnel", nullptr, F::Float4},
    {"position", nullptr, F::Texture},
    {"direction", nullptr, F::Texture},
    {"lightprojection", nullptr, F::Matrix},
    {"lightumbra", nullptr, F::Float},
    {"lightpenumbra", nullptr, F::Float},
    {"lightrange", nullptr, F::Float},
    {"lightfalloff", nullptr, F::Float4},
    {"attenuation", nullptr, F::Float3},
    {"transformarray", nullptr, F::MatrixArray},  // the bone palette, set by SetMatrixPalette
    {"vertinfluencecount", nullptr, F::Int},
    {"fogcolor", FogColor, F::Float4 | kFrame},
    {"fogstart", FogStart, F::Float | kFrame},
    {"fogend", FogEnd, F::Float | kFrame},
    {"world", World, F::Matrix | kRenderer},
    {"worldinverse", WorldInverse, F::Matrix | kRenderer},
    {"worldinversetranspose", WorldInverseTranspose, F::Matrix | kRenderer},
    {"worldview", WorldViewValue, F::Matrix | kRenderer},
    {"worldviewinverse", WorldViewInverse, F::Matrix | kRenderer},
    {"worldviewinversetranspose", WorldViewInverseTranspose, F::Matrix | kRenderer},
    {"worldviewprojection", WorldViewProjectionValue, F::Matrix | kRenderer},
    {"worldviewprojectioninverse", WorldViewProjectionInverse, F::Matrix | kRenderer},
    {"worldviewprojectioninversetranspose", WorldViewProjectionInverseTranspose, F::Matrix | kRenderer},
    {"view", View, F::Matrix | kRenderer},
    {"viewprojection", ViewProjectionValue, F::Matrix | kFrame},
    {"viewinverse", ViewInverse, F::Matrix | kFrame},
    {"viewinversetranspose", ViewInverseTranspose, F::Matrix | kFrame},
    {"viewprojectioninverse", ViewProjectionInverse, F::Matrix | kFrame},
    {"viewprojectioninversetranspose", ViewProjectionInverseTranspose, F::Matrix | kFrame},
    {"projection", Projection, F::Matrix | kFrame},
    {"projectioninverse", ProjectionInverse, F::Matrix | kFrame},
    {"projectioninversetranspose", ProjectionInverseTranspose, F::Matrix | kFrame},
    {"texturematrix", nullptr, F::Matrix | kFrame},  // left as the effect has it
    {"worldviewtranspose", WorldViewTranspose, F::Matrix | kRenderer},
    {"viewprojectiontranspose", ViewProjectionTranspose, F::Matrix | kFrame},
    {"worldtranspose", WorldTranspose, F::Matrix | kRenderer},
    {"viewtranspose", ViewTranspose, F::Matrix | kFrame},
    {"betaray", BetaRay, F::Float3 | kSky},
    {"betadashray", BetaDashRay, F::Float3 | kSky},
    {"betamie", BetaMie, F::Float3 | kSky},
    {"betadashmie", BetaDashMie, F::Float3 | kSky},
    {"inscatteringscale", InScatteringScale, F::Float | kSky},
    {"extinctionscale", ExtinctionScale, F::Float | kSky},
    {"betarayscale", BetaRayScale, F::Float | kSky},
    {"betadashmiescale", BetaDashMieScale, F::Float | kSky},
    {"hgg", HenyeyGreenstein, F::Float3 | kSky},
    {"betarayplusmie", BetaRayPlusMie, F::Float3 | kSky},
    {"oneoverbetarayplusmie", OneOverBetaRayPlusMie, F::Float3 | kSky},
    {"atmosphereconstants", AtmosphereConstants, F::Float4 | kSky},
    {"termmultipliers", TermMultipliers, F::Float3 | kSky},
    {"sundirection", SunDirection, F::Float4 | kSky},
    {"suncolorintensity", SunColorIntensity, F::Float4 | kSky},
    {"terrainreflectance", TerrainReflectance, F::Float3 | kSky},
    {"viewportclipping", nullptr, F::Float4},
    {"rendercolortarget", nullptr, F::Texture},
    {"renderdepthstenciltarget", nullptr, F::Texture},
    {"cameraposition", nullptr, F::Float3},
    {"time", nullptr, F::Float},
    {"elapsedtime", nullptr, F::Float},
};

const char* ShaderSemanticManager::GetName(int index) const
{
    return index >= 0 && index < kTableSize ? kTable[index].name : nullptr;
}

// Compares whole names from the top, so "WorldView" finds "worldview" and not the earlier "world".
// The result is -1 for an unknown name, which the other methods accept as an index and answer with
// null, false or 0.
int ShaderSemanticManager::Find(const std::string& semantic) const
{
    for (int index = 0; index < kTableSize; ++index)
        if (platform::EqualIgnoringCase(kTable[index].name, semantic))
            return index;
    return -1;
}

// True means only that the index is valid. The value may still be null, for a row without a getter
// or a null context, so callers have to test both. On false the value is left untouched.
bool ShaderSemanticManager::GetValue(void* context, const void*& value, int index) const
{
    if (index < 0 || index >= kTableSize)
        return false;
    const Entry& entry = kTable[index];
    // The getters dereference their context unchecked; this test is what keeps a null from
    // reaching them.
    value = entry.getter != nullptr && context != nullptr ? entry.getter(context) : nullptr;
    return true;
}

uint32_t ShaderSemanticManager::GetFlags(int index) const
{
    return index >= 0 && index < kTableSize ? kTable[index].flags : 0;
}

// Given several bits at once, it is true when at least one of them is set. A bad index has no
// flags and so gives false.
bool ShaderSemanticManager::HasFlag(int index, uint32_t bit) const
{
    return (GetFlags(index) & bit) != 0;
}

// Sizes are in bytes. The mask drops the context and PerFrame bits first, so Float4 | Renderer |
// PerFrame still gives 16. SetValue takes the smaller of the parameter's and the semantic's size:
// a Float4 parameter on a Float3 semantic receives 12 bytes, and its fourth component is not
// written.
uint32_t ShaderSemanticManager::TypeSize(uint32_t flags)
{
    switch (flags & F::TypeBits) {
    case 0:
    case 1:
    case F::Int:
    case F::Float:
        return 4;
    case F::Bool:
        return 1;
    case F::Float2:
        return 8;
    case F::Float3:
        return 12;
    case F::Float4:
        return 16;
    case F::Matrix:
    case F::MatrixArray:
        // Sixteen floats of 4 bytes. An array counts as one matrix here; the bone palette does not
        // depend on this, as it is uploaded with its own count.
        return 64;
    default:
        return 0;  // textures, and combinations that name no one type
    }
}

}  // namespace tessel
