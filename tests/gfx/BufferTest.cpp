/*
 * Checks how vertex and index buffers are locked, and what happens when a buffer or its device
 * goes away first. Lock returns a pointer into memory the buffer keeps itself, so written bytes
 * can be read through a later lock or through Data(). One lock may be open at a time, and Unlock
 * has to close it before the next. Each side also reacts to the other's end: a buffer loses its
 * device pointer, and a device drops its bindings.
 */
#include "NullDeviceFixture.h"

#include <cstring>

namespace gfxtest {
namespace {

using gfx::LockFlag::Discard;
using gfx::LockFlag::NoOverwrite;
using gfx::LockFlag::ReadOnly;

class BufferTest : public NullDeviceTest {};

TEST_F(BufferTest, WrittenBytesStayInTheShadowAndReadBack)
{
    auto vb = device->CreateVertexBuffer(64, gfx::Usage::Dynamic | gfx::Usage::WriteOnly, 0, gfx::Pool::Default);
    ASSERT_TRUE(vb);
    // Offset 16 and size 8 cover bytes 16 to 23, which the reads further down rely on.
    auto* bytes = static_cast<uint8_t*>(vb->Lock(16, 8, Discard));
    ASSERT_NE(bytes, nullptr);
    std::memset(bytes, 0xAB, 8);
    EXPECT_EQ(vb->Unlock(), gfx::Result::Ok);

    // Size 0 asks for everything from the offset on, here all 64 bytes. Bytes 15 and 24 are the
    // neighbours just outside the written range and must still be zero.
    const auto* read = static_cast<const uint8_t*>(vb->Lock(0, 0, ReadOnly));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read[15], 0);
    EXPECT_EQ(read[16], 0xAB);
    EXPECT_EQ(read[23], 0xAB);
    EXPECT_EQ(read[24], 0);
    EXPECT_EQ(vb->LastLockFlags(), ReadOnly);
    EXPECT_EQ(vb->Unlock(), gfx::Result::Ok);
    EXPECT_EQ(vb->LockCount(), 2u);
}

// One range asked of a 32-byte index buffer, where size 0 means the rest after the offset. The
// name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct LockCase {
    const char* name;
    uint32_t offset;
    uint32_t size;
    bool succeeds;
};

class BufferLockRangeTest : public NullDeviceTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(BufferLockRangeTest, RangesBeyondTheBufferAreRefused)
{
    auto ib = device->CreateIndexBuffer(32, 0, gfx::Format::Index16, gfx::Pool::Managed);
    ASSERT_TRUE(ib);
    void* p = ib->Lock(GetParam().offset, GetParam().size, NoOverwrite);
    EXPECT_EQ(p != nullptr, GetParam().succeeds);
    // A granted lock lies exactly offset bytes into Data(), even for offset 32, where nothing is
    // left to write.
    if (p)
        EXPECT_EQ(static_cast<uint8_t*>(p) - ib->Data(), static_cast<ptrdiff_t>(GetParam().offset));
}

// 16 + 16 ends at 32 and fits, while 16 + 17 = 33 is one byte too far. An offset equal to the size
// leaves an empty rest and is allowed; 33 is not.
INSTANTIATE_TEST_SUITE_P(Ranges, BufferLockRangeTest,
                         ::testing::Values(LockCase{"whole", 0, 0, true}, LockCase{"restFromOffset", 8, 0, true},
                                           LockCase{"exactEnd", 16, 16, true}, LockCase{"pastEnd", 16, 17, false},
                                           LockCase{"offsetAtEnd", 32, 0, true},
                                           LockCase{"offsetPastEnd", 33, 0, false},
                                           LockCase{"hugeSize", 4, 0xFFFFFFF0u, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BufferTest, ASecondLockBeforeUnlockFailsAndUnlockNeedsALock)
{
    auto vb = device->CreateVertexBuffer(16, 0, 0, gfx::Pool::Managed);
    EXPECT_EQ(vb->Unlock(), gfx::Result::InvalidCall);
    ASSERT_NE(vb->Lock(0, 0, 0), nullptr);
    // The refused second lock leaves the first one open, so the Unlock after it still succeeds.
    EXPECT_EQ(vb->Lock(0, 0, 0), nullptr);
    EXPECT_EQ(vb->Unlock(), gfx::Result::Ok);
}

TEST_F(BufferTest, BadCreationArgumentsGiveNoBuffer)
{
    gfx::Result r = gfx::Result::Ok;
    // An empty buffer is refused, and so is a colour format for indices. Failure shows twice, as
    // an empty pointer and in the optional result.
    EXPECT_FALSE(device->CreateVertexBuffer(0, 0, 0, gfx::Pool::Managed, &r));
    EXPECT_EQ(r, gfx::Result::InvalidCall);
    EXPECT_FALSE(device->CreateIndexBuffer(16, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, &r));
    EXPECT_EQ(r, gfx::Result::InvalidCall);
}

TEST_F(BufferTest, ABufferThatOutlivesItsDeviceKeepsItsBytesButCannotLock)
{
    auto vb = device->CreateVertexBuffer(8, 0, 0, gfx::Pool::Managed);
    auto* p = static_cast<uint8_t*>(vb->Lock(0, 0, 0));
    p[0] = 7;
    vb->Unlock();
    // The device goes first here, the reverse of the usual order. The buffer owns its bytes, so
    // Data() still works, but Lock needs a living device and returns null.
    device.reset();
    EXPECT_EQ(vb->GetDevice(), nullptr);
    EXPECT_EQ(vb->Data()[0], 7);
    EXPECT_EQ(vb->Lock(0, 0, 0), nullptr);
}

TEST_F(BufferTest, DestroyingABoundBufferUnbindsIt)
{
    auto vb = device->CreateVertexBuffer(48, 0, 0, gfx::Pool::Managed);
    auto ib = device->CreateIndexBuffer(12, 0, gfx::Format::Index16, gfx::Pool::Managed);
    device->SetStreamSource(0, vb.get(), 0, 12);
    device->SetIndices(ib.get());
    // The device was given bare pointers, so the dying buffers have to be taken out of its state;
    // otherwise a later draw would follow pointers to freed memory.
    vb.reset();
    ib.reset();
    EXPECT_EQ(device->State().streams[0].buffer, nullptr);
    EXPECT_EQ(device->State().indices, nullptr);
    EXPECT_EQ(device->LiveResourceCount(), 0u);
}

}  // namespace
}  // namespace gfxtest
