#include "gravelmarch/Protocol/GameStateUpdate.h"

#include <climits>
#include <string>
#include <vector>

#include "core/LuaLookup.h"
#include "core/Network/BitStream.h"
#include "core/Network/PacketBuffer.h"
#include "core/Renderer/RenderNode.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Protocol/GameStatePart.h"
#include "gravelmarch/Protocol/GameStateReport.h"

namespace {

const tessel::LuaKey kOverwriteUpdate("FLAG_OVERWRITE_UPDATE");
const tessel::LuaKey kDeltaUpdate("FLAG_DELTA_UPDATE");
const tessel::LuaKey kDestroyUnit("FLAG_DESTROY_UNIT");
// Spelt so on purpose: a kind equal to it clears the world first. The content leaves it undefined.
const tessel::LuaKey kClearingUpdate("FLAG_ORVERWRITE_UPDATE");

std::int8_t SignedByte(int value)
{
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(value & 0xFF));
}

ObjectManager& Objects()
{
    return tessel::Singleton<ObjectManager>::Instance();
}

// Ids the world can hold: -1 (the world gives the next id) or one its counter can pass.
bool IsAcceptedId(std::int32_t id)
{
    return id >= -1 && id != INT_MAX;
}

// Appends up to `count` records, never more than the rest of the stream can hold. False when the
// stream held fewer than it announced.
template <class Record>
bool ReadRecords(tessel::BitStream& stream, std::int32_t count, void (GameStateSnapshot::*add)(const Record&),
                 GameStateSnapshot& into)
{
    if (stream.IsExhausted())
        return false;
    if (count <= 0)
        return true;
    const std::uint32_t left = stream.GetEnd() > stream.GetCursor() ? stream.GetEnd() - stream.GetCursor() : 0;
    const std::int64_t room = left / Record::kMinBits;
    for (std::int64_t i = 0; i < count && i < room; ++i) {
        Record record;
        record.ReadBits(stream);
        if (stream.IsExhausted())
            return false;
        if (IsAcceptedId(record.GetObjectId()))
            (into.*add)(record);
    }
    return count <= room;
}

// Merges the record into its stored state and gives that state, or null for a kind that is neither.
template <class Record>
Record* Merge(std::map<int, Record>& stored, const Record& record, bool full, bool delta)
{
    if (!full && !delta)
        return nullptr;
    auto found = stored.try_emplace(record.GetObjectId(), record);
    if (!found.second) {
        if (full)
            found.first->second = record;
        else
            found.first->second += record;
    }
    return &found.first->second;
}

// Merges every record of a list into its stored state and applies that state; a destroy record's
// state is applied and then forgotten.
template <class Record, class ApplyState>
void MergeAndApply(const std::vector<Record>& records, std::map<int, Record>& stored, bool full, bool delta,
                   ApplyState apply)
{
    const std::int8_t destroy = SignedByte(tessel::GetLuaInt(kDestroyUnit));
    for (const Record& record : records) {
        const Record* state = Merge(stored, record, full, delta);
        if (state == nullptr)
            continue;
        apply(*state);
        if (record.GetRecordFlag() == destroy)
            stored.erase(record.GetObjectId());
    }
}

}  // namespace

bool GameStateUpdate::Execute(tessel::Packet& received)
{
    if (GetGame() == nullptr)
        return false;
    GameStatePart part = GameStatePart::Read(received.Payload());
    // A blob that runs past the payload was refused whole, and reading went past the bytes that came.
    const bool blobArrived = received.Payload().GetCursor() <= received.Payload().GetSize();
    if (!Collect(part) || !blobArrived)
        GetGame()->ReportFault("The server sent part " + std::to_string(part.part) + " of snapshot " +
                               std::to_string(part.sequence) +
                               " with fewer records than it announces; the missing ones were left out.");
    if (!part.IsLast())
        return true;
    Apply(part.kind);
    m_collecting.Clear();
    EchoThroughHandler();
    return true;
}

bool GameStateUpdate::Collect(GameStatePart& part)
{
    m_lastSequence = static_cast<std::int32_t>(part.sequence);
    tessel::BitStream& stream = part.records;
    bool complete = true;
    if (part.part == 1)
        complete = ReadRecords<HeroState>(stream, stream.ReadInt(), &GameStateSnapshot::AddHeroState, m_collecting);
    if (complete)
        complete = ReadRecords<ObjectState>(stream, stream.ReadInt(), &GameStateSnapshot::AddObjectState, m_collecting);
    return complete;
}

void GameStateUpdate::Apply(std::int8_t kind)
{
    ObjectManager& objects = Objects();
    // Objects that scripts remove while records are applied are freed only afterwards.
    ObjectManager::DeletionDeferral deferral(objects);
    if (kind == tessel::GetLuaInt(kClearingUpdate)) {
        objects.ClearAllObjects();
        m_heroes.clear();
        m_objects.clear();
    }
    const bool full = kind == tessel::GetLuaInt(kOverwriteUpdate);
    const bool delta = kind == tessel::GetLuaInt(kDeltaUpdate);
    MergeAndApply(m_collecting.GetHeroStates(), m_heroes, full, delta,
                  [&objects](const HeroState& state) { objects.ApplyHeroState(state); });
    MergeAndApply(m_collecting.GetObjectStates(), m_objects, full, delta,
                  [&objects](const ObjectState& state) { objects.ApplyObjectState(state); });
    if (full)
        objects.ApplyGameState(m_collecting.GetObjectStates());
}

bool GameStateUpdate::Send()
{
    if (GetGame() == nullptr)
        return false;
    GameStateReport report;
    report.lastSequence = m_lastSequence;
    const std::int32_t heroId = GetGame()->GetHeroId();
    const IBaseObject* hero = heroId >= 0 ? Objects().AccessObject(heroId) : nullptr;
    if (hero != nullptr) {
        report.heroId = hero->GetObjectID();
        report.x = hero->GetPositionX();
        report.z = hero->GetPositionZ();
        const tessel::RenderNode* node = hero->GetRenderNode();
        const math::Vector3 look = node != nullptr ? node->GetTransform().GetLook() : math::Vector3();
        report.facingX = look.x;
        report.facingZ = look.z;
        report.animation = hero->GetAnimation();
    }
    tessel::PacketBuffer payload;
    report.Write(payload);
    OwnPacket().SetPayload(payload);
    return SendPrepared();
}
