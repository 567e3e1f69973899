/*
 * Drives the gfx device on its null backend and checks its rules: which calls it refuses, what
 * state it keeps, and what it records. Successful clears, draws, scene brackets, target changes,
 * presents and resets go into a log, each draw with the state it saw, so the tests read results
 * from there instead of from pixels. Loss is simulated and then has to pass through a query and a
 * Reset before drawing can go on. The tests near the end check vertex layouts and the choice of
 * backend.
 */
#include "NullDeviceFixture.h"

#include "core/Math/Matrix4.h"

#include <cstring>

namespace gfxtest {
namespace {

using gfx::DrawLogKind;
using gfx::PrimitiveType;
using gfx::RenderState;
using gfx::Result;

// The memory layout must match Fvf::XYZ | Fvf::Diffuse: three floats and a 32-bit colour, 16 bytes
// without padding. The tests pass sizeof of this type as the stride.
struct ColoredVertex {
    float x, y, z;
    uint32_t color;
};

class DeviceTest : public NullDeviceTest {
protected:
    // Returns a buffer of exactly three vertices, 48 bytes. The refusal tests depend on there
    // being no fourth vertex.
    std::unique_ptr<gfx::VertexBuffer> MakeTriangleBuffer()
    {
        auto vb = device->CreateVertexBuffer(3 * sizeof(ColoredVertex), 0, 0, gfx::Pool::Managed);
        auto* v = static_cast<ColoredVertex*>(vb->Lock(0, 0, 0));
        v[0] = {0, 0, 0, 0xFFFF0000u};
        v[1] = {1, 0, 0, 0xFF00FF00u};
        v[2] = {0, 1, 0, 0xFF0000FFu};
        vb->Unlock();
        return vb;
    }
};

TEST_F(DeviceTest, StartsWithTheConventionalDefaults)
{
    EXPECT_EQ(device->GetRenderState(RenderState::ZEnable), 1u);
    EXPECT_EQ(device->GetRenderState(RenderState::CullMode), gfx::Cull::CounterClockwise);
    EXPECT_EQ(device->GetRenderState(RenderState::AlphaBlendEnable), 0u);
    // Only stage 0 starts switched on; stage 1 is disabled until something sets it.
    EXPECT_EQ(device->GetTextureStageState(0, gfx::TextureStageState::ColorOp), gfx::TextureOp::Modulate);
    EXPECT_EQ(device->GetTextureStageState(1, gfx::TextureStageState::ColorOp), gfx::TextureOp::Disable);
    EXPECT_EQ(device->GetSamplerState(0, gfx::SamplerState::AddressU), gfx::Address::Wrap);
    // The back buffer of the fixture's device is 64 by 32, and the viewport starts out covering
    // all of it. Later tests use these numbers to tell that the back buffer is current.
    EXPECT_EQ(device->GetViewport().width, 64u);
    EXPECT_EQ(device->GetViewport().height, 32u);
    EXPECT_EQ(device->GetTransform(gfx::TransformState::World), math::Matrix4());
}

TEST_F(DeviceTest, OutOfRangeStagesAreRefused)
{
    // Stages and streams count from 0, so each maximum is itself the first index out of range.
    EXPECT_EQ(device->SetTextureStageState(gfx::kMaxTextureStages, gfx::TextureStageState::ColorOp, 1),
              Result::InvalidCall);
    EXPECT_EQ(device->SetSamplerState(99, gfx::SamplerState::MinFilter, 1), Result::InvalidCall);
    EXPECT_EQ(device->SetTexture(gfx::kMaxTextureStages, nullptr), Result::InvalidCall);
    EXPECT_EQ(device->SetStreamSource(gfx::kMaxStreams, nullptr, 0, 0), Result::InvalidCall);
}

TEST_F(DeviceTest, CapturedStateIsRestoredWhole)
{
    auto texture = device->CreateTexture(4, 4, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
    // Captured before any change, so the defaults are what ApplyState has to bring back.
    gfx::StateBlock saved = device->CaptureState();

    // Each setter touches a different part of the state, so a part left out of the capture or of
    // the restore shows up as one failing line below.
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, gfx::Blend::SrcAlpha);
    device->SetTextureStageState(0, gfx::TextureStageState::ColorOp, gfx::TextureOp::SelectArg1);
    device->SetSamplerState(2, gfx::SamplerState::AddressV, gfx::Address::Clamp);
    device->SetTransform(gfx::TransformState::View, math::Matrix4Translation(1, 2, 3));
    device->SetTexture(1, texture.get());
    device->SetFvf(gfx::Fvf::XYZ | gfx::Fvf::Diffuse);
    device->SetViewport(math::Viewport(1, 2, 3, 4));

    device->ApplyState(saved);
    EXPECT_EQ(device->GetRenderState(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(device->GetRenderState(RenderState::SrcBlend), gfx::Blend::One);
    EXPECT_EQ(device->GetTextureStageState(0, gfx::TextureStageState::ColorOp), gfx::TextureOp::Modulate);
    EXPECT_EQ(device->GetSamplerState(2, gfx::SamplerState::AddressV), gfx::Address::Wrap);
    EXPECT_EQ(device->GetTransform(gfx::TransformState::View), math::Matrix4());
    EXPECT_EQ(device->GetTexture(1), nullptr);
    // No vertex format had been set when the state was captured, so the restored layout is null
    // and not the one made by SetFvf.
    EXPECT_EQ(device->GetVertexLayout(), nullptr);
    EXPECT_EQ(device->GetViewport().width, 64u);
}

TEST_F(DeviceTest, TheLogRecordsAFrameInOrderWithTheStateEachDrawSaw)
{
    auto vb = MakeTriangleBuffer();
    // With no rectangles given, the clear covers the whole viewport, which is why the logged
    // rectangle ends at 64.
    device->Clear(gfx::ClearFlag::Target | gfx::ClearFlag::ZBuffer, nullptr, 0, 0xFF102030u, 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), Result::Ok);
    device->SetFvf(gfx::Fvf::XYZ | gfx::Fvf::Diffuse);
    device->SetStreamSource(0, vb.get(), 0, sizeof(ColoredVertex));
    device->SetRenderState(RenderState::CullMode, gfx::Cull::None);
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::Ok);
    device->SetRenderState(RenderState::ZEnable, 0);
    // A strip of one line from vertex 1 reads vertices 1 and 2, the last ones in the buffer.
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::LineStrip, 1, 1), Result::Ok);
    ASSERT_EQ(device->EndScene(), Result::Ok);
    ASSERT_EQ(device->Present(), Result::Ok);

