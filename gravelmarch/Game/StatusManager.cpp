/*
 * Owns the running statuses and takes them from start to end. ApplyStatus either refreshes a match
 * or builds a new status and hands it to AddStatus; Update and RemoveObjectStatuses gather indices
 * and let End undo and erase those entries. Gathering first keeps the vector unchanged while it is
 * being walked.
 */
#include "gravelmarch/Game/StatusManager.h"

#include "core/LuaLookup.h"
#include "gravelmarch/Game/BaseUnit.h"
#include "gravelmarch/Game/Status.h"
#include "gravelmarch/Game/StatusHaste.h"
#include "gravelmarch/Game/StatusSlow.h"

StatusManager::StatusManager() = default;
StatusManager::~StatusManager() = default;

void StatusManager::ApplyStatus(int type, int objectId)
{
    if (Status* running = FindStatus(type, objectId)) {
        running->Refresh();
        return;
    }
    // Undefined globals read as -1, so this type could otherwise match one of the tests below.
    if (type == -1)
        return;
    std::unique_ptr<Status> status;
    if (type == tessel::GetLuaInt("STATUS_HASTE"))
        status.reset(new StatusHaste(objectId));
    else if (type == tessel::GetLuaInt("STATUS_SLOW"))
        status.reset(new StatusSlow(objectId));
    if (status == nullptr || status->FindUnit() == nullptr)
        return;
    AddStatus(status.release());
}

Status* StatusManager::FindStatus(int type, int objectId) const
{
    for (const auto& status : m_statuses) {
        if (status->GetType() == type && status->GetObjectId() == objectId)
            return status.get();
    }
    return nullptr;
}

// Takes ownership of the pointer: the caller must pass one made with new and must not delete it.
void StatusManager::AddStatus(Status* status)
{
    if (status == nullptr)
        return;
    status->Start();
    m_statuses.emplace_back(status);
}

void StatusManager::Update()
{
    std::vector<std::size_t> ending;
    for (std::size_t i = 0; i < m_statuses.size(); ++i) {
        Status& status = *m_statuses[i];
        const BaseUnit* unit = status.FindUnit();
        if (unit == nullptr || status.HasExpired())
            ending.push_back(i);
        else
            status.Track(*unit);
    }
    End(ending);
}

void StatusManager::RemoveObjectStatuses(int objectId)
{
    std::vector<std::size_t> ending;
    for (std::size_t i = 0; i < m_statuses.size(); ++i) {
        if (m_statuses[i]->GetObjectId() == objectId)
            ending.push_back(i);
    }
    End(ending);
}

void StatusManager::Clear()
{
    // Remove is not called, but the destructors still run, which is where StatusHaste lets go of
    // its emitter.
    m_statuses.clear();
}

void StatusManager::End(const std::vector<std::size_t>& indices)
{
    // Goes backwards because erasing shifts later entries down: for indices 1 and 3, erasing 1
    // first would move entry 3 to 2.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
        Status& status = *m_statuses[*it];
        // Remove looks the unit up itself and does nothing once it is gone.
        status.Remove();
        m_statuses.erase(m_statuses.begin() + static_cast<std::ptrdiff_t>(*it));
    }
}
