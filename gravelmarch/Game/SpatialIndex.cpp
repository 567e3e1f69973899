#include "gravelmarch/Game/SpatialIndex.h"

#include "core/Renderer/RenderNode.h"
#include "gravelmarch/Game/IBaseObject.h"

#include <cmath>

namespace {

// The slack added to a search radius: it covers the rounding of the caller's distance test and of
// the cell arithmetic many times over, at the cost of a few more candidates.
float Reach(float radius) { return radius * 1.0001f + 1.0f; }

bool Finite(float value) { return std::isfinite(value); }

// The cell of a coordinate already scaled to cells, held within the grid.
int ClampedCell(float scaled, int count)
{
    if (!(scaled >= 0.0f))
        return 0;
    return scaled >= count ? count - 1 : static_cast<int>(scaled);
}

}  // namespace

SpatialIndex::SpatialIndex(float minX, float minZ, float maxX, float maxZ, float cellSize)
    : m_minX(minX),
      m_minZ(minZ),
      m_inverseCell(1.0f / cellSize),
      m_columns(static_cast<int>(std::ceil((maxX - minX) / cellSize))),
      m_rows(static_cast<int>(std::ceil((maxZ - minZ) / cellSize))),
      m_everywhere(m_columns * m_rows)
{
    m_buckets.resize(static_cast<size_t>(m_everywhere) + 1);
}

SpatialIndex::~SpatialIndex()
{
    Clear();
}

void SpatialIndex::Insert(int id, IBaseObject* object)
{
    if (object == nullptr)
        return;
    Remove(id);
    int slot;
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        slot = static_cast<int>(m_entries.size());
        m_entries.emplace_back();
    }
    Entry& entry = m_entries[slot];
    entry = Entry();
    entry.object = object;
    entry.id = id;
    m_slotOfId[id] = slot;
    File(slot);
}

void SpatialIndex::Remove(int id)
{
    auto found = m_slotOfId.find(id);
    if (found == m_slotOfId.end())
        return;
    const int slot = found->second;
    m_slotOfId.erase(found);
    TakeFromBucket(slot);
    Entry& entry = m_entries[slot];
    StopWatching(entry);
    entry = Entry();
    m_freeSlots.push_back(slot);
}

void SpatialIndex::Clear()
{
    for (Entry& entry : m_entries) {
        if (entry.object != nullptr)
            StopWatching(entry);
    }
    m_entries.clear();
    m_freeSlots.clear();
    m_slotOfId.clear();
    for (std::vector<int>& bucket : m_buckets)
        bucket.clear();
    m_moved.clear();
}

bool SpatialIndex::AreaAround(const math::Vector3& centre, float radius, Area& area) const
{
    if (!(radius >= 0.0f) || !Finite(radius) || !Finite(centre.x) || !Finite(centre.y) || !Finite(centre.z))
        return false;
    area.reach = Reach(radius);
    area.firstColumn = CellColumn(centre.x - area.reach);
    area.lastColumn = CellColumn(centre.x + area.reach);
    area.firstRow = CellRow(centre.z - area.reach);
    area.lastRow = CellRow(centre.z + area.reach);
    const size_t cells = size_t(area.lastColumn - area.firstColumn + 1) * size_t(area.lastRow - area.firstRow + 1);
    return cells <= 2 * Size() + 64;
}

void SpatialIndex::PositionChanged(int slot)
{
    Entry& entry = m_entries[slot];
    if (entry.moved)
        return;
    entry.moved = true;
    m_moved.push_back(slot);
}

void SpatialIndex::Refresh()
{
    for (int slot : m_moved) {
        if (!m_entries[slot].moved)
            continue;  // removed since (or listed twice)
        m_entries[slot].moved = false;
        TakeFromBucket(slot);
        File(slot);
    }
    m_moved.clear();
    // An object filed before its initialiser made its node stands at the origin until then; once it
    // has a node, that node's transform is watched like any other.
    std::vector<int>& everywhere = m_buckets[m_everywhere];
    for (size_t i = 0; i < everywhere.size();) {
        const int slot = everywhere[i];
        if (m_entries[slot].watched || m_entries[slot].object->GetRenderNode() == nullptr) {
            ++i;
            continue;
        }
        TakeFromBucket(slot);  // the last of the bucket takes its place: look at index i again
        File(slot);
    }
}

void SpatialIndex::File(int slot)
{
    Entry& entry = m_entries[slot];
    tessel::RenderNode* node = entry.object->GetRenderNode();
    if (node != nullptr && !entry.watched) {
        node->GetTransform().WatchPosition(this, slot);
        entry.watched = true;
    }
    const math::Vector3& position = entry.object->GetPosition();
    entry.x = position.x;
    entry.z = position.z;
    entry.bucket = entry.watched ? BucketAt(position) : m_everywhere;
    std::vector<int>& bucket = m_buckets[entry.bucket];
    entry.place = static_cast<int>(bucket.size());
    bucket.push_back(slot);
}

void SpatialIndex::TakeFromBucket(int slot)
{
    Entry& entry = m_entries[slot];
    std::vector<int>& bucket = m_buckets[entry.bucket];
    const int last = bucket.back();
    bucket[entry.place] = last;
    m_entries[last].place = entry.place;
    bucket.pop_back();
    entry.bucket = -1;
    entry.place = -1;
}

void SpatialIndex::StopWatching(Entry& entry)
{
    if (!entry.watched)
        return;
    entry.object->GetRenderNode()->GetTransform().WatchPosition(nullptr, 0);
    entry.watched = false;
}

int SpatialIndex::BucketAt(const math::Vector3& position) const
{
    const float column = (position.x - m_minX) * m_inverseCell;
    const float row = (position.z - m_minZ) * m_inverseCell;
    // Written so that NaN fails too. A height that is not finite makes every distance from the
    // object one that is not a number, whatever its place on the plane.
    if (!(column >= 0.0f && column < m_columns && row >= 0.0f && row < m_rows) || !Finite(position.y))
        return m_everywhere;
    return static_cast<int>(row) * m_columns + static_cast<int>(column);
}

int SpatialIndex::CellColumn(float x) const
{
    return ClampedCell((x - m_minX) * m_inverseCell, m_columns);
}

int SpatialIndex::CellRow(float z) const
{
    return ClampedCell((z - m_minZ) * m_inverseCell, m_rows);
}