    EXPECT_EQ(Log().Summary(), "Clear Begin Draw Draw End Present");
    // Entries 2 and 3 are the two draws. Depth testing was switched off between them, so the first
    // entry must still show 1 and the second 0: the log keeps the state as it was at each draw,
    // not a view of the current one.
    const auto& e = Log().Entries();
    EXPECT_EQ(e[0].clearColor, 0xFF102030u);
    EXPECT_EQ(e[0].clearRect.right, 64);
    EXPECT_EQ(e[2].call.primitive, PrimitiveType::TriangleList);
    EXPECT_EQ(e[2].state.Get(RenderState::CullMode), gfx::Cull::None);
    EXPECT_EQ(e[2].state.Get(RenderState::ZEnable), 1u);
    EXPECT_EQ(e[3].call.startVertex, 1u);
    EXPECT_EQ(e[3].state.Get(RenderState::ZEnable), 0u);
    EXPECT_EQ(e[3].state.layout->Fvf(), gfx::Fvf::XYZ | gfx::Fvf::Diffuse);
}

// One draw that must fail against a three-vertex buffer. inScene and layout say which preparations
// are made, and the last two fields give the range to draw.
struct RefusedDraw {
    const char* name;
    bool inScene;
    bool layout;
    uint32_t startVertex;
    uint32_t primitives;
};

