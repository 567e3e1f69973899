#pragma once
// The registry of the game world both programs run: it owns every game object under its id,
// keeps typed lists of the objects other rules walk and the list of flying projectiles (which
// have no id), issues ids, advances the world once per frame in ascending id order, applies the
// energy, experience and power-cell rules and answers spatial and ownership queries.
//
// The local player number is the authority switch of the whole world: -1 (the start value, kept
// by the server) makes this program the authority; a client stores its own number when the match
// starts. Reached through tessel::Singleton<ObjectManager>::Instance() or GetObjMgr().
//
// Ids from outside (snapshots, levels, scripts) are checked: an id below -1, or one that would
// carry the id counter past the int range, is refused with -1. Scripts may remove objects while
// the update walk runs: the walk continues with the next id and the object is freed after it.
#include "core/Math/Vector3.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class HeroState;
class IBaseObject;
class ObjectState;
class Projectile;
class SpatialIndex;

namespace tessel {
class Environment;
class OccupancyGrid;
class ParticleEmitter;
class ParticleSystemManager;
class Renderer;
class Scene;
}  // namespace tessel

class ObjectManager {
public:
    static constexpr int kPlayerSlots = 10;

    // An object the engage search kept: its id, its distance and whether it is a structure.
    struct EngageCandidate {
        int id;
        float distance;
        bool structure;
        float bestSoFar;  // for structures: the search's best distance once past this one
    };

    ObjectManager();
    ~ObjectManager();
    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;

    // While one is alive, removed objects leave the world at once but are deleted only when the
    // last one ends: code that runs scripts on an object (its update, an order's state change)
    // may still use the object after a script removed it.
    class DeletionDeferral {
    public:
        explicit DeletionDeferral(ObjectManager& objects) : m_objects(objects) { ++m_objects.m_deferDepth; }
        ~DeletionDeferral();
        DeletionDeferral(const DeletionDeferral&) = delete;
        DeletionDeferral& operator=(const DeletionDeferral&) = delete;

    private:
        ObjectManager& m_objects;
    };

    // Keeps the scene and hands it the occupancy grid (-1280..1280 on x and z, 20-unit cells).
    void SetScene(tessel::Scene* scene);
    // Keeps the renderer, lets it set up its effects for the scene and takes its particle manager.
    void SetRenderer(tessel::Renderer* renderer);
    tessel::Renderer* GetRenderer() const { return m_renderer; }
    // The particle manager the world spawns its effects through (set directly where no renderer exists).
    void SetParticleSystemManager(tessel::ParticleSystemManager* particles) { m_particles = particles; }
    tessel::ParticleSystemManager* GetParticleSystemManager() const { return m_particles; }
    tessel::Scene* GetScene() const { return m_scene; }
    tessel::OccupancyGrid* GetOccupancyGrid() const { return m_grid.get(); }
    void SetEnvironment(tessel::Environment* environment) { m_environment = environment; }
    tessel::Environment* GetEnvironment() const { return m_environment; }

    int GetLocalPlayer() const { return m_localPlayer; }
    void SetLocalPlayer(int player) { m_localPlayer = player; }
    bool IsAuthority() const { return m_localPlayer == -1; }
    int GetNextId() const { return m_nextId; }

    // Creates the object of a type (or re-places the object that already has the id) and
    // returns its id; -1 for a type it does not create or a refused id. A POWER_CELL (as a
    // level's object map places one) is a cell of kLevelPowerCells cells.
    int AddObject(int type, int player, math::Vector3 position, int id);
    static constexpr int kLevelPowerCells = 1;
    // AddObject, then turns the object toward (facing.x, 0, facing.z).
    int AddObjectF(int type, int player, math::Vector3 position, math::Vector3 facing, int id);
    // Files an object made elsewhere (the type table, tests, tools) as AddObject files a new one:
    // the registry takes ownership. An id already in use, or a refused one, deletes the object
    // and gives -1.
    int AdoptObject(IBaseObject* object, int player, math::Vector3 position, int id);
    // A power cell holding that many cells at (x, 0, z), not selectable; id -1 takes the next id.
    // Returns the cell's id, or -1 when the id is refused or in use.
    int SpawnPowerCell(int cells, float x, float y, float z, int player, int id);
    void RemoveObject(int id);
    // Makes a projectile of kind 9 to 16 and keeps it in the projectile list, which this registry updates
    // and deletes once the projectile is spent; null for any other kind. `direction` is a unit direction,
    // for kind 16 the point to reach; kinds 11 and 12 take both ids, 13 neither, the others the owner's.
    Projectile* AddProjectile(int kind, math::Vector3 start, math::Vector3 direction, int ownerId, int targetId);
    // Deletes every object, empties every list, restarts ids at 0 and ends every status,
    // formation and running spell, which would otherwise go on naming the reused ids.
    void ClearAllObjects();

    bool ObjectExists(int id);
    IBaseObject* AccessObject(int id) const;
    bool ObjectAlive(int id);
    // A copy of the object's position; the origin for a missing id.
    math::Vector3 GetObjectPosition(int id) const;
    int GetObjectPlayerID(int id) const;
    int GetObjectFormationType(int id) const;
    int GetHeroIDByPlayer(int player) const;
    int GetMainBaseIDByPlayer(int player) const;
    // Appends, in ascending id order, every object within radius of the centre (boundary
    // included), of that player unless it is -1 and of that class when it is 0 or more.
    void FindObjectsInRange(std::vector<int>& out, math::Vector3 centre, float radius, int player,
                            int objectClass) const;
    // The enemy a unit should engage, or -1 (structures count until a unit has been chosen).
    int FindEngageEnemy(int id);
    // Energy relayed to a carrier at the position from that player's nodes.
    float GetCarriedEnergy(math::Vector3 position, int player) const;
    // Energy per second the hero draws from nodes and through its energy units.
    float GetEnergyIncome(IBaseObject* hero) const;

