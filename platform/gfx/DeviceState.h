#pragma once
// Everything the device remembers between calls: render, texture-stage and sampler states, transforms, the
// viewport, and what is bound. A captured copy of it is the state block that effects and sprite batches restore.
// Bound objects are borrowed; destroying a bound buffer or texture unbinds it from the device's current state.
#include "core/Math/Matrix4.h"
#include "core/Math/Viewport.h"
#include "platform/gfx/Types.h"
#include "platform/gfx/VertexLayout.h"

#include <array>
#include <memory>

namespace platform {
namespace gfx {

class VertexBuffer;
class IndexBuffer;
class Texture;
class ShaderProgram;

struct StreamBinding {
    const VertexBuffer* buffer = nullptr;
    uint32_t offset = 0;
    uint32_t stride = 0;
};

struct DeviceState {
    using StageStates = std::array<uint32_t, static_cast<size_t>(TextureStageState::Count)>;
    using SamplerStates = std::array<uint32_t, static_cast<size_t>(SamplerState::Count)>;

    std::array<uint32_t, static_cast<size_t>(RenderState::Count)> renderStates{};
    std::array<StageStates, kMaxTextureStages> stageStates{};
    std::array<SamplerStates, kMaxTextureStages> samplerStates{};
    std::array<math::Matrix4, static_cast<size_t>(TransformState::Count)> transforms{};
    math::Viewport viewport;
    Rect scissorRect;
    std::array<const Texture*, kMaxTextureStages> textures{};
    std::shared_ptr<const VertexLayout> layout;
    std::array<StreamBinding, kMaxStreams> streams{};
    const IndexBuffer* indices = nullptr;
    const ShaderProgram* program = nullptr;  // the effect pass drawing; null: the backend's built-in program

    // The states a fresh device starts with, for a back buffer of the given size.
    static DeviceState Defaults(uint32_t width, uint32_t height);

    uint32_t Get(RenderState s) const { return renderStates[static_cast<size_t>(s)]; }
    uint32_t Get(uint32_t stage, TextureStageState s) const { return stageStates[stage][static_cast<size_t>(s)]; }
    uint32_t Get(uint32_t stage, SamplerState s) const { return samplerStates[stage][static_cast<size_t>(s)]; }
    const math::Matrix4& Transform(TransformState t) const { return transforms[static_cast<size_t>(t)]; }
    // Drops every binding of the object (a texture or a buffer that is dying).
    void Forget(const void* object);
};

using StateBlock = DeviceState;

}  // namespace gfx
}  // namespace platform
