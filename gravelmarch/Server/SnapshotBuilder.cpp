#include "gravelmarch/Server/SnapshotBuilder.h"

#include <algorithm>
#include <iostream>

#include "core/LuaLookup.h"
#include "core/Network/BitStream.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/PowerCell.h"
#include "gravelmarch/Protocol/GameStatePart.h"

namespace {

const tessel::LuaKey kOverwriteUpdate("FLAG_OVERWRITE_UPDATE");
const tessel::LuaKey kDeltaUpdate("FLAG_DELTA_UPDATE");
const tessel::LuaKey kCreateUnit("FLAG_CREATE_UNIT");
const tessel::LuaKey kCheckUnit("FLAG_CHECK_UNIT");
const tessel::LuaKey kNoFlag("NO_FLAG");
const tessel::LuaKey kClassHeroUnit("CLASS_HERO_UNIT");
const tessel::LuaKey kPowerCell("POWER_CELL");

constexpr std::uint32_t kMaxStreamBits = SnapshotBuilder::kMaxStreamBytes * 8;

std::int8_t KindByte(const tessel::LuaKey& kind)
{
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(tessel::GetLuaInt(kind) & 0xFF));
}

std::uint32_t CountBits(std::int32_t count)
{
    return tessel::BitStream::kLengthBits + tessel::BitStream::CodeWidth(count);
}

// What one part carries: every hero or none, the object records [begin, end), and the object
// count it writes (negative where a part exists only for the heroes).
struct PartPlan {
    bool heroes;
    std::size_t begin;
    std::size_t end;
    std::int32_t count;
};

// The records' sizes in bits, so parts are planned before a bit is written. A record is counted
// only when the most its part could take would not fit: with 20 object records that is only ever
// the first part, and only because of the heroes.
class RecordBits {
public:
    explicit RecordBits(const GameStateSnapshot& snapshot)
        : m_snapshot(snapshot), m_objects(snapshot.GetObjectStates().size(), kNotCounted)
    {
    }

    bool Fits(const PartPlan& part) const { return WorstCase(part) <= kMaxStreamBits || Of(part) <= kMaxStreamBits; }

    std::uint32_t Of(const PartPlan& part) const
    {
        std::uint32_t bits = tessel::BitStream::kHeaderBits + CountBits(part.count) + (part.heroes ? Heroes() : 0);
        for (std::size_t i = part.begin; i < part.end; ++i)
            bits += Object(i);
        return bits;
    }

    std::size_t ObjectCount() const { return m_objects.size(); }

private:
    static constexpr std::uint32_t kNotCounted = 0;

    std::uint32_t WorstCase(const PartPlan& part) const
    {
        const std::size_t heroes = part.heroes ? m_snapshot.GetHeroStates().size() : 0;
        return tessel::BitStream::kHeaderBits + CountBits(part.count) +
               (part.heroes ? CountBits(static_cast<std::int32_t>(heroes)) : 0) +
               static_cast<std::uint32_t>(heroes * HeroState::kMaxBits + (part.end - part.begin) * ObjectState::kMaxBits);
    }

    std::uint32_t Heroes() const
    {
        if (m_heroes == kNotCounted) {
            m_heroes = CountBits(static_cast<std::int32_t>(m_snapshot.GetHeroStates().size()));
            for (const HeroState& hero : m_snapshot.GetHeroStates())
                m_heroes += hero.BitCount();
        }
        return m_heroes;
    }

    std::uint32_t Object(std::size_t i) const
    {
        if (m_objects[i] == kNotCounted)
            m_objects[i] = m_snapshot.GetObjectStates()[i].BitCount();
        return m_objects[i];
    }

    const GameStateSnapshot& m_snapshot;
    mutable std::uint32_t m_heroes = kNotCounted;  // the hero count and every hero record
    mutable std::vector<std::uint32_t> m_objects;
};