class RefusedDrawTest : public DeviceTest, public ::testing::WithParamInterface<RefusedDraw> {};

TEST_P(RefusedDrawTest, IsNotPassedOnOrLogged)
{
    auto vb = MakeTriangleBuffer();
    const RefusedDraw& c = GetParam();
    if (c.inScene)
        device->BeginScene();
    if (c.layout)
        device->SetFvf(gfx::Fvf::XYZ | gfx::Fvf::Diffuse);
    device->SetStreamSource(0, vb.get(), 0, sizeof(ColoredVertex));
    // Where both flags are true, the setup is complete and only the range can be the cause of the
    // refusal.
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::TriangleList, c.startVertex, c.primitives), Result::InvalidCall);
    EXPECT_EQ(Log().Count(DrawLogKind::Draw), 0u);
}

// A triangle from vertex 1 ends at 4, and two triangles need 6 vertices, but there are 3. In 32
// bits, 0xFFFFFFFE + 3 wraps to 1, and 0x55555556 * 3 wraps to 2; both would look as if they fit,
// so the range has to be worked out in a wider type or checked without overflow.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedDrawTest,
                         ::testing::Values(RefusedDraw{"outsideScene", false, true, 0, 1},
                                           RefusedDraw{"noLayout", true, false, 0, 1},
                                           RefusedDraw{"pastTheBuffer", true, true, 1, 1},
                                           RefusedDraw{"twoTrianglesInThree", true, true, 0, 2},
                                           RefusedDraw{"zeroPrimitives", true, true, 0, 0},
                                           // Counts whose arithmetic wraps past 32 bits to a small, passing range.
                                           RefusedDraw{"startVertexWrapsAround", true, true, 0xFFFFFFFEu, 1},
                                           RefusedDraw{"primitiveCountWrapsAround", true, true, 0, 0x55555556u}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceTest, IndexedDrawsAreCheckedAgainstBothBuffers)
{
    auto vb = MakeTriangleBuffer();
    // Room for six 16-bit indices, or two triangles. They are all still zero during the first
    // draws.
    auto ib = device->CreateIndexBuffer(6 * 2, 0, gfx::Format::Index16, gfx::Pool::Managed);
    device->BeginScene();
    device->SetFvf(gfx::Fvf::XYZ | gfx::Fvf::Diffuse);
    device->SetStreamSource(0, vb.get(), 0, sizeof(ColoredVertex));
    EXPECT_EQ(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 3, 0, 1), Result::InvalidCall)
        << "no index buffer bound";
    device->SetIndices(ib.get());
    // The numbers after the type are base vertex, lowest index, vertex count, start index and
    // primitive count. Starting at 3 uses indices 3 to 5, the last there are; starting at 4 would
    // need a seventh. Base vertex 1 shifts the declared vertices 0 to 2 to 1 to 3, past the
    // buffer, and -1 shifts them below its start.
    EXPECT_EQ(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 3, 3, 1), Result::Ok);
    EXPECT_EQ(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 3, 4, 1), Result::InvalidCall);
    EXPECT_EQ(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 1, 0, 3, 0, 1), Result::InvalidCall);
    EXPECT_EQ(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, -1, 0, 3, 0, 1), Result::InvalidCall);
    EXPECT_EQ(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 3, 0xFFFFFFFFu, 1), Result::InvalidCall)
        << "a start index whose end wraps past 32 bits";
    // Of the six draws so far only one was accepted, and only that one may be in the log.
    ASSERT_EQ(Log().Count(DrawLogKind::Draw), 1u);
    EXPECT_EQ(Log().Entries().back().call.startIndex, 3u);

    // An index beyond the declared vertex range would read past the vertex buffer.
    auto* written = static_cast<uint16_t*>(ib->Lock(0, 0, 0));
    // The same draw with correct arguments now fails because of what the index buffer holds: 3
    // lies outside the declared range 0 to 2. So the contents of the indices are checked at the
    // draw, not just the sizes.
    written[1] = 3;
    ib->Unlock();
    EXPECT_EQ(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 3, 0, 1), Result::InvalidCall);
    EXPECT_EQ(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 1, 2, 0, 1), Result::InvalidCall)
        << "index 0 lies below the declared minimum";
}

