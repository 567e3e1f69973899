#include "gravelmarch/Game/ObjectManager.h"

#include "core/LuaLookup.h"
#include "core/Renderer/OccupancyGrid.h"
#include "core/Renderer/ParticleSystemManager.h"
#include "core/Renderer/RenderNode.h"
#include "core/Renderer/Renderer.h"
#include "core/Renderer/Scene.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/BaseUnit.h"
#include "gravelmarch/Game/EnergyNode.h"
#include "gravelmarch/Game/EnergyUnit.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/FormationManager.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/ObjectTypes.h"
#include "gravelmarch/Game/PowerCell.h"
#include "gravelmarch/Game/ProjectileFactory.h"
#include "gravelmarch/Game/SpatialIndex.h"
#include "gravelmarch/Game/SpellManager.h"
#include "gravelmarch/Game/StatusManager.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <limits>
#include <optional>

namespace {

constexpr float kGridBound = 1280.0f;
constexpr float kGridHalfCell = 10.0f;
// Cells of the range searches' index: an engage range (40 to 50) spans three or four of them.
constexpr float kIndexCell = 32.0f;

// The enumerations the registry compares with, read anew at each comparison.
const tessel::LuaKey kClassPowerCell("CLASS_POWER_CELL");
const tessel::LuaKey kClassEnergyNode("CLASS_ENERGY_NODE");
const tessel::LuaKey kClassMainBase("CLASS_MAIN_BASE");
const tessel::LuaKey kClassHeroUnit("CLASS_HERO_UNIT");
const tessel::LuaKey kClassEnergyUnit("CLASS_ENERGY_UNIT");
const tessel::LuaKey kClassMeleeUnit("CLASS_MELEE_UNIT");
const tessel::LuaKey kClassFlyingUnit("CLASS_FLYING_UNIT");
const tessel::LuaKey kZombieBase("ZOMBIE_BASE");
const tessel::LuaKey kRobotBase("ROBOT_BASE");
const tessel::LuaKey kEnergyNode("ENERGY_NODE");
const tessel::LuaKey kPowerCellType("POWER_CELL");
const tessel::LuaKey kPickUpPowerCell("PICK_UP_POWER_CELL");
const tessel::LuaKey kExperienceRange("EXPERIENCE_RANGE");

bool IsClass(const IBaseObject* object, const tessel::LuaKey& classGlobal)
{
    return object->GetObjectClass() == tessel::GetLuaInt(classGlobal);
}

float DistanceSquared(const math::Vector3& a, const math::Vector3& b)
{
    return math::Vector3DistanceSquared(a, b);
}

// The classes that decide whether an object counts as alive, read once for a whole search.
struct Aliveness {
    int powerCell = tessel::GetLuaInt(kClassPowerCell);
    int energyNode = tessel::GetLuaInt(kClassEnergyNode);
    int mainBase = tessel::GetLuaInt(kClassMainBase);
};

// Power cells are never alive, nor unowned energy nodes, nor main bases at 0 health.
bool IsLiving(const IBaseObject& object, const Aliveness& classes)
{
    const int objectClass = object.GetObjectClass();
    if (objectClass == classes.powerCell || !object.IsAlive())
        return false;
    if (objectClass == classes.energyNode && object.GetPlayerID() == -1)
        return false;
    if (objectClass == classes.mainBase && object.GetCurrentHealth() == 0)
        return false;
    return true;
}

// The engage choice of one unit. Consider keeps the candidates that pass the tests that depend on
// the candidate alone, in any order; Best then gives the choice the walk in ascending id order
// makes: structures count until a unit has been taken, a candidate is taken at a distance no
// greater than the best so far, so among equal distances the later id wins. The enumerations are
// read at most once per search (no script runs while it searches), and only when a candidate is
// in range.
class EngageSearch {
public:
    using Candidate = ObjectManager::EngageCandidate;

    EngageSearch(const BaseUnit& unit, int unitId, std::vector<Candidate>& kept)
        : m_unitId(unitId),
          m_player(unit.GetPlayerID()),
          m_class(unit.GetObjectClass()),
          m_position(unit.GetPosition()),
          m_range(unit.GetStatEngageRange()),
          m_kept(kept)
    {
        m_kept.clear();
    }

