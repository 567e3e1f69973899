/*
 * Implements a drawing device on top of a Backend: it holds the current state, validates calls
 * against it, passes the accepted ones on and, when a log is enabled, records them. Setters mostly
 * just change m_state, which is handed to the backend whole with each clear and draw. Draws are
 * accepted between BeginScene and EndScene, and Present outside them. A simulated loss makes
 * scene, draw and present calls fail until the caller has polled TestCooperativeLevel, released
 * its default-pool resources and called Reset.
 */
#include "platform/gfx/Device.h"

#include "platform/gfx/ImageFile.h"
#include "platform/gfx/gl/GLBackend.h"
#include "platform/gfx/null/NullBackend.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace gfx {

namespace {

// Lets the creation functions take an optional result pointer without testing it at each exit.
void SetResult(Result* out, Result value)
{
    if (out != nullptr)
        *out = value;
}

// Every index of the range names a vertex of [minIndex, minIndex + numVertices), the range the caller declared
// and the streams were checked against, so no index reaches past a vertex buffer.
bool IndicesWithin(const IndexBuffer& indices, uint32_t start, uint32_t count, uint32_t minIndex,
                   uint32_t numVertices)
{
    // Reads the buffer's CPU copy with no bounds check, so the caller must first have checked that
    // start + count indices fit in it.
    const uint8_t* data = indices.Data() + static_cast<size_t>(start) * indices.IndexSize();
    // Held in 64 bits so that a range ending near 2^32 does not wrap. With minIndex 10 and
    // numVertices 4, indices 10 to 13 pass and 14 fails.
    uint64_t end = static_cast<uint64_t>(minIndex) + numVertices;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t index = 0;
        if (indices.IndexSize() == 4)
            std::memcpy(&index, data + static_cast<size_t>(i) * 4, 4);
        else
            index = static_cast<uint32_t>(data[i * 2]) | (static_cast<uint32_t>(data[i * 2 + 1]) << 8);
        if (index < minIndex || index >= end)
            return false;
    }
    return true;
}

// Right and bottom are exclusive, so rectangles that merely touch do not intersect. `out` is
// written even when the answer is false, and is then not a usable rectangle.
bool Intersect(const Rect& a, const Rect& b, Rect& out)
{
    out.left = std::max(a.left, b.left);
    out.top = std::max(a.top, b.top);
    out.right = std::min(a.right, b.right);
    out.bottom = std::min(a.bottom, b.bottom);
    return out.left < out.right && out.top < out.bottom;
}

}  // namespace

Device::Device(std::unique_ptr<Backend> backend) : m_backend(std::move(backend)) {}

// Any kind other than OpenGL gets the null backend.
std::unique_ptr<Device> Device::Create(BackendKind kind, void* nativeWindow, const PresentParams& params,
                                       std::string* error)
{
    std::unique_ptr<Backend> backend;
    if (kind == BackendKind::OpenGL)
        backend = std::make_unique<GLBackend>();
    else
        backend = std::make_unique<NullBackend>();
    return CreateWithBackend(std::move(backend), nativeWindow, params, error);
}

// Tries OpenGL when there is a window and the environment does not ask for "null", and otherwise
// settles for the null backend. A failed OpenGL attempt still yields a device, with `error`
// holding the reason, so a caller that needs real output must look at `error` as well as the
// pointer.
std::unique_ptr<Device> Device::CreateForWindow(void* nativeWindow, const PresentParams& params, std::string* error)
{
    const char* wanted = std::getenv("GM_GFX_BACKEND");
    bool nullWanted = wanted != nullptr && std::strcmp(wanted, "null") == 0;
    if (nativeWindow != nullptr && !nullWanted) {
        std::string reason;
        if (auto device = Create(BackendKind::OpenGL, nativeWindow, params, &reason))
            return device;
        if (error != nullptr)
            *error = reason;
    }
    return Create(BackendKind::Null, nullptr, params);
}

