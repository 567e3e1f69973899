#pragma once
// The graphics device: every piece of state the engine sets (render, texture-stage and sampler states,
// transforms, viewport, bindings), CPU copies of every buffer and managed texture, and a backend that mirrors it
// all to OpenGL or to nothing. The server and most tests run the same code on the null backend.
//
// Conventions the OpenGL backend keeps (and tests): matrices are row-vector matrices handed to shaders
// untransposed (GLSL `M * v` equals `v x M`); clip depth 0..1 is mapped to GL's -1..1 in the vertex stage;
// CullMode CounterClockwise removes faces that appear counter-clockwise on screen; pre-transformed positions are
// pixel coordinates whose integer values are pixel centres; colour attributes are B, G, R, A bytes; image row 0 is
// the top row (v = 0), and back-buffer copies and read-backs come out top row first.
//
// GL never loses its device; SimulateLoss() makes this one behave as a lost device does, so every path that
// handles loss and reset is exercised.
#include "platform/gfx/Backend.h"
#include "platform/gfx/BindingWatcher.h"
#include "platform/gfx/DeviceState.h"
#include "platform/gfx/DrawLog.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/IndexBuffer.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/Types.h"
#include "platform/gfx/VertexBuffer.h"
#include "platform/gfx/VertexLayout.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {
namespace gfx {

class Device {
public:
    // nativeWindow: the SDL_Window* for OpenGL (made with an OpenGL 3.3 core context in mind); ignored by null.
    static std::unique_ptr<Device> Create(BackendKind kind, void* nativeWindow, const PresentParams& params,
                                          std::string* error = nullptr);
    // The device a program's window asks for: OpenGL on a window, the null backend without one (a display-less
    // server) or when the environment sets GM_GFX_BACKEND=null. When OpenGL cannot be had, the null backend is
    // used and `error` (when given) says why.
    static std::unique_ptr<Device> CreateForWindow(void* nativeWindow, const PresentParams& params,
                                                   std::string* error = nullptr);
    static std::unique_ptr<Device> CreateWithBackend(std::unique_ptr<Backend> backend, void* nativeWindow,
                                                     const PresentParams& params, std::string* error = nullptr);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    BackendKind Kind() const { return m_backend->Kind(); }
    Backend& GetBackend() { return *m_backend; }
    const DeviceCaps& Caps() const { return m_caps; }
    Format DesktopFormat() const { return m_backend->DesktopFormat(); }
    std::vector<DisplayMode> DisplayModes() const { return m_backend->DisplayModes(); }
    bool CheckDepthFormat(Format depth) const { return m_backend->SupportsDepthFormat(depth); }
    const PresentParams& GetPresentParams() const { return m_params; }

    // Loss and reset. After SimulateLoss the next `lostAnswers` queries (at least one) answer Lost, every later one
    // NotReset, until Reset.
    CooperativeLevel TestCooperativeLevel();
    void SimulateLoss(uint32_t lostAnswers = 1);
    bool IsLost() const { return m_loss != LossStage::None; }
    // Refused while default-pool buffers or textures still exist (their owners release them on loss).
    // A successful reset returns every state to its default.
    Result Reset(const PresentParams& params);

    // Frame.
    Result BeginScene();
    Result EndScene();
    bool InScene() const { return m_inScene; }
    Result Present();
    // Clears the rectangles (null: the whole viewport), each clipped to the viewport.
    Result Clear(uint32_t flags, const Rect* rects, uint32_t rectCount, uint32_t argb, float z, uint32_t stencil);

    // State.
    void SetViewport(const math::Viewport& viewport);
    const math::Viewport& GetViewport() const { return m_state.viewport; }
    void SetTransform(TransformState which, const math::Matrix4& matrix);
    const math::Matrix4& GetTransform(TransformState which) const { return m_state.Transform(which); }
    void SetRenderState(RenderState state, uint32_t value);
    uint32_t GetRenderState(RenderState state) const { return m_state.Get(state); }
    Result SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value);
    uint32_t GetTextureStageState(uint32_t stage, TextureStageState state) const;
    Result SetSamplerState(uint32_t stage, SamplerState state, uint32_t value);
    uint32_t GetSamplerState(uint32_t stage, SamplerState state) const;
    void SetScissorRect(const Rect& rect) { m_state.scissorRect = rect; }
    Result SetTexture(uint32_t stage, const Texture* texture);
    const Texture* GetTexture(uint32_t stage) const;
    void SetVertexLayout(std::shared_ptr<const VertexLayout> layout) { m_state.layout = std::move(layout); }
    const std::shared_ptr<const VertexLayout>& GetVertexLayout() const { return m_state.layout; }
    Result SetFvf(uint32_t fvf);
    Result SetStreamSource(uint32_t stream, const VertexBuffer* buffer, uint32_t offset, uint32_t stride);
    void SetIndices(const IndexBuffer* indices) { m_state.indices = indices; }
    // The program of the effect pass now drawing; null returns draws to the backend's built-in program.
    void SetShaderProgram(const ShaderProgram* program) { m_state.program = program; }