TEST_F(DeviceTest, UserMemoryDrawsKeepACopyOfTheirVertices)
{
    // This draw takes its vertices from the caller's memory, which may change or vanish once the
    // call returns. The log therefore has to hold its own bytes.
    ColoredVertex line[2] = {{0, 0, 0, 0xFFFFFFFFu}, {5, 5, 0, 0xFF000000u}};
    device->BeginScene();
    device->SetFvf(gfx::Fvf::XYZ | gfx::Fvf::Diffuse);
    EXPECT_EQ(device->DrawPrimitiveUP(PrimitiveType::LineList, 1, line, sizeof(ColoredVertex)), Result::Ok);
    EXPECT_EQ(device->DrawPrimitiveUP(PrimitiveType::LineList, 1, line, 8), Result::InvalidCall)
        << "stride shorter than the layout";
    // 0x10000000 points of 16 bytes make 0x100000000 bytes, which wraps to 0 in 32 bits and would
    // pass for an empty range.
    EXPECT_EQ(device->DrawPrimitiveUP(PrimitiveType::PointList, 0x10000000u, line, sizeof(ColoredVertex)),
              Result::InvalidCall)
        << "vertex bytes beyond 32 bits";
    // Changed only after the draw, to show that the entry does not refer back to this array: its
    // copy must still say 5.
    line[1].x = 99;
    // The two refused draws left no entry, so the last one belongs to the first draw.
    const auto& entry = Log().Entries().back();
    ASSERT_EQ(entry.userVertices.size(), sizeof line);
    ColoredVertex copy[2];
    std::memcpy(copy, entry.userVertices.data(), sizeof copy);
    EXPECT_EQ(copy[1].x, 5.0f);
}

TEST_F(DeviceTest, ClearRectanglesAreClippedToTheViewport)
{
    // The viewport spans x 8 to 24 and y 4 to 12. The first rectangle, 0,0 to 12,10, is cut to 8,4
    // to 12,10; the second starts at x 30, beyond the right edge, and leaves no entry. With the
    // unrestricted clear that follows, three areas make two entries.
    device->SetViewport(math::Viewport(8, 4, 16, 8));
    gfx::Rect rects[2] = {{0, 0, 12, 10}, {30, 0, 40, 4}};  // the second lies outside
    device->Clear(gfx::ClearFlag::Target, rects, 2, 0, 1.0f, 0);
    device->Clear(gfx::ClearFlag::Target, nullptr, 0, 0, 1.0f, 0);
    ASSERT_EQ(Log().Count(DrawLogKind::Clear), 2u);
    const gfx::Rect& a = Log().Entries()[0].clearRect;
    EXPECT_EQ(a.left, 8);
    EXPECT_EQ(a.top, 4);
    EXPECT_EQ(a.right, 12);
    EXPECT_EQ(a.bottom, 10);
    const gfx::Rect& b = Log().Entries()[1].clearRect;
    EXPECT_EQ(b.right, 24);
    EXPECT_EQ(b.bottom, 12);
    // A clear that names nothing to clear is an error, not a call without effect.
    EXPECT_EQ(device->Clear(0, nullptr, 0, 0, 1.0f, 0), Result::InvalidCall);
}

