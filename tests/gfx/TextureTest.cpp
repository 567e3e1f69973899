/*
 * Checks the texture rules of a gfx device: level counts, locking, formats, pools, binding and
 * ownership. Each test makes its textures through the fixture's device, then reads the results
 * back from return codes, locked memory or the level data. A lock must be closed before the same
 * level is locked again, so the tests pair the calls in order. The parameterised suite feeds one
 * bad lock per case through a single test body.
 */
#include "NullDeviceFixture.h"

namespace gfxtest {
namespace {

using gfx::Result;

class TextureTest : public NullDeviceTest {};

TEST_F(TextureTest, ManagedLevelsAreLockableAndKeepTheirPixels)
{
    auto texture = device->CreateTexture(8, 4, 0, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->LevelCount(), 4u);  // 8x4, 4x2, 2x1, 1x1
    // Levels count from 0, so of four levels index 2 is the 2x1 one and index 4 is already out of
    // range.
    gfx::SurfaceDesc desc;
    ASSERT_EQ(texture->GetLevelDesc(2, desc), Result::Ok);
    EXPECT_EQ(desc.width, 2u);
    EXPECT_EQ(desc.height, 1u);
    EXPECT_EQ(texture->GetLevelDesc(4, desc), Result::InvalidCall);

    gfx::LockedRect locked;
    // The sides are left, top, right, bottom. The pitch stays that of the whole level, 8 texels of
    // 4 bytes = 32, and bits points at texel (2, 1), which the later full lock finds at index 1 *
    // 8 + 2 = 10.
    gfx::Rect part{2, 1, 4, 3};
    ASSERT_EQ(texture->LockRect(0, locked, &part, 0), Result::Ok);
    EXPECT_EQ(locked.pitch, 32);
    auto* row = static_cast<uint32_t*>(locked.bits);
    row[0] = 0x11223344u;
    EXPECT_EQ(texture->LockRect(0, locked, nullptr, 0), Result::InvalidCall) << "already locked";
    ASSERT_EQ(texture->UnlockRect(0), Result::Ok);
    EXPECT_EQ(texture->UnlockRect(0), Result::InvalidCall);

    ASSERT_EQ(texture->LockRect(0, locked, nullptr, gfx::LockFlag::ReadOnly), Result::Ok);
    EXPECT_EQ(static_cast<uint32_t*>(locked.bits)[1 * 8 + 2], 0x11223344u);
    texture->UnlockRect(0);
}

struct BadLock {
    const char* name;
    gfx::Format format;
    uint32_t level;
    gfx::Rect rect;
};

class TextureBadLockTest : public NullDeviceTest, public ::testing::WithParamInterface<BadLock> {};

TEST_P(TextureBadLockTest, IsRefused)
{
    // One 8x8 level only, so level 1 does not exist.
    auto texture = device->CreateTexture(8, 8, 1, 0, GetParam().format, gfx::Pool::Managed);
    ASSERT_TRUE(texture);
    gfx::LockedRect locked;
    EXPECT_EQ(texture->LockRect(GetParam().level, locked, &GetParam().rect, 0), Result::InvalidCall);
    EXPECT_EQ(locked.bits, nullptr);
}

// Each case breaks one rule: right side 9 in a width of 8, left equal to right, a negative left,
// or a left side of 2 where DXT1 blocks start at multiples of 4.
INSTANTIATE_TEST_SUITE_P(Cases, TextureBadLockTest,
                         ::testing::Values(BadLock{"levelOutOfRange", gfx::Format::L8, 1, {0, 0, 1, 1}},
                                           BadLock{"rectPastTheEdge", gfx::Format::L8, 0, {4, 4, 9, 8}},
                                           BadLock{"emptyRect", gfx::Format::L8, 0, {4, 4, 4, 8}},
                                           BadLock{"negativeRect", gfx::Format::L8, 0, {-1, 0, 2, 2}},
                                           BadLock{"unalignedBlock", gfx::Format::DXT1, 0, {2, 0, 8, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextureTest, CompressedLocksAddressWholeBlocks)
{
    auto texture = device->CreateTexture(8, 8, 1, 0, gfx::Format::DXT5, gfx::Pool::Managed);
    gfx::LockedRect locked;
    // A DXT5 block is 4x4 texels in 16 bytes, so a row of two blocks is 32 bytes and this block
    // starts at 32 + 16 = 48.
    gfx::Rect secondRowSecondBlock{4, 4, 8, 8};
    ASSERT_EQ(texture->LockRect(0, locked, &secondRowSecondBlock, 0), Result::Ok);
    EXPECT_EQ(locked.pitch, 32);
    EXPECT_EQ(static_cast<uint8_t*>(locked.bits) - texture->Level(0)->data.data(), 48);
    texture->UnlockRect(0);
}

TEST_F(TextureTest, RenderTargetsLiveInTheDefaultPoolAndCannotBeLocked)
{
    // Starts as Ok, so the check below proves that the failed creation wrote its reason.
    gfx::Result r = Result::Ok;
    EXPECT_FALSE(device->CreateTexture(8, 8, 1, gfx::Usage::RenderTarget, gfx::Format::X8R8G8B8,
                                       gfx::Pool::Managed, &r));
    EXPECT_EQ(r, Result::InvalidCall);
    auto target = device->CreateRenderTarget(8, 8, gfx::Format::X8R8G8B8);
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->IsRenderTarget());
    gfx::LockedRect locked;
    EXPECT_EQ(target->LockRect(0, locked, nullptr, 0), Result::InvalidCall);
    EXPECT_EQ(device->CopyBackBufferTo(*target), Result::Ok);
    auto plain = device->CreateTexture(8, 8, 1, 0, gfx::Format::X8R8G8B8, gfx::Pool::Managed);
    EXPECT_EQ(device->CopyBackBufferTo(*plain), Result::InvalidCall);
}

TEST_F(TextureTest, ImagesGetTheirMissingLevelsBoxFiltered)
{
    gfx::Image image;
    image.format = gfx::Format::L8;
    // The single texel of level 1 is the mean, (0 + 100 + 200 + 100) / 4 = 100. A level count of 0
    // asks for the full chain, 1 for the given level alone.
    image.levels.push_back(gfx::ImageLevel{2, 2, {0, 100, 200, 100}});
    auto texture = device->CreateTextureFromImage(image, 0, gfx::Pool::Managed);
    ASSERT_TRUE(texture);
    ASSERT_EQ(texture->LevelCount(), 2u);
    EXPECT_EQ(texture->Level(1)->data[0], 100);

    auto single = device->CreateTextureFromImage(image, 1, gfx::Pool::Managed);
    EXPECT_EQ(single->LevelCount(), 1u);
}

TEST_F(TextureTest, DestroyingABoundTextureUnbindsIt)
{
    auto texture = device->CreateTexture(2, 2, 1, 0, gfx::Format::A8, gfx::Pool::Managed);
    device->SetTexture(3, texture.get());
    EXPECT_EQ(device->GetTexture(3), texture.get());
    // The texture dies while still bound to stage 3, and the stage must not keep a dangling
    // pointer.
    texture.reset();
    EXPECT_EQ(device->GetTexture(3), nullptr);
}

TEST_F(TextureTest, ATextureOfAnotherDeviceIsRefused)
{
    gfx::PresentParams params;
    auto other = gfx::Device::Create(gfx::BackendKind::Null, nullptr, params);
    // Declared after its device, so it is destroyed first.
    auto foreign = other->CreateTexture(2, 2, 1, 0, gfx::Format::A8, gfx::Pool::Managed);
    EXPECT_EQ(device->SetTexture(0, foreign.get()), Result::InvalidCall);
}

}  // namespace
}  // namespace gfxtest
