// The free queue and live list behind the particle, emitter and beam pools.
#include "core/Renderer/PoolIndexList.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using tessel::PoolIndexList;

namespace {

// Moves slot numbers between a free queue and a live list and checks the order in which they come
// out. A new list of n slots queues 0 to n-1 and takes from the back, so n-1 is first out. Live
// walks the live list from First through Next until kNone, which gives the tests the order to
// compare.
std::vector<uint16_t> Live(const PoolIndexList& list)
{
    std::vector<uint16_t> order;
    for (uint16_t i = list.First(); i != PoolIndexList::kNone; i = list.Next(i))
        order.push_back(i);
    return order;
}

TEST(PoolIndexListTest, SlotsAreTakenFromTheBackAndListedInTakingOrder)
{
    PoolIndexList list(4);
    EXPECT_EQ(list.TakeFree(), 3);
    EXPECT_EQ(list.TakeFree(), 2);
    EXPECT_EQ(Live(list), (std::vector<uint16_t>{3, 2}));
    EXPECT_EQ(list.FreeCount(), 2);
    EXPECT_EQ(list.TakeFree(), 1);
    EXPECT_EQ(list.TakeFree(), 0);
    EXPECT_EQ(list.TakeFree(), PoolIndexList::kNone);
}

TEST(PoolIndexListTest, AReleasedSlotIsReusedFirstOrLastAsAsked)
{
    PoolIndexList list(4);
    list.TakeFree();  // 3
    list.TakeFree();  // 2
    list.Release(3, false);
    EXPECT_EQ(list.TakeFree(), 3);  // back of the queue: next out
    // The queue goes from 0, 1 to 3, 0, 1, and takes still come from the back.
    list.Release(3, true);
    EXPECT_EQ(list.TakeFree(), 1);  // front: after every other free slot
    EXPECT_EQ(list.TakeFree(), 0);
    EXPECT_EQ(list.TakeFree(), 3);
    list.Release(7, false);  // not a slot: nothing
    list.Release(2, false);
    list.Release(2, false);  // not live any more: nothing
    // Only the first release of 2 counted. Queuing it twice would hand one slot to two takers.
    EXPECT_EQ(list.FreeCount(), 1);
}

TEST(PoolIndexListTest, RecyclingTheOldestListsItOnceAtTheEnd)
{
    PoolIndexList list(3);
    for (int i = 0; i < 3; ++i)
        list.TakeFree();
    // The live order is 2, 1, 0. Recycling moves the head to the tail, giving 1, 0, 2 and then 0,
    // 2, 1, without passing through the free queue.
    EXPECT_EQ(list.RecycleOldest(), 2);
    EXPECT_EQ(list.RecycleOldest(), 1);
    EXPECT_EQ(Live(list), (std::vector<uint16_t>{0, 2, 1}));
    EXPECT_EQ(list.LiveCount(), 3);
    EXPECT_EQ(PoolIndexList(0).RecycleOldest(), PoolIndexList::kNone);
}

TEST(PoolIndexListTest, ASlotCanBeTakenByNumberWhileItIsFree)
{
    PoolIndexList list(5);
    // Takes 1 out of the middle of the queue, leaving 0, 2, 3, 4.
    EXPECT_TRUE(list.Take(1));
    EXPECT_FALSE(list.Take(1));
    EXPECT_FALSE(list.Take(9));
    // The other free slots keep their order.
    EXPECT_EQ(list.TakeFree(), 4);
    EXPECT_EQ(list.TakeFree(), 3);
    EXPECT_EQ(list.TakeFree(), 2);
    EXPECT_EQ(list.TakeFree(), 0);
}

TEST(PoolIndexListTest, ResetFreesEverySlot)
{
    PoolIndexList list(3);
    list.TakeFree();
    list.TakeFree();
    list.Reset();
    EXPECT_EQ(list.LiveCount(), 0);
    EXPECT_EQ(list.FreeCount(), 3);
    EXPECT_EQ(list.First(), PoolIndexList::kNone);
    // The same slot a new list of three gives first.
    EXPECT_EQ(list.TakeFree(), 2);
}

TEST(PoolIndexListTest, AWrappedQueueKeepsEverySlotOnce)
{
    PoolIndexList list(6);
    std::set<uint16_t> seen;
    // Of the 100 releases 42 go to the front while takes come from the back, so the ends of the
    // queue shift by seven times its capacity of 6.
    for (int round = 0; round < 50; ++round) {
        const uint16_t a = list.TakeFree(), b = list.TakeFree();
        list.Release(a, round % 2 == 0);
        list.Release(b, round % 3 == 0);
    }
    for (int i = 0; i < 6; ++i)
        seen.insert(list.TakeFree());
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(list.TakeFree(), PoolIndexList::kNone);
}

}  // namespace