// The backend is opened before a Device exists, so a failure simply destroys the backend and
// returns null. The capabilities are read after the open, and the default state takes its size
// from `params`.
std::unique_ptr<Device> Device::CreateWithBackend(std::unique_ptr<Backend> backend, void* nativeWindow,
                                                  const PresentParams& params, std::string* error)
{
    std::string message;
    if (!backend || !Succeeded(backend->Open(nativeWindow, params, message))) {
        // A null backend leaves the message empty, and so may a backend that gives no reason,
        // hence the general text.
        if (error != nullptr)
            *error = message.empty() ? "the graphics backend could not be opened" : message;
        return nullptr;
    }
    std::unique_ptr<Device> device(new Device(std::move(backend)));
    device->m_params = params;
    device->m_caps = device->m_backend->Caps();
    device->m_state = DeviceState::Defaults(params.width, params.height);
    return device;
}

Device::~Device()
{
    // Resources that outlive the device keep working as plain CPU objects.
    std::set<DeviceResource*> live;
    // Emptying m_resources first keeps this loop's iterators valid even if a Detach reaches back
    // into the device's set. The backend is still alive here, because members are destroyed after
    // the destructor body.
    live.swap(m_resources);
    for (DeviceResource* resource : live)
        resource->Detach();
}

// Reset refuses to run while this is above zero.
size_t Device::LiveDefaultPoolCount() const
{
    return static_cast<size_t>(std::count_if(m_resources.begin(), m_resources.end(),
                                             [](const DeviceResource* r) { return r->GetPool() == Pool::Default; }));
}

// Must run before a bound object goes away, because m_state and m_renderTarget hold plain
// pointers. The address is only compared, never followed. Losing the current render target also
// resets the viewport, through UseBackBuffer. Watchers are told last, when the device itself no
// longer refers to the object.
void Device::Unbind(const void* object)
{
    m_state.Forget(object);
    if (object == m_renderTarget)
        UseBackBuffer();
    for (BindingWatcher* watcher : m_watchers)
        watcher->OnObjectGone(object);
}

// --- loss and reset -----------------------------------------------------------------------------------------

CooperativeLevel Device::TestCooperativeLevel()
{
    // Asking moves the simulated loss forward. After SimulateLoss(2) the answers are Lost, Lost,
    // then NotReset, which repeats until a Reset succeeds.
    switch (m_loss) {
    case LossStage::None: return CooperativeLevel::Ok;
    case LossStage::Lost:
        if (--m_lostAnswers == 0)
            m_loss = LossStage::NotReset;
        return CooperativeLevel::Lost;
    case LossStage::NotReset: return CooperativeLevel::NotReset;
    }
    return CooperativeLevel::Ok;
}

// Zero is raised to one because TestCooperativeLevel decrements before it compares, and an
// unsigned zero would wrap to a huge count. An open scene is dropped, so the EndScene that would
// have matched it returns InvalidCall.
void Device::SimulateLoss(uint32_t lostAnswers)
{
    m_loss = LossStage::Lost;
    m_lostAnswers = lostAnswers == 0 ? 1 : lostAnswers;
    m_inScene = false;
}

// Refused while the loss stage is still Lost or default-pool resources remain, but allowed on a
// device that was never lost. Nothing in the device changes until the backend has succeeded, so
// after a failure the caller can try again from the same stage.
Result Device::Reset(const PresentParams& params)
{
    if (m_loss == LossStage::Lost || LiveDefaultPoolCount() > 0)
        return Result::InvalidCall;
    Result result = m_backend->Reset(params);
    if (!Succeeded(result))
        return result;
    m_params = params;
    m_loss = LossStage::None;
    m_inScene = false;
    // The target and all state go back to defaults, so bindings, transforms and render states must
    // be set again after a reset. This comes before Record so that the log entry shows no render
    // target.
    m_renderTarget = nullptr;
    m_state = DeviceState::Defaults(params.width, params.height);
    Record(DrawLogKind::Reset);
    return Result::Ok;
}

// --- frame ------------------------------------------------------------------------------------------------