TEST_F(DeviceTest, SceneBracketsMustPair)
{
    EXPECT_EQ(device->EndScene(), Result::InvalidCall);
    EXPECT_EQ(device->BeginScene(), Result::Ok);
    // The refused second BeginScene does not disturb the open scene: Present is still turned away
    // because of it, and EndScene still succeeds.
    EXPECT_EQ(device->BeginScene(), Result::InvalidCall);
    EXPECT_EQ(device->Present(), Result::InvalidCall);
    EXPECT_EQ(device->EndScene(), Result::Ok);
}

TEST_F(DeviceTest, NullReadBackShowsTheLastFullClear)
{
    // The null backend has no drawn pixels to return, so the image is filled with the colour of
    // the last clear of the whole back buffer. The far corner at 63,31 is checked to show that the
    // fill reaches the end.
    device->Clear(gfx::ClearFlag::Target, nullptr, 0, 0xFF336699u, 1.0f, 0);
    gfx::Image image;
    ASSERT_EQ(device->ReadBackBuffer(image), Result::Ok);
    EXPECT_EQ(image.Width(), 64u);
    EXPECT_EQ(image.Height(), 32u);
    EXPECT_EQ(image.PixelArgb(63, 31), 0xFF336699u);
}

// --- simulated loss -----------------------------------------------------------------------------------------

TEST_F(DeviceTest, ASimulatedLossAnswersLostThenNotResetUntilReset)
{
    EXPECT_EQ(device->TestCooperativeLevel(), gfx::CooperativeLevel::Ok);
    // Without an argument, one query answers Lost. From then on the answer is NotReset, however
    // often it is asked, until Reset succeeds.
    device->SimulateLoss();
    EXPECT_EQ(device->TestCooperativeLevel(), gfx::CooperativeLevel::Lost);
    EXPECT_EQ(device->TestCooperativeLevel(), gfx::CooperativeLevel::NotReset);
    EXPECT_EQ(device->TestCooperativeLevel(), gfx::CooperativeLevel::NotReset);
    EXPECT_EQ(device->Reset(device->GetPresentParams()), Result::Ok);
    EXPECT_EQ(device->TestCooperativeLevel(), gfx::CooperativeLevel::Ok);
}

TEST_F(DeviceTest, ALossCanAnswerLostForSeveralQueries)
{
    // The argument is the number of queries that answer Lost before the device says it can be
    // reset.
    device->SimulateLoss(3);
    for (int query = 0; query < 3; ++query)
        EXPECT_EQ(device->TestCooperativeLevel(), gfx::CooperativeLevel::Lost) << query;
    EXPECT_EQ(device->TestCooperativeLevel(), gfx::CooperativeLevel::NotReset);
}

// --- render targets -------------------------------------------------------------------------------------------