    const math::Vector3& Position() const { return m_position; }
    float Range() const { return m_range; }

    // The cheap tests (self, owner, range) come first; every test only rejects, so the order
    // changes nothing but the cost.
    void Consider(int candidateId, const IBaseObject* candidate)
    {
        // Negative ids are never filed; the test keeps the search what ObjectAlive would say.
        if (candidate == nullptr || candidateId < 0 || candidateId == m_unitId || candidate->GetPlayerID() == m_player)
            return;
        const float distance = math::DistBetweenVecs(m_position, candidate->GetPosition());
        if (distance > m_range)
            return;
        const Enumerations& e = Read();
        if (!IsLiving(*candidate, e.aliveness))
            return;
        if (m_class == e.meleeClass && candidate->GetObjectClass() == e.flyingClass)
            return;
        const int type = candidate->GetObjectType();
        if (type == e.energyNode && candidate->GetPlayerID() == -1)
            return;
        const bool structure = type == e.zombieBase || type == e.robotBase || type == e.energyNode;
        m_kept.push_back({candidateId, distance, structure, 0.0f});
    }

    int Best()
    {
        // Structures first, in id order (there are few), each with the best distance of the walk
        // once it has passed them.
        const auto units = std::partition(m_kept.begin(), m_kept.end(), [](const Candidate& c) { return c.structure; });
        std::sort(m_kept.begin(), units, [](const Candidate& a, const Candidate& b) { return a.id < b.id; });
        float walked = kNothingYet;
        int structureChoice = -1;
        for (auto s = m_kept.begin(); s != units; ++s) {
            if (s->distance <= walked) {
                walked = s->distance;
                structureChoice = s->id;
            }
            s->bestSoFar = walked;
        }
        // The first unit the walk takes: one no farther than the best of the structures before it.
        const Candidate* first = nullptr;
        for (auto u = units; u != m_kept.end(); ++u) {
            if (u->distance <= BestBefore(u->id, units) && (first == nullptr || u->id < first->id))
                first = &*u;
        }
        if (first == nullptr)
            return structureChoice;
        // From it on only units count, each taken at no greater distance: the walk ends on the last
        // id of the least distance among the units from the first on.
        float bestDistance = first->distance;
        int best = first->id;
        for (auto u = units; u != m_kept.end(); ++u) {
            if (u->id > first->id && (u->distance < bestDistance || (u->distance == bestDistance && u->id > best))) {
                bestDistance = u->distance;
                best = u->id;
            }
        }
        return best;
    }

private:
    static constexpr float kNothingYet = std::numeric_limits<float>::max();

    // The walk's best distance just before it reaches the id: that after the last structure below it.
    float BestBefore(int id, std::vector<Candidate>::const_iterator structuresEnd) const
    {
        auto after = std::partition_point(m_kept.cbegin(), structuresEnd, [id](const Candidate& s) { return s.id < id; });
        return after == m_kept.cbegin() ? kNothingYet : std::prev(after)->bestSoFar;
    }

    // The enumerations the tests compare with, read when the first candidate in range needs them.
    struct Enumerations {
        Aliveness aliveness;
        int meleeClass = tessel::GetLuaInt(kClassMeleeUnit);
        int flyingClass = tessel::GetLuaInt(kClassFlyingUnit);
        int zombieBase = tessel::GetLuaInt(kZombieBase);
        int robotBase = tessel::GetLuaInt(kRobotBase);
        int energyNode = tessel::GetLuaInt(kEnergyNode);
    };

    const Enumerations& Read()
    {
        if (!m_enumerations)
            m_enumerations.emplace();
        return *m_enumerations;
    }

    const int m_unitId;
    const int m_player;
    const int m_class;
    const math::Vector3 m_position;
    const float m_range;
    std::optional<Enumerations> m_enumerations;
    std::vector<Candidate>& m_kept;
};

bool ById(const SpatialIndex::Candidate& a, const SpatialIndex::Candidate& b) { return a.first < b.first; }

void EraseId(std::vector<IBaseObject*>& list, int id)
{
    auto it = std::find_if(list.begin(), list.end(),
                           [id](const IBaseObject* object) { return object->GetObjectID() == id; });
    if (it != list.end())
        list.erase(it);
}

}  // namespace