Result Device::BeginScene()
{
    if (IsLost())
        return Result::DeviceLost;
    // Scenes do not nest.
    if (m_inScene)
        return Result::InvalidCall;
    m_inScene = true;
    Record(DrawLogKind::BeginScene);
    return Result::Ok;
}

Result Device::EndScene()
{
    // There is no separate loss test: a loss has already cleared m_inScene, so the answer is then
    // InvalidCall, not DeviceLost.
    if (!m_inScene)
        return Result::InvalidCall;
    m_inScene = false;
    Record(DrawLogKind::EndScene);
    return Result::Ok;
}

Result Device::Present()
{
    if (IsLost())
        return Result::DeviceLost;
    if (m_inScene)
        return Result::InvalidCall;
    // Recorded before the backend is called, so the log shows the attempt even when presenting
    // fails.
    Record(DrawLogKind::Present);
    return m_backend->Present();
}

// Clears are confined to the current viewport. Each resulting area gets its own backend call and
// its own log entry, so one call may log several.
Result Device::Clear(uint32_t flags, const Rect* rects, uint32_t rectCount, uint32_t argb, float z,
                     uint32_t stencil)
{
    if (IsLost())
        return Result::DeviceLost;
    if ((flags & (ClearFlag::Target | ClearFlag::ZBuffer | ClearFlag::Stencil)) == 0)
        return Result::InvalidCall;
    const math::Viewport& vp = m_state.viewport;
    Rect viewportRect{static_cast<int32_t>(vp.x), static_cast<int32_t>(vp.y), static_cast<int32_t>(vp.x + vp.width),
                      static_cast<int32_t>(vp.y + vp.height)};
    std::vector<Rect> areas;
    // A null pointer or a zero count means the whole viewport. Rectangles that all miss the
    // viewport are different: nothing is cleared and the result is still Ok. With a 100x100
    // viewport at the origin, a rectangle from (80, 80) to (120, 120) is cut to end at (100, 100).
    if (rects == nullptr || rectCount == 0) {
        areas.push_back(viewportRect);
    } else {
        for (uint32_t i = 0; i < rectCount; ++i) {
            Rect clipped;
            if (Intersect(rects[i], viewportRect, clipped))
                areas.push_back(clipped);
        }
    }
    for (const Rect& area : areas) {
        m_backend->Clear(flags, area, argb, z, stencil, m_state);
        if (m_log) {
            DrawLogEntry entry;
            entry.kind = DrawLogKind::Clear;
            entry.clearFlags = flags;
            entry.clearColor = argb;
            entry.clearZ = z;
            entry.clearStencil = stencil;
            entry.clearRect = area;
            // Stored with the entry so that later state changes do not alter what the log says
            // about this clear.
            entry.state = m_state;
            entry.renderTarget = m_renderTarget;
            m_log->Add(std::move(entry));
        }
    }
    return Result::Ok;
}

// --- state ------------------------------------------------------------------------------------------------

void Device::SetViewport(const math::Viewport& viewport)
{
    m_state.viewport = viewport;
}

// A transform or render state out of range is ignored without a word, since these setters have no
// result to return.
void Device::SetTransform(TransformState which, const math::Matrix4& matrix)
{
    if (which < TransformState::Count)
        m_state.transforms[static_cast<size_t>(which)] = matrix;
}

void Device::SetRenderState(RenderState state, uint32_t value)
{
    if (state < RenderState::Count)
        m_state.renderStates[static_cast<size_t>(state)] = value;
}

namespace {

// A per-stage table entry, or null when the stage or the state is out of range.
template <class Table, class State>
auto StageSlot(Table& table, uint32_t stage, State state) -> decltype(&table[0][0])
{
    // Both tests come before the indexing. The return type follows the table's constness, so the
    // const getters and the setters share this one function.
    if (stage >= kMaxTextureStages || state >= State::Count)
        return nullptr;
    return &table[stage][static_cast<size_t>(state)];
}

}  // namespace