TEST_F(DeviceTest, ClearsAndDrawsGoToTheRenderTargetUntilTheBackBufferIsTakenAgain)
{
    auto target = device->CreateRenderTarget(16, 8, gfx::Format::X8R8G8B8);
    auto plain = device->CreateTexture(16, 8, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
    // The size matches, but only a texture made by CreateRenderTarget can be a target. This
    // refusal also leaves no Target entry, as the summary further down shows.
    EXPECT_EQ(device->SetRenderTarget(plain.get()), Result::InvalidCall);
    ASSERT_EQ(device->SetRenderTarget(target.get()), Result::Ok);
    EXPECT_EQ(device->GetRenderTarget(), target.get());
    // Setting a target moves the viewport to the target's full size, and going back to null
    // restores that of the back buffer. The clears below are limited accordingly, to 16 and 64
    // wide.
    EXPECT_EQ(device->GetViewport().width, 16u);
    EXPECT_EQ(device->GetViewport().height, 8u);
    device->Clear(gfx::ClearFlag::Target, nullptr, 0, 0xFFFF0000u, 1.0f, 0);
    ASSERT_EQ(device->SetRenderTarget(nullptr), Result::Ok);
    EXPECT_EQ(device->GetViewport().width, 64u);
    device->Clear(gfx::ClearFlag::Target, nullptr, 0, 0xFF00FF00u, 1.0f, 0);
    EXPECT_EQ(Log().Summary(), "Target Clear Target Clear");
    const auto& entries = Log().Entries();
    // Each entry names the target that was current at the time, with null standing for the back
    // buffer.
    EXPECT_EQ(entries[1].renderTarget, target.get());
    EXPECT_EQ(entries[1].clearRect.right, 16);
    EXPECT_EQ(entries[3].renderTarget, nullptr);
    gfx::Image image;
    device->ReadBackBuffer(image);
    EXPECT_EQ(image.PixelArgb(0, 0), 0xFF00FF00u) << "a target's clear is not the back buffer's";
}

TEST_F(DeviceTest, AResetOrTheTargetsDeathGivesTheBackBufferBack)
{
    auto target = device->CreateRenderTarget(16, 8, gfx::Format::X8R8G8B8);
    device->SetRenderTarget(target.get());
    // The target dies while it is bound. The device has to notice and fall back to the back
    // buffer, viewport included, or it would be left with a pointer to a dead texture.
    target.reset();
    EXPECT_EQ(device->GetRenderTarget(), nullptr);
    EXPECT_EQ(device->GetViewport().width, 64u);
    target = device->CreateRenderTarget(16, 8, gfx::Format::X8R8G8B8);
    device->SetRenderTarget(target.get());
    target.reset();
    device->SimulateLoss();
    // Even going back to the back buffer is refused during a loss.
    EXPECT_EQ(device->SetRenderTarget(nullptr), Result::DeviceLost);
    // The query is needed, not just a check: it makes the loss known, and Reset is refused before
    // that.
    device->TestCooperativeLevel();
    ASSERT_EQ(device->Reset(device->GetPresentParams()), Result::Ok);
    EXPECT_EQ(device->GetRenderTarget(), nullptr);
}

TEST_F(DeviceTest, NothingIsDrawnOrPresentedWhileLost)
{
    // Buffer, format and stream are all set up before the loss, so the loss alone explains the
    // refusals that follow.
    auto vb = MakeTriangleBuffer();
    device->SetFvf(gfx::Fvf::XYZ | gfx::Fvf::Diffuse);
    device->SetStreamSource(0, vb.get(), 0, sizeof(ColoredVertex));
    device->SimulateLoss();
    EXPECT_EQ(device->Clear(gfx::ClearFlag::Target, nullptr, 0, 0, 1.0f, 0), Result::DeviceLost);
    EXPECT_EQ(device->BeginScene(), Result::DeviceLost);
    // No scene is open here, because BeginScene failed. The answer is still DeviceLost and not
    // InvalidCall, so the loss is looked at before the scene.
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::DeviceLost);
    EXPECT_EQ(device->Present(), Result::DeviceLost);
    // None of the refused calls may leave an entry, which makes the summary empty.
    EXPECT_EQ(Log().Summary(), "");
    gfx::Result r = Result::Ok;
    EXPECT_FALSE(device->CreateRenderTarget(8, 8, gfx::Format::X8R8G8B8, &r));
    EXPECT_EQ(r, Result::DeviceLost);
    EXPECT_TRUE(device->CreateTexture(8, 8, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed))
        << "managed objects can still be made";
}

TEST_F(DeviceTest, ResetIsRefusedWhileDefaultPoolObjectsLive)
{
    // The target and the dynamic buffer belong to the default pool and must be released by their
    // owner before a Reset; the managed buffer may stay alive through it.
    auto target = device->CreateRenderTarget(16, 16, gfx::Format::X8R8G8B8);
    auto dynamic = device->CreateVertexBuffer(128, gfx::Usage::Dynamic, 0, gfx::Pool::Default);
    auto managed = device->CreateVertexBuffer(128, 0, 0, gfx::Pool::Managed);
    device->SimulateLoss();
    EXPECT_EQ(device->Reset(device->GetPresentParams()), Result::InvalidCall) << "before the loss was seen";
    device->TestCooperativeLevel();
    EXPECT_EQ(device->Reset(device->GetPresentParams()), Result::InvalidCall);
    // Released one at a time: with the dynamic buffer still alive the Reset has to fail, and only
    // after both are gone does it go through.
    target.reset();
    EXPECT_EQ(device->Reset(device->GetPresentParams()), Result::InvalidCall);
    dynamic.reset();
    EXPECT_EQ(device->Reset(device->GetPresentParams()), Result::Ok);
    EXPECT_NE(managed->Lock(0, 0, 0), nullptr) << "managed buffers survive a reset";
}