ObjectManager* GetObjMgr()
{
    return &tessel::Singleton<ObjectManager>::Instance();
}

ObjectManager::ObjectManager()
    : m_index(std::make_unique<SpatialIndex>(-kGridBound, -kGridBound, kGridBound, kGridBound, kIndexCell))
{
}

ObjectManager::~ObjectManager()
{
    ClearAllObjects();
}

void ObjectManager::SetScene(tessel::Scene* scene)
{
    m_scene = scene;
    if (!m_grid)
        m_grid = std::make_unique<tessel::OccupancyGrid>();
    m_grid->Init(-kGridBound, -kGridBound, kGridBound, kGridBound, kGridHalfCell);
    if (scene != nullptr)
        scene->SetOccupancyGrid(m_grid.get());
}

void ObjectManager::SetRenderer(tessel::Renderer* renderer)
{
    m_renderer = renderer;
    if (renderer != nullptr && m_particles == nullptr) {
        renderer->InitEffects(m_scene);
        m_particles = renderer->GetParticleSystemManager();
    }
    // Without a renderer (or when it has no effects) the world keeps a particle manager of its own, which
    // simulates and draws nothing.
    if (m_particles == nullptr) {
        m_ownParticles = std::make_unique<tessel::ParticleSystemManager>();
        m_particles = m_ownParticles.get();
        m_particles->Init(nullptr);
    }
    m_particles->SetScene(m_scene);
}

bool ObjectManager::ClaimId(int& id)
{
    if (id == -1) {
        if (m_nextId == INT_MAX)
            return false;
        id = m_nextId++;
        return true;
    }
    // Below -1 the object could never be found again; at the maximum the counter would overflow.
    return id >= 0 && id != INT_MAX;
}

int ObjectManager::AddObject(int type, int player, math::Vector3 position, int id)
{
    if (!ClaimId(id))
        return -1;
    auto existing = m_objects.find(id);
    if (existing != m_objects.end() && existing->second != nullptr) {
        Place(existing->second, id, player, position);
        return id;
    }
    // Cells have no type of their own in the type table: without this a level's cells would never appear.
    if (type != -1 && type == tessel::GetLuaInt(kPowerCellType))
        return SpawnPowerCell(kLevelPowerCells, position.x, position.y, position.z, player, id);
    IBaseObject* object = CreateObjectOfType(type);
    if (object == nullptr)
        return -1;
    File(object, id);
    Place(object, id, player, position);
    return id;
}

int ObjectManager::AddObjectF(int type, int player, math::Vector3 position, math::Vector3 facing, int id)
{
    const int result = AddObject(type, player, position, id);
    if (result == -1)
        return -1;
    m_objects[result]->SetFacing(math::Vector3(facing.x, 0.0f, facing.z));
    return result;
}

int ObjectManager::AdoptObject(IBaseObject* object, int player, math::Vector3 position, int id)
{
    if (object == nullptr)
        return -1;
    if (!ClaimId(id) || AccessObject(id) != nullptr) {
        delete object;
        return -1;
    }
    File(object, id);
    Place(object, id, player, position);
    return id;
}

int ObjectManager::SpawnPowerCell(int cells, float x, float, float z, int player, int id)
{
    if (!ClaimId(id) || AccessObject(id) != nullptr)
        return -1;
    auto* cell = new PowerCell();
    cell->SetCellCount(cells);
    cell->SetSelectable(false);
    cell->AddToScene(m_scene);
    cell->SetObjectID(id);
    if (cell->GetRenderNode() != nullptr)
        cell->GetRenderNode()->id = id;
    if (id >= m_nextId)
        m_nextId = id + 1;
    cell->SetNodePosition(math::Vector3(x, 0.0f, z));
    cell->SetPlayerID(player);
    cell->SpawnEmitter();
    m_objects[id] = cell;
    m_index->Insert(id, cell);
    m_powerCells.push_back(cell);
    return id;
}

void ObjectManager::File(IBaseObject* object, int id)
{
    object->AddToScene(m_scene);
    m_objects[id] = object;
    m_index->Insert(id, object);
    object->SetObjectID(id);
    if (std::vector<IBaseObject*>* list = TypedListFor(object))
        list->push_back(object);
    if (IsClass(object, kClassHeroUnit) || IsClass(object, kClassMainBase) ||
        IsClass(object, kClassEnergyNode))
        object->SetSelectable(false);
}