// Heroes count toward the parts but do not shift the objects: part i holds objects 20i..20i+19.
// An empty snapshot still makes one part.
std::vector<PartPlan> StandardPlan(std::size_t heroCount, std::size_t objectCount)
{
    const std::size_t per = SnapshotBuilder::kRecordsPerPart;
    const std::size_t parts = std::max<std::size_t>(1, (heroCount + objectCount + per - 1) / per);
    std::vector<PartPlan> plan;
    plan.reserve(parts);
    for (std::size_t i = 0; i < parts; ++i) {
        const std::size_t first = per * i;
        const std::size_t last = std::min(first + per, objectCount);
        const auto count = static_cast<std::int32_t>(static_cast<std::int64_t>(last) - static_cast<std::int64_t>(first));
        const std::size_t begin = std::min(first, objectCount);
        plan.push_back({i == 0, begin, std::max(begin, last), count});
    }
    return plan;
}

bool Fits(const std::vector<PartPlan>& plan, const RecordBits& bits)
{
    return std::all_of(plan.begin(), plan.end(), [&bits](const PartPlan& part) { return bits.Fits(part); });
}

// Parts filled in turn with up to 20 object records each, as many as fit; the heroes all go in
// the first. Used only when the standard parts would overflow (extreme values in many records).
std::vector<PartPlan> PackedPlan(const RecordBits& bits)
{
    std::vector<PartPlan> plan;
    PartPlan part{true, 0, 0, 0};
    const std::size_t objectCount = bits.ObjectCount();
    while (true) {
        PartPlan grown{part.heroes, part.begin, part.end + 1, part.count + 1};
        const bool full = static_cast<std::size_t>(part.count) == SnapshotBuilder::kRecordsPerPart;
        if (part.end < objectCount && !full && bits.Fits(grown)) {
            part = grown;
            continue;
        }
        plan.push_back(part);
        if (part.end >= objectCount)
            return plan;
        part = PartPlan{false, part.end, part.end, 0};
    }
}

template <class Record>
void WriteRecords(const std::vector<Record>& records, std::size_t begin, std::size_t end, tessel::BitStream& stream)
{
    for (std::size_t i = begin; i < end; ++i)
        records[i].WriteBits(stream);
}

}  // namespace

void SnapshotBuilder::RestartForcedFullCycle()
{
    m_timer.Reset();
    m_forcedFull = 0;
}

bool SnapshotBuilder::Holds(std::int32_t sequence) const
{
    // Sequences in the ring follow each other without a gap.
    if (m_ring.empty())
        return false;
    return sequence >= m_ring.front().GetId() && sequence <= m_ring.back().GetId();
}

SnapshotBuilder::Choice SnapshotBuilder::Choose(std::int32_t acknowledged) const
{
    const std::int8_t full = KindByte(kOverwriteUpdate);
    if (acknowledged == -1)
        return {full, tessel::GetLuaInt(kCreateUnit), nullptr};
    // An acknowledgement the ring cannot answer (older than its oldest, newer than its newest, or
    // any while it is empty) gets the whole world, as one that fell out of the ring does.
    if (!Holds(acknowledged))
        return {full, tessel::GetLuaInt(kCheckUnit), nullptr};
    const auto index = static_cast<std::size_t>(acknowledged - m_ring.front().GetId());
    return {KindByte(kDeltaUpdate), tessel::GetLuaInt(kNoFlag), &m_ring[index]};
}

void SnapshotBuilder::ApplyForcedFull(Choice& choice, int connectedPlayers)
{
    if (m_timer.GetElapsedSeconds() <= kForcedFullSeconds)
        return;
    choice.kind = KindByte(kOverwriteUpdate);
    choice.base = nullptr;
    // At least (not exactly) the players connected: with one fewer player than replies already
    // counted, equality would never come and every later snapshot would be full.
    if (++m_forcedFull >= connectedPlayers)
        RestartForcedFullCycle();
}