    // Where spells launch from, where attackers aim, and where ranged units fire from.
    math::Vector3 GetSpellLaunchPoint(int id) const;
    math::Vector3 GetAimPoint(int id) const;
    math::Vector3 GetLaunchPoint(int id) const;

    // Returns the player's under-attack flag and clears it; false outside 0..9.
    bool TakeUnderAttack(int player);

    tessel::ParticleEmitter* SpawnEmitter(int systemIndex, math::Vector3 position, math::Vector3 direction);
    void AddBeam(const math::Vector3& from, const math::Vector3& to, int segments, float jitter, float width);

    // One frame of the world.
    void Update(float dt);

    // A client's side of the snapshots (ObjectManagerSnapshots.cpp). A full snapshot's records, in
    // ascending id order, remove every object but the heroes that none of them names.
    void ApplyGameState(const std::vector<ObjectState>& records);
    // A record merges into its object, creates it, or (with the destroy flag) removes it.
    void ApplyObjectState(const ObjectState& record);
    // The local player's hero takes only energy, cells and experience; another hero follows the record.
    void ApplyHeroState(const HeroState& record);
    // A client's report about its hero, on the server: nothing for a missing id.
    void SetObjectPosition(int id, const math::Vector3& position);
    // The object's target position (a summoned unit stays where it appeared); nothing for a missing id.
    void SetObjectTargetPos(int id, math::Vector3 position);
    void SetObjectFacing(int id, const math::Vector3& facing);

    // Takes the first main base of the player out of the main-base list (the base stays in the
    // world); false when the player has none listed.
    bool EraseMainBaseOfPlayer(int player);

    // Ids removed on a client, until the client front end prunes its selection with them.
    std::vector<int>& GetDestroyedIds() { return m_destroyedIds; }

    const std::map<int, IBaseObject*>& GetObjects() const { return m_objects; }
    const std::vector<IBaseObject*>& GetEnergyNodes() const { return m_energyNodes; }
    const std::vector<IBaseObject*>& GetEnergyUnits() const { return m_energyUnits; }
    const std::vector<IBaseObject*>& GetHeroes() const { return m_heroes; }
    const std::vector<IBaseObject*>& GetPowerCells() const { return m_powerCells; }
    const std::vector<IBaseObject*>& GetMainBases() const { return m_mainBases; }
    const std::vector<std::unique_ptr<Projectile>>& GetProjectiles() const { return m_projectiles; }

private:
    // Checks an id from a caller: -1 draws from the counter; below -1, or the int maximum, is refused.
    bool ClaimId(int& id);
    // Steps 3 to 8 of placing a new object: scene, map, typed list, then Place.
    void File(IBaseObject* object, int id);
    // Id, node weight, owner, selectability, position and target of an object in the map.
    void Place(IBaseObject* object, int id, int player, const math::Vector3& position);
    std::vector<IBaseObject*>* TypedListFor(const IBaseObject* object);
    void EraseFromTypedLists(int id);
    void AwardExperience(const IBaseObject* removed);
    void UpdateObjects(float dt);
    void UpdateProjectiles(float dt);
    void ClearProjectiles();
    void UpdateHeroes(float dt);
    void FreeDeferred();
    // Ends what other managers keep under object ids (ClearAllObjects): statuses, formations, spells.
    void ForgetObjectIds();
    // Visits, in no particular order, every object that may lie within the radius of the centre on
    // the x-z plane, and every object whose distance from any point is not a number (the index's
    // candidates, or every object when the search cannot be bounded). No script may run meanwhile.
    template <class Visit>
    void ForEachCandidate(const math::Vector3& centre, float radius, Visit visit) const;

    std::map<int, IBaseObject*> m_objects;
    std::vector<IBaseObject*> m_energyNodes;
    std::vector<IBaseObject*> m_energyUnits;
    std::vector<IBaseObject*> m_heroes;
    std::vector<IBaseObject*> m_powerCells;
    std::vector<IBaseObject*> m_mainBases;
    std::vector<std::unique_ptr<Projectile>> m_projectiles;
    std::vector<int> m_destroyedIds;
    tessel::Scene* m_scene = nullptr;
    tessel::Renderer* m_renderer = nullptr;
    std::unique_ptr<tessel::OccupancyGrid> m_grid;
    // Every object of the map by position, for the range searches; it follows the objects as they move.
    std::unique_ptr<SpatialIndex> m_index;
    // Room for the searches' candidates (none runs a script, so searches never nest).
    mutable std::vector<std::pair<int, IBaseObject*>> m_nearby;
    std::vector<EngageCandidate> m_engageCandidates;
    // The particle manager made here while the renderer offers none.
    std::unique_ptr<tessel::ParticleSystemManager> m_ownParticles;
    int m_localPlayer = -1;
    int m_nextId = 0;
    tessel::ParticleSystemManager* m_particles = nullptr;
    bool m_underAttack[kPlayerSlots] = {};
    tessel::Environment* m_environment = nullptr;

    int m_deferDepth = 0;
    std::vector<IBaseObject*> m_deferred;
};

// The registry, created on first use (also the script function "GetObjMgr").
ObjectManager* GetObjMgr();