void ObjectManager::Place(IBaseObject* object, int id, int player, const math::Vector3& position)
{
    object->SetObjectID(id);
    tessel::RenderNode* node = object->GetRenderNode();
    if (node != nullptr) {
        node->id = id;
        float weight = IsAuthority() ? 0.0f : 10.0f;
        if (IsClass(object, kClassHeroUnit))
            weight = IsAuthority() ? 10.0f : 0.0f;
        else if (IsClass(object, kClassEnergyNode) || IsClass(object, kClassMainBase))
            weight = 20.0f;
        node->SetWeight(weight);
    }
    object->SetPlayerID(player);
    if (player != m_localPlayer)
        object->SetSelectable(false);
    object->SetNodePosition(math::Vector3(position.x, 0.0f, position.z));
    object->SetTargetPos(position);
    if (id >= m_nextId)
        m_nextId = id + 1;
}

std::vector<IBaseObject*>* ObjectManager::TypedListFor(const IBaseObject* object)
{
    // The hero, carrier and node lists are read as those classes: the class alone (which scripts
    // may set on any object) does not file an object there.
    if (IsClass(object, kClassPowerCell))
        return &m_powerCells;
    if (IsClass(object, kClassEnergyUnit))
        return dynamic_cast<const EnergyUnit*>(object) != nullptr ? &m_energyUnits : nullptr;
    if (IsClass(object, kClassHeroUnit))
        return dynamic_cast<const HeroUnit*>(object) != nullptr ? &m_heroes : nullptr;
    if (IsClass(object, kClassMainBase))
        return &m_mainBases;
    if (IsClass(object, kClassEnergyNode))
        return dynamic_cast<const EnergyNode*>(object) != nullptr ? &m_energyNodes : nullptr;
    return nullptr;
}

void ObjectManager::EraseFromTypedLists(int id)
{
    // Every list, not only the one the class names: a script may have changed the class since filing.
    for (std::vector<IBaseObject*>* list : {&m_powerCells, &m_energyUnits, &m_heroes, &m_mainBases, &m_energyNodes})
        EraseId(*list, id);
}

void ObjectManager::RemoveObject(int id)
{
    auto it = m_objects.find(id);
    if (it == m_objects.end())
        return;
    IBaseObject* object = it->second;
    if (object == nullptr) {
        m_objects.erase(it);
        return;
    }
    EraseFromTypedLists(id);
    m_index->Remove(id);
    AwardExperience(object);
    if (m_grid)
        m_grid->Remove(object->GetRenderNode());
    object->RemoveFromScene(m_scene);
    m_objects.erase(id);
    if (m_deferDepth > 0)
        m_deferred.push_back(object);  // it may be the object whose update or order is running
    else
        delete object;
}

void ObjectManager::AwardExperience(const IBaseObject* removed)
{
    const float range = tessel::GetLuaFloat(kExperienceRange);
    const math::Vector3& position = removed->GetPosition();
    for (IBaseObject* hero : m_heroes) {
        if (hero->GetPlayerID() == removed->GetPlayerID())
            continue;
        if (DistanceSquared(hero->GetPosition(), position) < range * range)
            static_cast<HeroUnit*>(hero)->AddExperience(removed->GetExperienceValue());
    }
}

void ObjectManager::ClearAllObjects()
{
    if (m_grid)
        m_grid->Clear();  // it files the nodes about to go
    m_index->Clear();
    for (auto& entry : m_objects) {
        if (entry.second == nullptr)
            continue;
        entry.second->RemoveFromScene(m_scene);
        if (m_deferDepth > 0)
            m_deferred.push_back(entry.second);
        else
            delete entry.second;
    }
    m_objects.clear();
    m_energyNodes.clear();
    m_energyUnits.clear();
    m_heroes.clear();
    m_powerCells.clear();
    m_mainBases.clear();
    m_nextId = 0;
    ClearProjectiles();
    ForgetObjectIds();
}