TEST_F(DeviceTest, AResetReturnsStatesToTheirDefaultsAndTakesTheNewSize)
{
    // A Reset does not need a loss first. It drops this change along with all other states, so a
    // caller has to set its states again afterwards.
    device->SetRenderState(RenderState::ZEnable, 0);
    gfx::PresentParams bigger = device->GetPresentParams();
    bigger.width = 128;
    bigger.height = 96;
    ASSERT_EQ(device->Reset(bigger), Result::Ok);
    EXPECT_EQ(device->GetRenderState(RenderState::ZEnable), 1u);
    // The viewport follows the new back buffer size instead of keeping the old 64 by 32.
    EXPECT_EQ(device->GetViewport().width, 128u);
    EXPECT_EQ(Log().Summary(), "Reset");
}

// --- layouts ------------------------------------------------------------------------------------------------

struct FvfCase {
    const char* name;
    uint32_t fvf;
    // Bytes per vertex in stream 0. It is not looked at when valid is false, since there is then
    // no layout to ask.
    uint32_t stride;
    bool pretransformed;
    bool valid;
};

class FvfLayoutTest : public ::testing::TestWithParam<FvfCase> {};

TEST_P(FvfLayoutTest, GivesTheExpectedStride)
{
    auto layout = gfx::VertexLayout::FromFvf(GetParam().fvf);
    // Stops the test if the layout exists when it should not, or the other way round; a missing
    // layout that was expected to be missing ends the test just below.
    ASSERT_EQ(layout != nullptr, GetParam().valid);
    if (!layout)
        return;
    EXPECT_EQ(layout->StreamStride(0), GetParam().stride);
    EXPECT_EQ(layout->IsPretransformed(), GetParam().pretransformed);
}

using namespace gfx::Fvf;
// The strides are sums of the parts: 12 for XYZ, 16 for XYZRHW, 12 for a normal, 4 for a colour
// and 8 for each texture coordinate pair. So 12 + 12 + 8 = 32, and 16 + 2 * 8 = 32 as well. A
// format needs exactly one kind of position, so having none or both gives no layout.
INSTANTIATE_TEST_SUITE_P(
    Formats, FvfLayoutTest,
    ::testing::Values(FvfCase{"xyzDiffuse", XYZ | Diffuse, 16, false, true},
                      FvfCase{"xyzrhwDiffuse", XYZRHW | Diffuse, 20, true, true},
                      FvfCase{"xyzNormalTex1", XYZ | Normal | Tex1, 32, false, true},
                      FvfCase{"xyzrhwTex2", XYZRHW | Tex2, 32, true, true},
                      FvfCase{"noPosition", Diffuse, 0, false, false},
                      FvfCase{"bothPositions", XYZ | XYZRHW, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VertexLayoutTest, ElementsAreCheckedAndOffsetsKept)
{
    using gfx::DeclType;
    using gfx::DeclUsage;
    // Each element gives stream, byte offset, type, usage and usage index. The last one starts at
    // 24 and takes 8 bytes, so the stride is 32.
    std::vector<gfx::VertexElement> quad = {{0, 0, DeclType::Float4, DeclUsage::PositionT, 0},
                                            {0, 16, DeclType::Float2, DeclUsage::TexCoord, 0},
                                            {0, 24, DeclType::Float2, DeclUsage::TexCoord, 1}};
    auto layout = gfx::VertexLayout::FromElements(quad);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->StreamStride(0), 32u);
    // Texture coordinates begin at location 3, so set 1 is at 4.
    EXPECT_EQ(gfx::VertexLayout::LocationOf(*layout->Find(DeclUsage::TexCoord, 1)), 4u);

    // Offset 32 is free, so the repeated pair of usage and index is the only thing wrong. The next
    // two lines use a stream number and a coordinate set beyond what a layout accepts.
    quad.push_back({0, 32, DeclType::Float2, DeclUsage::TexCoord, 1});
    EXPECT_FALSE(gfx::VertexLayout::FromElements(quad)) << "one usage twice";
    EXPECT_FALSE(gfx::VertexLayout::FromElements({{9, 0, DeclType::Float3, DeclUsage::Position, 0}}));
    EXPECT_FALSE(gfx::VertexLayout::FromElements({{0, 0, DeclType::Float2, DeclUsage::TexCoord, 7}}));
}

}  // namespace
}  // namespace gfxtest

