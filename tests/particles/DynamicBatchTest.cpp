// Filling a dynamic vertex buffer a batch at a time, on the null device: where each batch goes, how it is
// locked, what is drawn, and where the next frame starts.
#include "core/Renderer/DirectX/DynamicBatch.h"
#include "tests/gfx/NullDeviceFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace {

namespace gfx = platform::gfx;

class DynamicBatchTest : public gfxtest::NullDeviceTest {
protected:
    static constexpr uint32_t kItemBytes = 24 * 6;

    void SetUp() override
    {
        NullDeviceTest::SetUp();
        buffer = device->CreateVertexBuffer(kCapacity * kItemBytes, gfx::Usage::Dynamic | gfx::Usage::WriteOnly,
                                            0, gfx::Pool::Default);
        ASSERT_TRUE(buffer);
        device->SetVertexLayout(gfx::VertexLayout::FromElements(
            {{0, 0, gfx::DeclType::Float3, gfx::DeclUsage::Position, 0},
             {0, 12, gfx::DeclType::Float2, gfx::DeclUsage::TexCoord, 0},
             {0, 20, gfx::DeclType::Color, gfx::DeclUsage::Color, 0}}));
        device->SetStreamSource(0, buffer.get(), 0, 24);
        ASSERT_EQ(device->BeginScene(), gfx::Result::Ok);
    }
    void TearDown() override { device->EndScene(); }

    // One pass writing `items` items, each filled with its number.
    void Pass(uint32_t items)
    {
        batch.Begin(*device, buffer.get());
        for (uint32_t i = 0; i < items; ++i) {
            uint8_t* item = batch.Next();
            ASSERT_NE(item, nullptr);
            std::memset(item, static_cast<int>(i & 0xFF), kItemBytes);
        }
        batch.End();
    }
    // (start vertex, triangles) of every draw so far.
    std::vector<std::pair<uint32_t, uint32_t>> Draws() const
    {
        std::vector<std::pair<uint32_t, uint32_t>> draws;
        for (const gfx::DrawLogEntry& e : device->GetDrawLog()->Entries())
            if (e.kind == gfx::DrawLogKind::Draw)
                draws.emplace_back(e.call.startVertex, e.call.primitiveCount);
        return draws;
    }

    static constexpr uint32_t kCapacity = 1500;
    std::unique_ptr<gfx::VertexBuffer> buffer;
    tessel::DynamicBatch batch{kCapacity, 250, kItemBytes, 6};
};

TEST_F(DynamicBatchTest, FullBatchesAreDrawnAsTheyFillAndThePassMovesOnAWholeBatch)
{
    Pass(600);
    EXPECT_EQ(Draws(), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 500}, {1500, 500}, {3000, 200}}));
    EXPECT_EQ(batch.WriteOffset(), 750u);
    // Item 260 of the pass sits at its place in the buffer.
    EXPECT_EQ(buffer->Data()[260 * kItemBytes], 260 & 0xFF);
}

TEST_F(DynamicBatchTest, WritingStartsOverAtTheFrontWithADiscard)
{
    Pass(0);
    EXPECT_EQ(buffer->LastLockFlags(), gfx::LockFlag::Discard);
    EXPECT_TRUE(Draws().empty());  // a pass with nothing draws nothing and still moves on
    EXPECT_EQ(batch.WriteOffset(), 250u);
    Pass(10);
    EXPECT_EQ(buffer->LastLockFlags(), gfx::LockFlag::NoOverwrite);
    for (int i = 0; i < 4; ++i)
        Pass(0);
    EXPECT_EQ(batch.WriteOffset(), 0u);  // 1500 is the capacity: back to the front
    Pass(1);
    EXPECT_EQ(buffer->LastLockFlags(), gfx::LockFlag::Discard);
    EXPECT_EQ(Draws().back(), (std::pair<uint32_t, uint32_t>{0, 2}));
}

TEST_F(DynamicBatchTest, MoreThanTheBufferHoldsWrapsWithinThePass)
{
    Pass(1750);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 7u);
    EXPECT_EQ(draws[5], (std::pair<uint32_t, uint32_t>{7500, 500}));
    EXPECT_EQ(draws[6], (std::pair<uint32_t, uint32_t>{0, 500}));
    EXPECT_EQ(batch.WriteOffset(), 250u);
}

TEST_F(DynamicBatchTest, WithoutABufferNothingIsWrittenOrDrawn)
{
    batch.Begin(*device, nullptr);
    EXPECT_EQ(batch.Next(), nullptr);
    batch.End();
    EXPECT_TRUE(Draws().empty());
}

}  // namespace