void ObjectManager::ClearProjectiles()
{
    std::vector<std::unique_ptr<Projectile>> projectiles;
    projectiles.swap(m_projectiles);
    for (auto& projectile : projectiles) {
        if (projectile)
            projectile->ReleaseEmitter();
    }
}

Projectile* ObjectManager::AddProjectile(int kind, math::Vector3 start, math::Vector3 direction, int ownerId,
                                         int targetId)
{
    std::unique_ptr<Projectile> projectile = MakeProjectile(kind, start, direction, ownerId, targetId);
    if (!projectile)
        return nullptr;
    m_projectiles.push_back(std::move(projectile));
    return m_projectiles.back().get();
}

void ObjectManager::ForgetObjectIds()
{
    // Statuses and formations name their units by id alone, and ids start again at 0: left
    // alone, an old slow would write its saved speeds onto whichever object takes the id next.
    // At exit either manager may already be gone; none is made again for this.
    if (tessel::Singleton<StatusManager>::Exists())
        tessel::Singleton<StatusManager>::Instance().Clear();
    if (tessel::Singleton<FormationManager>::Exists())
        tessel::Singleton<FormationManager>::Instance().Clear();
    // Running spells hold models and emitters and name casters and targets by id.
    if (tessel::Singleton<SpellManager>::Exists())
        tessel::Singleton<SpellManager>::Instance().ClearSpells();
}

bool ObjectManager::ObjectExists(int id)
{
    if (id < 0)
        return false;
    auto it = m_objects.find(id);
    if (it == m_objects.end())
        return false;
    if (it->second == nullptr) {
        m_objects.erase(it);
        return false;
    }
    return true;
}

IBaseObject* ObjectManager::AccessObject(int id) const
{
    auto it = m_objects.find(id);
    return it != m_objects.end() ? it->second : nullptr;
}

bool ObjectManager::ObjectAlive(int id)
{
    if (!ObjectExists(id))
        return false;
    return IsLiving(*m_objects.find(id)->second, Aliveness());
}

math::Vector3 ObjectManager::GetObjectPosition(int id) const
{
    const IBaseObject* object = AccessObject(id);
    return object != nullptr ? object->GetPosition() : math::Vector3();
}

void ObjectManager::SetObjectTargetPos(int id, math::Vector3 position)
{
    if (IBaseObject* object = AccessObject(id))
        object->SetTargetPos(position);
}

int ObjectManager::GetObjectPlayerID(int id) const
{
    const IBaseObject* object = AccessObject(id);
    return object != nullptr ? object->GetPlayerID() : -1;
}

int ObjectManager::GetObjectFormationType(int id) const
{
    const IBaseObject* object = AccessObject(id);
    return object != nullptr ? object->GetFormationType() : -1;
}

int ObjectManager::GetHeroIDByPlayer(int player) const
{
    for (const IBaseObject* hero : m_heroes) {
        if (hero->GetPlayerID() == player)
            return hero->GetObjectID();
    }
    return -1;
}

int ObjectManager::GetMainBaseIDByPlayer(int player) const
{
    for (const IBaseObject* base : m_mainBases) {
        if (base->GetPlayerID() == player)
            return base->GetObjectID();
    }
    return -1;
}

void ObjectManager::FindObjectsInRange(std::vector<int>& out, math::Vector3 centre, float radius, int player,
                                       int objectClass) const
{
    const float radiusSquared = radius * radius;
    std::vector<SpatialIndex::Candidate>& found = m_nearby;
    found.clear();
    // A negative radius reaches as far as its magnitude.
    ForEachCandidate(centre, std::fabs(radius), [&](int id, IBaseObject* object) {
        if (object != nullptr && !(DistanceSquared(object->GetPosition(), centre) > radiusSquared) &&
            (player == -1 || object->GetPlayerID() == player) &&
            (objectClass <= -1 || object->GetObjectClass() == objectClass))
            found.emplace_back(id, object);
    });
    std::sort(found.begin(), found.end(), ById);
    for (const SpatialIndex::Candidate& c : found)
        out.push_back(c.first);
}

