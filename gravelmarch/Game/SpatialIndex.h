#pragma once
// The world's objects filed by where they stand on the x-z plane, for range searches that would
// otherwise look at every object. The index follows its objects as they move: it watches the
// transform of each object's render node, so a search always sees the positions of the moment,
// whoever moved an object and however (unit movement, collisions, scripts, snapshots).
//
// A search gives a superset of the objects within its radius (the caller applies its exact test);
// objects outside the grid, at positions that are not finite (any of x, y and z), or without a
// render node are in every search's answer.
//
//   SpatialIndex index(-1280, -1280, 1280, 1280, 32);
//   index.Insert(id, object);
//   if (!index.VisitNear(centre, radius, [](int id, IBaseObject* object) { ... }))
//       ...walk every object instead...
#include "core/Math/Transform.h"
#include "core/Math/Vector3.h"

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

class IBaseObject;

class SpatialIndex : private math::PositionWatcher {
public:
    using Candidate = std::pair<int, IBaseObject*>;  // id, object

    SpatialIndex(float minX, float minZ, float maxX, float maxZ, float cellSize);
    ~SpatialIndex();
    SpatialIndex(const SpatialIndex&) = delete;
    SpatialIndex& operator=(const SpatialIndex&) = delete;

    // Files the object under the id (an id already filed is re-filed with this object). The object
    // must be removed before it is deleted.
    void Insert(int id, IBaseObject* object);
    void Remove(int id);
    // Forgets every object (and stops watching them: call it while they still exist).
    void Clear();
    size_t Size() const { return m_slotOfId.size(); }

    // Calls visit(id, object), in no particular order, for every filed object that may lie within
    // the radius of the centre on the x-z plane, and for every object whose distance from any point
    // is not a number. False, visiting nothing, when the search cannot be bounded (a radius that is
    // negative or not finite, a centre that is not finite, or a radius so wide that walking every
    // object is cheaper). The visit must not move, file or remove objects.
    template <class Visit>
    bool VisitNear(const math::Vector3& centre, float radius, Visit visit);

private:
    // The cells a search covers, row and column ranges.
    struct Area {
        int firstColumn, lastColumn, firstRow, lastRow;
        float reach;
    };

    struct Entry {
        IBaseObject* object = nullptr;
        int id = -1;
        int bucket = -1;
        int place = -1;  // index in the bucket
        float x = 0.0f;  // where it stood when last filed
        float z = 0.0f;
        bool watched = false;
        bool moved = false;
    };

    void PositionChanged(int slot) override;
    // False when the search cannot be bounded (see VisitNear).
    bool AreaAround(const math::Vector3& centre, float radius, Area& area) const;
    // Files moved objects again and starts watching objects that have gained a render node.
    void Refresh();
    void File(int slot);
    void TakeFromBucket(int slot);
    void StopWatching(Entry& entry);
    int BucketAt(const math::Vector3& position) const;
    int CellColumn(float x) const;
    int CellRow(float z) const;

    std::vector<Entry> m_entries;
    std::vector<int> m_freeSlots;
    std::unordered_map<int, int> m_slotOfId;
    // The grid's cells row by row, then the bucket every search includes.
    std::vector<std::vector<int>> m_buckets;
    std::vector<int> m_moved;
    float m_minX;
    float m_minZ;
    float m_inverseCell;
    int m_columns;
    int m_rows;
    int m_everywhere;
};

template <class Visit>
bool SpatialIndex::VisitNear(const math::Vector3& centre, float radius, Visit visit)
{
    Area area;
    if (!AreaAround(centre, radius, area))
        return false;
    Refresh();
    const float reachSquared = area.reach * area.reach;
    for (int row = area.firstRow; row <= area.lastRow; ++row) {
        for (int column = area.firstColumn; column <= area.lastColumn; ++column) {
            for (int slot : m_buckets[static_cast<size_t>(row) * m_columns + column]) {
                const Entry& entry = m_entries[slot];
                const float dx = entry.x - centre.x, dz = entry.z - centre.z;
                if (dx * dx + dz * dz <= reachSquared)
                    visit(entry.id, entry.object);
            }
        }
    }
    for (int slot : m_buckets[m_everywhere])
        visit(m_entries[slot].id, m_entries[slot].object);
    return true;
}