Result Device::SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value)
{
    uint32_t* slot = StageSlot(m_state.stageStates, stage, state);
    if (slot == nullptr)
        return Result::InvalidCall;
    *slot = value;
    return Result::Ok;
}

uint32_t Device::GetTextureStageState(uint32_t stage, TextureStageState state) const
{
    const uint32_t* slot = StageSlot(m_state.stageStates, stage, state);
    // Out of range reads as 0, which the caller cannot tell from a stored 0.
    return slot ? *slot : 0;
}

Result Device::SetSamplerState(uint32_t stage, SamplerState state, uint32_t value)
{
    uint32_t* slot = StageSlot(m_state.samplerStates, stage, state);
    if (slot == nullptr)
        return Result::InvalidCall;
    *slot = value;
    return Result::Ok;
}

uint32_t Device::GetSamplerState(uint32_t stage, SamplerState state) const
{
    const uint32_t* slot = StageSlot(m_state.samplerStates, stage, state);
    return slot ? *slot : 0;
}

// Null unbinds the stage. A texture of another device is refused, because its handle means nothing
// to this backend. The pointer is kept without ownership, so Unbind has to clear it before the
// texture dies.
Result Device::SetTexture(uint32_t stage, const Texture* texture)
{
    if (stage >= kMaxTextureStages || (texture != nullptr && texture->GetDevice() != this))
        return Result::InvalidCall;
    m_state.textures[stage] = texture;
    return Result::Ok;
}

const Texture* Device::GetTexture(uint32_t stage) const
{
    return stage < kMaxTextureStages ? m_state.textures[stage] : nullptr;
}

// Each code is turned into a layout once and then found in m_fvfLayouts. A code that gives no
// layout is not remembered, and the layout already set stays in force.
Result Device::SetFvf(uint32_t fvf)
{
    auto found = m_fvfLayouts.find(fvf);
    if (found == m_fvfLayouts.end()) {
        auto layout = VertexLayout::FromFvf(fvf);
        if (!layout)
            return Result::InvalidCall;
        found = m_fvfLayouts.emplace(fvf, std::move(layout)).first;
    }
    m_state.layout = found->second;
    return Result::Ok;
}

// Offset and stride are stored unchecked, since whether they fit depends on the layout and vertex
// range of a later draw. A zero stride is accepted here and refused by CheckStreams.
Result Device::SetStreamSource(uint32_t stream, const VertexBuffer* buffer, uint32_t offset, uint32_t stride)
{
    if (stream >= kMaxStreams || (buffer != nullptr && buffer->GetDevice() != this))
        return Result::InvalidCall;
    m_state.streams[stream] = StreamBinding{buffer, offset, stride};
    return Result::Ok;
}

// --- drawing ----------------------------------------------------------------------------------------------

Result Device::CheckDraw() const
{
    // Loss is tested first so that a caller in its frame loop sees DeviceLost, not the InvalidCall
    // that the dropped scene would give.
    if (IsLost())
        return Result::DeviceLost;
    if (!m_inScene || !m_state.layout || m_state.layout->Elements().empty())
        return Result::InvalidCall;
    return Result::Ok;
}

// Checks that every element of the layout has a stream bound and that the last vertex lies inside
// it. Assumes CheckDraw has already found a layout.
Result Device::CheckStreams(uint32_t firstVertex, uint32_t vertexCount) const
{
    for (const VertexElement& e : m_state.layout->Elements()) {
        const StreamBinding& s = m_state.streams[e.stream];
        if (s.buffer == nullptr || s.stride == 0)
            return Result::InvalidCall;
        // One past the last byte read for this element. For first vertex 2, count 3, stride 20 and
        // an 8-byte element at 12, it is (2 + 3 - 1) * 20 + 12 + 8 = 100, so a 100-byte buffer
        // passes. The last vertex need not fill its whole stride.
        uint64_t end = static_cast<uint64_t>(s.offset) +
                       (static_cast<uint64_t>(firstVertex) + vertexCount - 1) * s.stride + e.offset +
                       DeclTypeSize(e.type);
        // With a count of 0 the `- 1` above may have wrapped, so `end` is not used then.
        if (vertexCount > 0 && end > s.buffer->Size())
            return Result::InvalidCall;
    }
    return Result::Ok;
}

