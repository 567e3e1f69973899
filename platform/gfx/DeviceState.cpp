/*
 * Builds the state a device starts from and removes dying objects from a state. Defaults fills the
 * render states, then the states of every texture stage, then the viewport and scissor rectangle
 * that depend on the target size; the bindings stay null. Forget changes just the state it is
 * called on, so a saved copy needs its own call, as Effect makes for the block it holds.
 */
#include "platform/gfx/DeviceState.h"

#include <cstring>

namespace platform {
namespace gfx {

namespace {

// Keeps the bit pattern instead of converting the number, because render states are stored as
// uint32_t: 1.0f becomes 0x3F800000, not 1. Going through memcpy avoids the undefined behaviour of
// a pointer cast.
uint32_t FloatBits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

void SetDefaultRenderStates(DeviceState& s)
{
    auto set = [&](RenderState rs, uint32_t v) { s.renderStates[static_cast<size_t>(rs)] = v; };
    set(RenderState::ZEnable, 1);
    set(RenderState::ZWriteEnable, 1);
    set(RenderState::ZFunc, Compare::LessEqual);
    set(RenderState::CullMode, Cull::CounterClockwise);
    set(RenderState::FillMode, Fill::Solid);
    set(RenderState::AlphaBlendEnable, 0);
    set(RenderState::SrcBlend, Blend::One);
    set(RenderState::DestBlend, Blend::Zero);
    set(RenderState::BlendOp, BlendOperation::Add);
    set(RenderState::AlphaTestEnable, 0);
    set(RenderState::AlphaRef, 0);
    set(RenderState::AlphaFunc, Compare::Always);
    set(RenderState::StencilEnable, 0);
    set(RenderState::StencilFunc, Compare::Always);
    set(RenderState::StencilRef, 0);
    set(RenderState::StencilMask, 0xFFFFFFFFu);
    set(RenderState::StencilWriteMask, 0xFFFFFFFFu);
    set(RenderState::StencilFail, StencilOperation::Keep);
    set(RenderState::StencilZFail, StencilOperation::Keep);
    set(RenderState::StencilPass, StencilOperation::Keep);
    set(RenderState::ColorWriteEnable, 0xF);
    set(RenderState::Lighting, 1);
    set(RenderState::ScissorTestEnable, 0);
    set(RenderState::DepthBias, FloatBits(0.0f));
    set(RenderState::TextureFactor, 0xFFFFFFFFu);
}

void SetDefaultStageStates(DeviceState& s)
{
    for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage) {
        auto& t = s.stageStates[stage];
        // Only stage 0 starts with working operations; the later stages start disabled in both
        // colour and alpha.
        t[static_cast<size_t>(TextureStageState::ColorOp)] = stage == 0 ? TextureOp::Modulate : TextureOp::Disable;
        t[static_cast<size_t>(TextureStageState::ColorArg1)] = TextureArg::Texture;
        t[static_cast<size_t>(TextureStageState::ColorArg2)] = TextureArg::Current;
        t[static_cast<size_t>(TextureStageState::AlphaOp)] = stage == 0 ? TextureOp::SelectArg1 : TextureOp::Disable;
        t[static_cast<size_t>(TextureStageState::AlphaArg1)] = TextureArg::Texture;
        t[static_cast<size_t>(TextureStageState::AlphaArg2)] = TextureArg::Current;
        // Every stage starts on the coordinate set with its own number, so stage 2 uses set 2.
        t[static_cast<size_t>(TextureStageState::TexCoordIndex)] = stage;

        auto& sm = s.samplerStates[stage];
        sm[static_cast<size_t>(SamplerState::AddressU)] = Address::Wrap;
        sm[static_cast<size_t>(SamplerState::AddressV)] = Address::Wrap;
        sm[static_cast<size_t>(SamplerState::AddressW)] = Address::Wrap;
        sm[static_cast<size_t>(SamplerState::MinFilter)] = Filter::Point;
        sm[static_cast<size_t>(SamplerState::MagFilter)] = Filter::Point;
        sm[static_cast<size_t>(SamplerState::MipFilter)] = Filter::None;
        sm[static_cast<size_t>(SamplerState::MaxAnisotropy)] = 1;
        sm[static_cast<size_t>(SamplerState::BorderColor)] = 0;
    }
}

}  // namespace

DeviceState DeviceState::Defaults(uint32_t width, uint32_t height)
{
    DeviceState s;
    SetDefaultRenderStates(s);
    SetDefaultStageStates(s);
    s.viewport = math::Viewport(0, 0, width, height, 0.0f, 1.0f);
    s.scissorRect = Rect{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    return s;
}

// Compares addresses and never reads the object, so it can be called while the object is being
// destroyed. There is no early exit, because one texture may sit in several stages and one buffer
// in several streams.
void DeviceState::Forget(const void* object)
{
    for (auto& texture : textures)
        if (texture == object)
            texture = nullptr;
    // The whole binding is reset, so no offset or stride outlives its buffer.
    for (auto& stream : streams)
        if (stream.buffer == object)
            stream = StreamBinding{};
    if (indices == object)
        indices = nullptr;
}

}  // namespace gfx
}  // namespace platform