int ObjectManager::FindEngageEnemy(int id)
{
    const BaseUnit* unit = BaseUnit::AsUnit(AccessObject(id));
    // Only units have an engage range.
    if (unit == nullptr)
        return -1;
    EngageSearch search(*unit, id, m_engageCandidates);
    ForEachCandidate(search.Position(), search.Range(),
                     [&search](int candidateId, const IBaseObject* candidate) { search.Consider(candidateId, candidate); });
    return search.Best();
}

template <class Visit>
void ObjectManager::ForEachCandidate(const math::Vector3& centre, float radius, Visit visit) const
{
    if (m_index->VisitNear(centre, radius, visit))
        return;
    for (const auto& entry : m_objects)
        visit(entry.first, entry.second);
}

float ObjectManager::GetCarriedEnergy(math::Vector3 position, int player) const
{
    float energy = 0.0f;
    for (const IBaseObject* object : m_energyNodes) {
        if (object->GetPlayerID() != player)
            continue;
        const auto* node = static_cast<const EnergyNode*>(object);
        const float distance = math::DistBetweenVecs(position, node->GetPosition());
        // A node without range relays nothing (and must not divide by its zero range).
        if (node->GetEnergyRange() > 0.0f && distance <= node->GetEnergyRange())
            energy += node->GetControlledEnergyPerSecond() * (1.0f - distance / node->GetEnergyRange());
    }
    return energy;
}

float ObjectManager::GetEnergyIncome(IBaseObject* hero) const
{
    if (hero == nullptr || (!hero->IsAlive() && !hero->CanAct()))
        return 0.0f;
    const math::Vector3& position = hero->GetPosition();
    const int player = hero->GetPlayerID();
    float income = 0.0f;
    for (const IBaseObject* object : m_energyNodes) {
        const auto* node = static_cast<const EnergyNode*>(object);
        const int owner = node->GetPlayerID();
        if (owner != -1 && owner != player)
            continue;
        const float range = node->GetDirectEnergyRange();
        if (DistanceSquared(position, node->GetPosition()) < range * range)
            income += owner == -1 ? node->GetFreeEnergyPerSecond() : node->GetControlledEnergyPerSecond();
    }
    for (const IBaseObject* object : m_energyUnits) {
        if (object->GetPlayerID() != player)
            continue;
        const auto* carrier = static_cast<const EnergyUnit*>(object);
        const float range = carrier->GetEnergyRange();
        if (DistanceSquared(position, carrier->GetPosition()) < range * range)
            income += GetCarriedEnergy(carrier->GetPosition(), player);
    }
    return income;
}

namespace {

struct ReferenceFrame {
    math::Vector3 position, axis, capsuleEnd;
    float radius = 0.0f;
};

bool ReadFrame(const IBaseObject* object, ReferenceFrame& frame)
{
    if (object == nullptr)
        return false;
    frame.position = object->GetPosition();
    frame.axis = object->GetAtVector();
    const tessel::RenderNode* node = object->GetRenderNode();
    const math::Capsule* capsule = node != nullptr ? node->GetCapsule() : nullptr;
    if (capsule != nullptr) {
        frame.capsuleEnd = capsule->p1;
        frame.radius = capsule->radius;
    }
    return true;
}

}  // namespace

math::Vector3 ObjectManager::GetSpellLaunchPoint(int id) const
{
    ReferenceFrame f;
    if (!ReadFrame(AccessObject(id), f))
        return math::Vector3();
    return f.position + f.capsuleEnd + math::Vector3(0.0f, 2.0f * f.radius, 0.0f) + f.axis * f.radius;
}

math::Vector3 ObjectManager::GetAimPoint(int id) const
{
    ReferenceFrame f;
    if (!ReadFrame(AccessObject(id), f))
        return math::Vector3();
    return f.position + f.capsuleEnd / 2.0f + math::Vector3(0.0f, f.radius, 0.0f);
}

math::Vector3 ObjectManager::GetLaunchPoint(int id) const
{
    ReferenceFrame f;
    if (!ReadFrame(AccessObject(id), f))
        return math::Vector3();
    return f.position + f.capsuleEnd / 2.0f + math::Vector3(0.0f, f.radius, 0.0f) + f.axis * f.radius;
}

bool ObjectManager::TakeUnderAttack(int player)
{
    if (player < 0 || player >= kPlayerSlots)
        return false;
    const bool underAttack = m_underAttack[player];
    m_underAttack[player] = false;
    return underAttack;
}