Result Device::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount)
{
    Result check = CheckDraw();
    if (!Succeeded(check))
        return check;
    uint32_t count = VertexCountFor(type, primitiveCount);
    // A zero count is refused here, before CheckStreams subtracts one from it.
    if (count == 0 || !Succeeded(CheckStreams(startVertex, count)))
        return Result::InvalidCall;
    DrawCall call;
    call.kind = DrawKind::Primitive;
    call.primitive = type;
    call.primitiveCount = primitiveCount;
    call.startVertex = startVertex;
    m_backend->Draw(call, m_state);
    RecordDraw(call, 0);
    return Result::Ok;
}

// Indices are relative to baseVertex, and the caller declares which range they use. With
// baseVertex 100, minIndex 4 and numVertices 8, the streams are checked for vertices 104 to 111
// and each index must lie in 4 to 11.
Result Device::DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                                    uint32_t startIndex, uint32_t primitiveCount)
{
    Result check = CheckDraw();
    if (!Succeeded(check))
        return check;
    uint32_t count = VertexCountFor(type, primitiveCount);
    const IndexBuffer* indices = m_state.indices;
    // The index range must be known to fit the buffer before IndicesWithin reads it, so this test
    // has to stay ahead of the next one.
    if (count == 0 || indices == nullptr || numVertices == 0 ||
        (static_cast<uint64_t>(startIndex) + count) * indices->IndexSize() > indices->Size())
        return Result::InvalidCall;
    // Signed 64-bit, because baseVertex may be negative: -10 with minIndex 10 starts at vertex 0
    // and passes, while minIndex 9 gives -1 and is refused.
    int64_t first = static_cast<int64_t>(baseVertex) + minIndex;
    // The stream check comes first as the cheaper one. IndicesWithin reads every index of the
    // draw, so its cost grows with the primitive count.
    if (first < 0 || !Succeeded(CheckStreams(static_cast<uint32_t>(first), numVertices)) ||
        !IndicesWithin(*indices, startIndex, count, minIndex, numVertices))
        return Result::InvalidCall;
    DrawCall call;
    call.kind = DrawKind::IndexedPrimitive;
    call.primitive = type;
    call.primitiveCount = primitiveCount;
    call.baseVertex = baseVertex;
    call.minIndex = minIndex;
    call.numVertices = numVertices;
    call.startIndex = startIndex;
    m_backend->Draw(call, m_state);
    RecordDraw(call, 0);
    return Result::Ok;
}

// Draws from the caller's memory, so the bound streams are not checked. The length of that memory
// cannot be verified: `vertices` must point to vertex count times stride bytes.
Result Device::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride)
{
    Result check = CheckDraw();
    if (!Succeeded(check))
        return check;
    uint32_t count = VertexCountFor(type, primitiveCount);
    // The stride must hold all that the layout reads from stream 0. The 32-bit limit keeps the
    // `count * stride` passed to RecordDraw from wrapping.
    if (count == 0 || vertices == nullptr || stride < m_state.layout->StreamStride(0) ||
        static_cast<uint64_t>(count) * stride > UINT32_MAX)
        return Result::InvalidCall;
    DrawCall call;
    call.kind = DrawKind::UserPrimitive;
    call.primitive = type;
    call.primitiveCount = primitiveCount;
    call.userData = vertices;
    call.userStride = stride;
    m_backend->Draw(call, m_state);
    RecordDraw(call, count * stride);
    return Result::Ok;
}