    // Whole-state capture and restore (effects and sprite batches bracket their drawing with these).
    StateBlock CaptureState() const { return m_state; }
    void ApplyState(const StateBlock& block) { m_state = block; }
    const DeviceState& State() const { return m_state; }

    // Drawing; each refuses (InvalidCall) a call outside a scene, without a layout, or that would read past a buffer.
    Result DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount);
    Result DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                                uint32_t startIndex, uint32_t primitiveCount);
    Result DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride);

    // Where clears and draws go: a render-target texture of this device, or null for the back buffer (the start,
    // and after every reset). The viewport becomes the whole target. A target that is destroyed while set hands
    // drawing back to the back buffer. Not part of the state blocks, so effects and sprite batches keep it.
    Result SetRenderTarget(const Texture* target);
    const Texture* GetRenderTarget() const { return m_renderTarget; }

    // Back buffer.
    Result CopyBackBufferTo(Texture& renderTarget);
    Result ReadBackBuffer(Image& out);

    // Objects.
    std::unique_ptr<VertexBuffer> CreateVertexBuffer(uint32_t size, uint32_t usage, uint32_t fvf, Pool pool,
                                                     Result* result = nullptr);
    std::unique_ptr<IndexBuffer> CreateIndexBuffer(uint32_t size, uint32_t usage, Format format, Pool pool,
                                                   Result* result = nullptr);
    // levels 0: the full chain.
    std::unique_ptr<Texture> CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                           Format format, Pool pool, Result* result = nullptr);
    std::unique_ptr<Texture> CreateRenderTarget(uint32_t width, uint32_t height, Format format,
                                                Result* result = nullptr);
    // Uncompressed images get the missing levels made on the CPU; compressed ones keep the levels they bring.
    std::unique_ptr<Texture> CreateTextureFromImage(Image image, uint32_t levels, Pool pool,
                                                    Result* result = nullptr);
    // DDS, PNG, TGA, BMP, JPG. On failure null, with the reason (naming the file) in `error`.
    std::unique_ptr<Texture> CreateTextureFromFile(const std::string& path, uint32_t levels, Pool pool,
                                                   ImageInfo* info, std::string* error = nullptr,
                                                   Result* result = nullptr);

    // Recording (off by default).
    void EnableDrawLog(bool enabled);
    DrawLog* GetDrawLog() { return m_log.get(); }

    size_t LiveResourceCount() const { return m_resources.size(); }

    // Watchers hear of every texture or buffer that dies while they are added; a watcher removes itself before
    // it goes.
    void AddWatcher(BindingWatcher* watcher) { m_watchers.insert(watcher); }
    void RemoveWatcher(BindingWatcher* watcher) { m_watchers.erase(watcher); }
    size_t LiveDefaultPoolCount() const;

private:
    friend class DeviceResource;
    friend class Buffer;
    friend class Texture;
    enum class LossStage { None, Lost, NotReset };

    explicit Device(std::unique_ptr<Backend> backend);
    void Track(DeviceResource* resource) { m_resources.insert(resource); }
    void Forget(DeviceResource* resource) { m_resources.erase(resource); }
    void Unbind(const void* object);
    void UseBackBuffer();
    Result CheckDraw() const;
    Result CheckStreams(uint32_t firstVertex, uint32_t vertexCount) const;
    void Record(DrawLogKind kind);
    void RecordDraw(const DrawCall& call, uint32_t userBytes);

    std::unique_ptr<Backend> m_backend;
    PresentParams m_params;
    DeviceCaps m_caps;
    DeviceState m_state;
    LossStage m_loss = LossStage::None;
    uint32_t m_lostAnswers = 0;
    const Texture* m_renderTarget = nullptr;
    bool m_inScene = false;
    std::set<DeviceResource*> m_resources;
    std::set<BindingWatcher*> m_watchers;
    std::map<uint32_t, std::shared_ptr<const VertexLayout>> m_fvfLayouts;
    std::unique_ptr<DrawLog> m_log;
};

}  // namespace gfx
}  // namespace platform