std::vector<tessel::PacketBuffer> SnapshotBuilder::BuildAndSplit(std::int32_t acknowledged, int connectedPlayers)
{
    ++m_sequence;
    Choice choice = Choose(acknowledged);
    ApplyForcedFull(choice, connectedPlayers);
    const GameStateSnapshot snapshot = Capture(choice.recordFlag);
    // The difference is taken before the push, which may drop the base from the ring.
    std::vector<tessel::PacketBuffer> parts;
    if (choice.base != nullptr) {
        GameStateSnapshot difference;
        snapshot.DiffChanges(difference, *choice.base);
        parts = BuildPackets(difference, choice.kind);
    } else {
        parts = BuildPackets(snapshot, choice.kind);
    }
    PushSnapshot(snapshot);
    return parts;
}

GameStateSnapshot SnapshotBuilder::Capture(int recordFlag) const
{
    const ObjectManager& objects = tessel::Singleton<ObjectManager>::Instance();
    const int heroClass = tessel::GetLuaInt(kClassHeroUnit);
    const int powerCellType = tessel::GetLuaInt(kPowerCell);
    GameStateSnapshot snapshot;
    snapshot.SetId(m_sequence);
    snapshot.Reserve(objects.GetHeroes().size(), objects.GetObjects().size());
    // The hero list is in filing order; a difference needs ascending ids.
    std::vector<const IBaseObject*> heroes(objects.GetHeroes().begin(), objects.GetHeroes().end());
    std::stable_sort(heroes.begin(), heroes.end(),
                     [](const IBaseObject* a, const IBaseObject* b) { return a->GetObjectID() < b->GetObjectID(); });
    for (const IBaseObject* hero : heroes) {
        HeroState record;
        record.FillFromObject(*hero);
        record.SetPacked(ObjectState::Pack(recordFlag, hero->GetObjectType(), hero->GetPlayerID(), 0));
        snapshot.AddHeroState(record);
    }
    for (const auto& entry : objects.GetObjects()) {
        const IBaseObject* object = entry.second;
        if (object == nullptr || object->GetObjectClass() == heroClass)
            continue;
        const auto* cell = object->GetObjectType() == powerCellType ? dynamic_cast<const PowerCell*>(object) : nullptr;
        ObjectState record;
        record.FillFromObject(*object);
        record.SetPacked(ObjectState::Pack(recordFlag, object->GetObjectType(), object->GetPlayerID(),
                                           cell != nullptr ? cell->GetCellCount() : 0));
        snapshot.AddObjectState(record);
    }
    return snapshot;
}

void SnapshotBuilder::PushSnapshot(const GameStateSnapshot& snapshot)
{
    if (m_ring.size() >= kRingSize)
        m_ring.pop_front();
    m_ring.push_back(snapshot);
}

std::vector<tessel::PacketBuffer> SnapshotBuilder::BuildPackets(const GameStateSnapshot& snapshot, std::int8_t kind)
{
    const std::vector<HeroState>& heroes = snapshot.GetHeroStates();
    const std::vector<ObjectState>& objects = snapshot.GetObjectStates();
    const RecordBits bits(snapshot);
    std::vector<PartPlan> plan = StandardPlan(heroes.size(), objects.size());
    if (!Fits(plan, bits))
        plan = PackedPlan(bits);
    if (plan.size() > kMaxParts || !Fits(plan, bits)) {
        std::cerr << "Snapshot " << snapshot.GetId() << " of " << snapshot.GetRecordCount()
                  << " records does not fit 255 parts; it is not sent\n";
        return {};
    }
    std::vector<tessel::PacketBuffer> payloads(plan.size());
    GameStatePart frame;
    frame.partCount = static_cast<std::int8_t>(static_cast<std::uint8_t>(plan.size()));
    frame.kind = kind;
    frame.sequence = static_cast<std::uint32_t>(snapshot.GetId());
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const PartPlan& part = plan[i];
        frame.part = static_cast<std::int8_t>(static_cast<std::uint8_t>(i + 1));
        frame.records.Reset();
        if (part.heroes) {
            frame.records.WriteInt(static_cast<std::int32_t>(heroes.size()));
            WriteRecords(heroes, 0, heroes.size(), frame.records);
        }
        frame.records.WriteInt(part.count);
        WriteRecords(objects, part.begin, part.end, frame.records);
        frame.Write(payloads[i]);
    }
    return payloads;
}