// Changing the target also resets the viewport to cover it, so a caller wanting its own viewport
// must set it afterwards. A refused target leaves the current one in place.
Result Device::SetRenderTarget(const Texture* target)
{
    if (IsLost())
        return Result::DeviceLost;
    if (target == nullptr) {
        UseBackBuffer();
    } else {
        if (!target->IsRenderTarget() || target->GetDevice() != this)
            return Result::InvalidCall;
        m_renderTarget = target;
        m_backend->SetRenderTarget(target->Handle(), &target->Desc());
        m_state.viewport = math::Viewport(0, 0, target->Width(), target->Height(), 0.0f, 1.0f);
    }
    Record(DrawLogKind::SetRenderTarget);
    return Result::Ok;
}

// Shared by SetRenderTarget(nullptr) and Unbind. It writes no log entry itself, so the return to
// the back buffer is logged just when the caller asked for it.
void Device::UseBackBuffer()
{
    m_renderTarget = nullptr;
    m_backend->SetRenderTarget(0, nullptr);
    m_state.viewport = math::Viewport(0, 0, m_params.width, m_params.height, 0.0f, 1.0f);
}

Result Device::CopyBackBufferTo(Texture& renderTarget)
{
    if (IsLost())
        return Result::DeviceLost;
    if (!renderTarget.IsRenderTarget() || renderTarget.GetDevice() != this)
        return Result::InvalidCall;
    // As in Present, the entry is made before the backend's result is known.
    Record(DrawLogKind::CopyBackBuffer);
    return m_backend->CopyBackBufferTo(renderTarget.Handle(), renderTarget.Desc());
}

Result Device::ReadBackBuffer(Image& out)
{
    if (IsLost())
        return Result::DeviceLost;
    return m_backend->ReadBackBuffer(out);
}

// --- objects ----------------------------------------------------------------------------------------------

std::unique_ptr<VertexBuffer> Device::CreateVertexBuffer(uint32_t size, uint32_t usage, uint32_t fvf, Pool pool,
                                                         Result* result)
{
    // A lost device blocks just default-pool buffers. When the size is also zero, InvalidCall is
    // the result reported.
    if (size == 0 || (pool == Pool::Default && IsLost())) {
        SetResult(result, size == 0 ? Result::InvalidCall : Result::DeviceLost);
        return nullptr;
    }
    SetResult(result, Result::Ok);
    return std::make_unique<VertexBuffer>(*this, size, usage, fvf, pool);
}

std::unique_ptr<IndexBuffer> Device::CreateIndexBuffer(uint32_t size, uint32_t usage, Format format, Pool pool,
                                                       Result* result)
{
    // Index buffers accept the two index formats and nothing else, and a bad format likewise takes
    // precedence over a lost device.
    bool badFormat = format != Format::Index16 && format != Format::Index32;
    if (size == 0 || badFormat || (pool == Pool::Default && IsLost())) {
        SetResult(result, (size == 0 || badFormat) ? Result::InvalidCall : Result::DeviceLost);
        return nullptr;
    }
    SetResult(result, Result::Ok);
    return std::make_unique<IndexBuffer>(*this, size, usage, format, pool);
}

std::unique_ptr<Texture> Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                               Format format, Pool pool, Result* result)
{
    // Index, depth and 24-bit formats cannot be textures. DdsReader widens 24-bit files to
    // X8R8G8B8, so those still load.
    bool usable = width > 0 && height > 0 && format != Format::Unknown && format != Format::R8G8B8 &&
                  format != Format::Index16 && format != Format::Index32 && format != Format::D16 &&
                  format != Format::D24S8;
    bool renderTarget = (usage & Usage::RenderTarget) != 0;
    // Render targets must be uncompressed and in the default pool, which means they have to be
    // released before a Reset.
    if (!usable || (renderTarget && (pool != Pool::Default || IsCompressed(format)))) {
        SetResult(result, Result::InvalidCall);
        return nullptr;
    }
    if (pool == Pool::Default && IsLost()) {
        SetResult(result, Result::DeviceLost);
        return nullptr;
    }
    SetResult(result, Result::Ok);
    return std::make_unique<Texture>(*this, width, height, levels, usage, format, pool);
}

