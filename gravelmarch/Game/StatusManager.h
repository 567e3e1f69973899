#pragma once
// Every running status of the world, in the order they were added. A second status of the same
// type on the same unit only restarts the first one's timer. Expired statuses are removed (their
// changes undone) by Update; a status whose unit has left the world is dropped without touching
// anything. Both programs update it every frame; reached through
// tessel::Singleton<StatusManager>::Instance() (not visible to scripts).
#include <memory>
#include <vector>

class Status;

class StatusManager {
public:
    StatusManager();
    ~StatusManager();
    StatusManager(const StatusManager&) = delete;
    StatusManager& operator=(const StatusManager&) = delete;

    // STATUS_SLOW or STATUS_HASTE on a unit in the world; other types and missing units do nothing.
    void ApplyStatus(int type, int objectId);
    Status* FindStatus(int type, int objectId) const;
    // Starts the status and keeps it.
    void AddStatus(Status* status);
    void Update();
    // Ends every status of the unit now, undoing each (the last found first).
    void RemoveObjectStatuses(int objectId);
    // Forgets every status without touching any unit (a world being cleared).
    void Clear();

    std::size_t GetStatusCount() const { return m_statuses.size(); }

private:
    // Undoes (when the unit is still there) and deletes the statuses at the indices, last first.
    void End(const std::vector<std::size_t>& indices);

    std::vector<std::unique_ptr<Status>> m_statuses;
};
