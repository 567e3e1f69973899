/*
 * Hands out slot indices from a fixed range, keeping each one either in a ring of free slots or on
 * a doubly linked live list. TakeFree and Take move a slot from the ring to the end of the live
 * list, and Release unlinks it and queues it again. Append and Unlink check nothing themselves, so
 * the public methods test the index before calling them.
 */
#include "core/Renderer/PoolIndexList.h"

namespace tessel {

// m_capacity is declared first, so the vectors are sized from the adjusted value: a request for
// 65,535 slots gets 65,534.
PoolIndexList::PoolIndexList(uint16_t capacity)
    : m_capacity(capacity == kNone ? kNone - 1 : capacity),
      m_free(m_capacity),
      m_next(m_capacity, kNone),
      m_previous(m_capacity, kNone),
      m_live(m_capacity, 0)
{
    Reset();
}

void PoolIndexList::Reset()
{
    m_freeStart = 0;
    m_freeCount = 0;
    m_head = m_tail = kNone;
    m_liveCount = 0;
    for (uint16_t i = 0; i < m_capacity; ++i) {
        m_next[i] = m_previous[i] = kNone;
        m_live[i] = 0;
        PushFreeBack(i);
    }
}

uint16_t PoolIndexList::TakeFree()
{
    if (m_freeCount == 0)
        return kNone;
    // The count drops first, so start plus count names the last queued entry: after Reset with 150
    // slots that is position 149, holding index 149.
    --m_freeCount;
    const uint16_t index = m_free[(m_freeStart + m_freeCount) % m_capacity];
    Append(index);
    return index;
}

bool PoolIndexList::Take(uint16_t index)
{
    if (index >= m_capacity || m_live[index] != 0)
        return false;
    for (uint16_t i = 0; i < m_freeCount; ++i) {
        uint16_t& slot = m_free[(m_freeStart + i) % m_capacity];
        if (slot != index)
            continue;
        // The entries behind it close the gap, so the others keep their order.
        const uint16_t last = static_cast<uint16_t>(m_freeCount - 1);
        for (uint16_t j = i; j < last; ++j)
            m_free[(m_freeStart + j) % m_capacity] = m_free[(m_freeStart + j + 1) % m_capacity];
        --m_freeCount;
        Append(index);
        return true;
    }
    return false;
}

uint16_t PoolIndexList::RecycleOldest()
{
    const uint16_t index = m_head;
    if (index == kNone)
        return kNone;
    // Taken off the front before it goes on the end, so the slot is never listed twice.
    Unlink(index);
    Append(index);
    return index;
}

void PoolIndexList::Release(uint16_t index, bool reuseLast)
{
    // A slot that is not live is ignored, so releasing it twice cannot queue it twice.
    if (!IsLive(index))
        return;
    Unlink(index);
    if (reuseLast)
        PushFreeFront(index);
    else
        PushFreeBack(index);
}

void PoolIndexList::Append(uint16_t index)
{
    m_previous[index] = m_tail;
    m_next[index] = kNone;
    if (m_tail == kNone)
        m_head = index;
    else
        m_next[m_tail] = index;
    m_tail = index;
    m_live[index] = 1;
    ++m_liveCount;
}

void PoolIndexList::Unlink(uint16_t index)
{
    const uint16_t previous = m_previous[index];
    const uint16_t next = m_next[index];
    if (previous == kNone)
        m_head = next;
    else
        m_next[previous] = next;
    if (next == kNone)
        m_tail = previous;
    else
        m_previous[next] = previous;
    m_next[index] = m_previous[index] = kNone;
    m_live[index] = 0;
    --m_liveCount;
}

void PoolIndexList::PushFreeBack(uint16_t index)
{
    m_free[(m_freeStart + m_freeCount) % m_capacity] = index;
    ++m_freeCount;
}

void PoolIndexList::PushFreeFront(uint16_t index)
{
    // Capacity is added before 1 is subtracted so the start wraps instead of going negative: from
    // 0 with 150 slots it becomes 149.
    m_freeStart = static_cast<uint16_t>((m_freeStart + m_capacity - 1) % m_capacity);
    m_free[m_freeStart] = index;
    ++m_freeCount;
}

}  // namespace tessel