std::unique_ptr<Texture> Device::CreateRenderTarget(uint32_t width, uint32_t height, Format format, Result* result)
{
    return CreateTexture(width, height, 1, Usage::RenderTarget, format, Pool::Default, result);
}

// Takes the image by value because GenerateMipChain works on it in place.
std::unique_ptr<Texture> Device::CreateTextureFromImage(Image image, uint32_t levels, Pool pool, Result* result)
{
    if (image.levels.empty()) {
        SetResult(result, Result::InvalidData);
        return nullptr;
    }
    // Compressed images keep the levels they came with. A DXT1 image with 8 levels gives 8 for
    // `levels` 0, 4 for `levels` 4, and still 8 for `levels` 10.
    uint32_t count = IsCompressed(image.format) ? static_cast<uint32_t>(image.levels.size())
                                                : GenerateMipChain(image, levels);
    if (levels != 0 && count > levels)
        count = levels;
    auto texture = CreateTexture(image.Width(), image.Height(), count, Usage::None, image.format, pool, result);
    if (!texture)
        return nullptr;
    // The texture exists at this point, but a failure to fill it replaces the earlier Ok and the
    // texture is discarded.
    Result set = texture->SetImage(image);
    SetResult(result, set);
    // The explicit move is needed: a local inside a conditional expression is not moved
    // implicitly, and a unique_ptr cannot be copied.
    return Succeeded(set) ? std::move(texture) : nullptr;
}

// `info` is filled just on success and describes the file, so its format can differ from the
// texture's, as with 24-bit DDS files.
std::unique_ptr<Texture> Device::CreateTextureFromFile(const std::string& path, uint32_t levels, Pool pool,
                                                       ImageInfo* info, std::string* error, Result* result)
{
    Image image;
    ImageInfo fileInfo;
    std::string message;
    Result loaded = LoadImageFile(path, image, fileInfo, message);
    if (!Succeeded(loaded)) {
        if (error != nullptr)
            *error = message;
        SetResult(result, loaded);
        return nullptr;
    }
    // The image is given away here, while fileInfo stays for the caller. `result` is set inside
    // this call, so the failure branch below adds only the message.
    auto texture = CreateTextureFromImage(std::move(image), levels, pool, result);
    if (!texture) {
        if (error != nullptr)
            *error = "\"" + path + "\": the image could not be made into a texture";
        return nullptr;
    }
    if (info != nullptr)
        *info = fileInfo;
    return texture;
}

// --- recording --------------------------------------------------------------------------------------------

void Device::EnableDrawLog(bool enabled)
{
    // Enabling twice keeps the entries gathered so far. Disabling destroys them with the log.
    if (enabled && !m_log)
        m_log = std::make_unique<DrawLog>();
    else if (!enabled)
        m_log.reset();
}

// For events that need no state snapshot. The entry carries the render target as it is now, so
// callers change the target before recording.
void Device::Record(DrawLogKind kind)
{
    if (!m_log)
        return;
    DrawLogEntry entry;
    entry.kind = kind;
    entry.renderTarget = m_renderTarget;
    m_log->Add(std::move(entry));
}

// `userBytes` is nonzero just for DrawPrimitiveUP. The other draws pass 0 and are logged with
// their call and state alone.
void Device::RecordDraw(const DrawCall& call, uint32_t userBytes)
{
    if (!m_log)
        return;
    DrawLogEntry entry;
    entry.kind = DrawLogKind::Draw;
    entry.call = call;
    entry.state = m_state;
    entry.renderTarget = m_renderTarget;
    if (userBytes > 0) {
        const auto* bytes = static_cast<const uint8_t*>(call.userData);
        // The vertices belong to the caller and may be gone when the log is read, so the entry
        // takes its own copy. Its pointer is then cleared so that nobody follows it later; the
        // caller's DrawCall is untouched.
        entry.userVertices.assign(bytes, bytes + userBytes);
        entry.call.userData = nullptr;
    }
    m_log->Add(std::move(entry));
}

}  // namespace gfx
}  // namespace platform
