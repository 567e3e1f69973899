#pragma once
// The bookkeeping of a fixed pool: which slots are free (a double-ended queue) and which are live (a list in
// the order they were taken). Everything is sized once, so taking and giving back slots never allocates.
// Indices are 16-bit, so a pool holds at most 65,535 slots.
#include <cstdint>
#include <vector>

namespace tessel {

class PoolIndexList {
public:
    static constexpr uint16_t kNone = 0xFFFF;

    // Every slot starts free, queued 0 upward, so the first taken from the back is the highest.
    explicit PoolIndexList(uint16_t capacity = 0);
    // Frees every slot again, in the starting order.
    void Reset();

    uint16_t Capacity() const { return m_capacity; }
    uint16_t FreeCount() const { return m_freeCount; }
    uint16_t LiveCount() const { return m_liveCount; }
    bool HasFree() const { return m_freeCount != 0; }

    // The slot at the back of the free queue, appended to the live list; kNone when none is free.
    uint16_t TakeFree();
    // That slot, when it is free, taken out of the free queue and appended to the live list; false otherwise.
    bool Take(uint16_t index);
    // The oldest live slot moved to the end of the live list (it is reused, listed once); kNone when none is live.
    uint16_t RecycleOldest();
    // Takes a live slot off the live list and queues it at the back (reused first) or the front (reused last).
    void Release(uint16_t index, bool reuseLast);

    // The live list, oldest first: for (i = First(); i != kNone; i = Next(i)).
    uint16_t First() const { return m_head; }
    uint16_t Next(uint16_t index) const { return m_next[index]; }
    bool IsLive(uint16_t index) const { return index < m_capacity && m_live[index] != 0; }

private:
    void Append(uint16_t index);
    void Unlink(uint16_t index);
    void PushFreeBack(uint16_t index);
    void PushFreeFront(uint16_t index);

    uint16_t m_capacity;
    // The free queue as a ring of m_capacity entries starting at m_freeStart.
    std::vector<uint16_t> m_free;
    uint16_t m_freeStart = 0;
    uint16_t m_freeCount = 0;
    // The live list, linked through the slots.
    std::vector<uint16_t> m_next;
    std::vector<uint16_t> m_previous;
    std::vector<uint8_t> m_live;
    uint16_t m_head = kNone;
    uint16_t m_tail = kNone;
    uint16_t m_liveCount = 0;
};

}  // namespace tessel