tessel::ParticleEmitter* ObjectManager::SpawnEmitter(int systemIndex, math::Vector3 position, math::Vector3 direction)
{
    if (m_particles == nullptr)
        return nullptr;
    return m_particles->SpawnEmitter(systemIndex, &position, &direction, false, false);
}

void ObjectManager::AddBeam(const math::Vector3& from, const math::Vector3& to, int segments, float jitter,
                            float width)
{
    if (m_particles != nullptr)
        m_particles->AddBeam(&from, &to, segments, jitter, width);
}

void ObjectManager::Update(float dt)
{
    if (m_grid)
        m_grid->Clear();
    UpdateObjects(dt);
    UpdateProjectiles(dt);
    if (m_scene != nullptr)
        m_scene->ClampAllNodes();
    if (m_particles != nullptr)
        m_particles->Update(dt, true);
    if (m_scene != nullptr)
        m_scene->ResolveCollisions();
    if (IsAuthority())
        UpdateHeroes(dt);
}

void ObjectManager::UpdateObjects(float dt)
{
    // Walks by key, re-seeking after every step: an update (a script) may add or remove objects.
    DeletionDeferral deferral(*this);
    auto it = m_objects.begin();
    while (it != m_objects.end()) {
        const int id = it->first;
        IBaseObject* object = it->second;
        if (object != nullptr) {
            object->Update(dt);
            if (AccessObject(id) == object) {
                const int player = object->GetPlayerID();
                if (object->TakeDamagedFlag() && player >= 0 && player < kPlayerSlots)
                    m_underAttack[player] = true;
                if (!IsAuthority())
                    object->UpdateAnimation(dt);
                if (m_grid && object->GetRenderNode() != nullptr)
                    m_grid->Insert(object->GetRenderNode());
            }
        }
        it = m_objects.upper_bound(id);
    }
}

void ObjectManager::UpdateProjectiles(float dt)
{
    // By index: a projectile's sounds run scripts, which may add projectiles.
    for (size_t i = 0; i < m_projectiles.size(); ++i) {
        Projectile* projectile = m_projectiles[i].get();
        if (projectile == nullptr)
            continue;
        projectile->Update(dt);
        if (projectile->IsAlive() && m_grid && projectile->GetEmitter() != nullptr)
            m_grid->Insert(projectile->GetEmitter());
    }
    m_projectiles.erase(std::remove_if(m_projectiles.begin(), m_projectiles.end(),
                                       [](const std::unique_ptr<Projectile>& p) { return !p || !p->IsAlive(); }),
                        m_projectiles.end());
}

ObjectManager::DeletionDeferral::~DeletionDeferral()
{
    if (--m_objects.m_deferDepth == 0)
        m_objects.FreeDeferred();
}

void ObjectManager::FreeDeferred()
{
    std::vector<IBaseObject*> removed;
    removed.swap(m_deferred);
    for (IBaseObject* object : removed)
        delete object;
}

void ObjectManager::UpdateHeroes(float dt)
{
    EventManager& events = tessel::Singleton<EventManager>::Instance();
    for (IBaseObject* object : m_heroes) {
        auto* hero = static_cast<HeroUnit*>(object);
        hero->AddEnergy(GetEnergyIncome(hero) * dt);
        if (!hero->IsAlive())
            continue;
        const float range = hero->GetPickUpRange();
        for (const IBaseObject* cell : m_powerCells) {
            const int owner = cell->GetPlayerID();
            if (owner != -1 && owner != hero->GetPlayerID())
                continue;
            if (DistanceSquared(cell->GetPosition(), hero->GetPosition()) < range * range)
                events.SendEvent(tessel::GetLuaInt(kPickUpPowerCell), Event::Value(hero->GetObjectID()),
                                 Event::Value(cell->GetObjectID()), Event::Filler());
        }
    }
}

bool ObjectManager::EraseMainBaseOfPlayer(int player)
{
    auto it = std::find_if(m_mainBases.begin(), m_mainBases.end(),
                           [player](const IBaseObject* base) { return base->GetPlayerID() == player; });
    if (it == m_mainBases.end())
        return false;
    m_mainBases.erase(it);
    return true;
}