namespace gfxtest {
namespace {

TEST(AttributeLocationTest, EachUsageHasItsFixedLocation)
{
    using gfx::DeclType;
    using gfx::DeclUsage;
    struct Case {
        DeclUsage usage;
        uint8_t index;
        uint32_t location;
    };
    // The two position usages share location 0, since a vertex has one or the other. Texture sets
    // 0 to 3 take 3 to 6, and the second colour is at 9, not beside the first.
    // AttributeLocation::Count is no location at all: it is the answer for a usage and index that
    // have none.
    const Case cases[] = {{DeclUsage::Position, 0, 0},     {DeclUsage::PositionT, 0, 0},
                          {DeclUsage::Normal, 0, 1},       {DeclUsage::Color, 0, 2},
                          {DeclUsage::TexCoord, 0, 3},     {DeclUsage::TexCoord, 3, 6},
                          {DeclUsage::BlendWeight, 0, 7},  {DeclUsage::BlendIndices, 0, 8},
                          {DeclUsage::Color, 1, 9},        {DeclUsage::Tangent, 0, 10},
                          {DeclUsage::TexCoord, 4, gfx::AttributeLocation::Count},
                          {DeclUsage::Normal, 1, gfx::AttributeLocation::Count}};
    for (const Case& c : cases) {
        // The type and offset are the same for every case, as the expected location depends on
        // usage and index alone.
        gfx::VertexElement e{0, 0, DeclType::Float2, c.usage, c.index};
        EXPECT_EQ(gfx::VertexLayout::LocationOf(e), c.location)
            << static_cast<int>(c.usage) << "/" << static_cast<int>(c.index);
    }
}

}  // namespace
}  // namespace gfxtest

namespace gfxtest {
namespace {

TEST(DeviceChoiceTest, NoWindowOrANullRequestGivesTheNullBackend)
{
    gfx::PresentParams params;
    // Without a window there is nothing to show a picture on, so the null backend is chosen even
    // though the caller did not ask for it.
    auto headless = gfx::Device::CreateForWindow(nullptr, params);
    ASSERT_TRUE(headless);
    EXPECT_EQ(headless->Kind(), gfx::BackendKind::Null);

    // The variable overrides the choice although a window pointer is given; the final 1 replaces
    // any value already set.
    setenv("GM_GFX_BACKEND", "null", 1);
    int notAWindow = 0;  // never touched: the null backend ignores it
    auto forced = gfx::Device::CreateForWindow(&notAWindow, params);
    // Removed before the ASSERT below, which leaves the test at once on failure and would
    // otherwise let the setting reach later tests in the same process.
    unsetenv("GM_GFX_BACKEND");
    ASSERT_TRUE(forced);
    EXPECT_EQ(forced->Kind(), gfx::BackendKind::Null);
}

}  // namespace
}  // namespace gfxtest
