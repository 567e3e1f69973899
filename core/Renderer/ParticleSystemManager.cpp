/*
 * Runs the effects out of two fixed pools, one of emitters and one of particles, whose index lists
 * say which slots are in use. Init loads the definitions, prepares the pools and then the drawing
 * objects. Update steps the emitters, which call back into CollideEmitter and EmitParticles, then
 * the beams, then the particles; Render writes the particles into one dynamic vertex buffer and
 * lets the beams draw after them. A slot's `alive` flag is separate from its place in the list: a
 * dead occupant keeps its slot until a later update releases it. Definitions must outlive the
 * emitters and particles that point at them.
 */
#include "core/Renderer/ParticleSystemManager.h"

#include "core/LuaEnv.h"
#include "core/Math/Matrix4.h"
#include "core/Math/Intersection.h"
#include "core/Renderer/CollisionGround.h"
#include "core/Renderer/DirectX/EffectPass.h"
#include "core/Renderer/DirectX/EffectVertices.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/ParticleRandom.h"
#include "core/Renderer/Renderer.h"
#include "core/Renderer/QuadManager.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/Terrain.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "core/TextureFromFile.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/VertexBuffer.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdio>

namespace tessel {

namespace gfx = platform::gfx;

namespace {

// The list of definition scripts in the effects script's table, in list order; an entry that is not a string
// keeps its place as an empty name, so the indices of the others stay as the list gives them.
std::vector<std::string> DefinitionFiles(LuaEnv& lua, const char* table)
{
    std::vector<std::string> files;
    lua_State* state = lua.GetState();
    // The stack height is remembered so that lua_settop can drop whatever is left at the end,
    // including the table and the nil that ends the loop.
    const int top = lua_gettop(state);
    lua.PushGlobal(table);
    if (lua_istable(state, -1)) {
        for (lua_Integer i = 1;; ++i) {
            lua_rawgeti(state, -1, i);
            if (lua_isnil(state, -1))
                break;
            // lua_type is compared directly because Lua also treats numbers as convertible to
            // strings. A list of "a.lua", 5, "b.lua" gives "a.lua", an empty name and "b.lua", so
            // the last keeps index 2.
            files.push_back(lua_type(state, -1) == LUA_TSTRING ? lua_tostring(state, -1) : "");
            lua_pop(state, 1);
        }
    } else {
        std::fprintf(stderr, "particle effects: %s holds no table \"%s\"; there are no effects\n",
                     ParticleSystemManager::kEffectsScript, table);
    }
    lua_settop(state, top);
    return files;
}

}  // namespace

ParticleSystemManager::ParticleSystemManager() = default;

ParticleSystemManager::~ParticleSystemManager()
{
    // The scene keeps bare pointers; none may point into the pool once it is gone.
    for (uint16_t i = m_emitterSlots.First(); i != PoolIndexList::kNone; i = m_emitterSlots.Next(i)) {
        // The list can also hold dead emitters awaiting release; Die has already taken those out
        // of the scene.
        if (m_scene != nullptr && m_emitters[i].alive)
            m_scene->RemoveNode(&m_emitters[i]);
    }
}

bool ParticleSystemManager::Load(std::string name)
{
    SetName(name);
    return true;
}

// The vertex buffer lives in the default pool, so it is dropped here and made again in
// OnResetDevice. Pools and definitions are untouched, so running effects carry on afterwards.
void ParticleSystemManager::OnLostDevice()
{
    ReleaseDeviceObjects();
    if (m_beams != nullptr)
        m_beams->OnLostDevice();
}

void ParticleSystemManager::OnResetDevice()
{
    if (m_beams != nullptr)
        m_beams->OnResetDevice();
    if (m_initialised)
        CreateDeviceObjects();
}

// Order matters: live emitters leave the scene first, the pools are emptied next, and only then
// are the definitions freed that both kinds of pool entry point at. Clearing `m_initialised` last
// lets Init run again.
void ParticleSystemManager::Unload()
{
    for (uint16_t i = m_emitterSlots.First(); i != PoolIndexList::kNone; i = m_emitterSlots.Next(i)) {
        // Passing false keeps death effects from being spawned into the list while it is being
        // walked.
        if (m_emitters[i].alive)
            m_emitters[i].Die(false);
    }
    ResetPools();
    m_definitions.clear();
    ReleaseDeviceObjects();
    ResourceManager& resources = Resources();
    resources.Release(m_beams);
    resources.Release(m_effect);
    resources.Release(m_texture);
    m_beams = nullptr;
    m_effect = nullptr;
    m_texture = nullptr;
    m_initialised = false;
}

void ParticleSystemManager::Init(Renderer* renderer)
{
    if (m_initialised)
        return;
    m_renderer = renderer;
    // Comes before AcquireDrawing because the effects script also supplies the atlas texture's
    // name.
    LoadDefinitions();
    ResetPools();
    m_initialised = true;
    // Without a device the definitions and pools are still ready, so effects can be spawned and
    // updated but no particles are drawn.
    if (GetDevice() != nullptr)
        AcquireDrawing();
    m_beams = Resources().Get<QuadManager>("QuadManager", false);
    if (m_beams != nullptr)
        m_beams->SetAtlas(m_texture);
}

// The renderer's device comes first; the resource manager's is the fallback when there is no
// renderer or it has no device yet.
platform::gfx::Device* ParticleSystemManager::GetDevice() const
{
    if (m_renderer != nullptr && m_renderer->GetDevice() != nullptr)
        return m_renderer->GetDevice();
    return Resources().GetDevice();
}

void ParticleSystemManager::AcquireDrawing()
{
    ResourceManager& resources = Resources();
    if (m_textureName.empty())
        std::fprintf(stderr, "particle effects: %s names no ParticleTexture; particles are drawn untextured\n",
                     kEffectsScript);
    else
        m_texture = resources.Get<TextureFromFile>(m_textureName, true);
    m_effect = resources.Get<ShaderEffect>(kEffectName, false);
    // The effect binds its texture parameter in every pass: given the atlas, it cannot blank the unit instead.
    if (m_effect != nullptr)
        m_effect->SetMaterialTexture(0, m_texture);
    CreateDeviceObjects();
}

// Does nothing when the objects exist, so both Init and OnResetDevice may call it. `m_created`
// becomes true only when buffer and layout were both made; after a partial failure the next call
// tries again.
void ParticleSystemManager::CreateDeviceObjects()
{
    platform::gfx::Device* device = GetDevice();
    if (m_created || device == nullptr)
        return;
    // Sized for a full pool, with six vertices for each particle.
    m_vertexBuffer = device->CreateVertexBuffer(kParticleCapacity * kVertexBytes * kVerticesPerParticle,
                                                gfx::Usage::Dynamic | gfx::Usage::WriteOnly, 0, gfx::Pool::Default);
    m_layout = ParticleVertexLayout();
    m_created = m_vertexBuffer != nullptr && m_layout != nullptr;
}

void ParticleSystemManager::ReleaseDeviceObjects()
{
    m_vertexBuffer.reset();
    m_layout.reset();
    m_created = false;
}

// Beams are drawn even when the particle pass cannot start. The batch has to end before the effect
// pass does, so its last vertices go out under the effect's state.
void ParticleSystemManager::Render()
{
    platform::gfx::Device* device = m_renderer != nullptr ? m_renderer->GetDevice() : nullptr;
    if (device != nullptr && m_created && BeginRender(*device)) {
        m_batch.Begin(*device, m_vertexBuffer.get());
        for (uint16_t i = m_particleSlots.First(); i != PoolIndexList::kNone; i = m_particleSlots.Next(i)) {
            uint8_t* destination = m_batch.Next();
            // No room left in the batch ends the walk; the particles after this one are skipped
            // for the frame.
            if (destination == nullptr)
                break;
            WriteParticleQuad(destination, m_particles[i]);
        }
        m_batch.End();
        EndFirstPass(*m_effect);
    }
    if (m_beams != nullptr)
        m_beams->Render();
}

// `m_renderer` is used unchecked because Render got `device` from it. On false no pass has begun,
// and Render skips both the batch and EndFirstPass.
bool ParticleSystemManager::BeginRender(gfx::Device& device)
{
    if (m_effect == nullptr || m_effect->GetEffect() == nullptr)
        return false;
    m_renderer->SetWorld(math::Matrix4());
    // Set before the effect begins, so the state it puts back at its end keeps the atlas for the beams.
    device.SetTexture(0, m_texture != nullptr ? m_texture->GetTexture() : nullptr);
    device.SetVertexLayout(m_layout);
    device.SetStreamSource(0, m_vertexBuffer.get(), 0, kVertexBytes);
    // The effect's frame values include the inverse view, whose axes the shader turns every corner along.
    return BeginFirstPass(*m_effect);
}

void ParticleSystemManager::WriteParticleQuad(uint8_t* destination, const Particle& particle)
{
    // Two triangles, 0-1-2 and 0-2-3, share the diagonal from corner 0 to corner 2. All six
    // vertices carry the same particle centre, size and rotation; only the atlas coordinates and
    // corner offset differ, which leaves the spreading of the quad to the shader.
    static const int kCorners[kVerticesPerParticle] = {0, 1, 2, 0, 2, 3};
    const uint32_t colour = ColorToD3D(particle.colour);
    auto* vertex = reinterpret_cast<ParticleVertex*>(destination);
    for (int corner : kCorners) {
        *vertex++ = ParticleVertex{particle.position.x,
                                   particle.position.y,
                                   particle.position.z,
                                   particle.corners[corner].u,
                                   particle.corners[corner].v,
                                   colour,
                                   Particle::kCornerOffsets[corner][0],
                                   Particle::kCornerOffsets[corner][1],
                                   particle.width,
                                   particle.height,
                                   particle.rotation};
    }
}

void ParticleSystemManager::LoadDefinitions()
{
    LuaEnv& lua = Singleton<LuaEnv>::Instance();
    if (!lua.IsInitialised())
        lua.Init();
    // Emptied before the script runs, so a failing script leaves no definitions at all and
    // SpawnEmitter then answers with StandIn.
    m_definitions.clear();
    if (lua.DoFile(kEffectsScript) != 0) {
        std::fprintf(stderr, "particle effects: %s did not run; there are no effects\n", kEffectsScript);
        return;
    }
    m_textureName = lua.GetGlobalString("ParticleTexture");
    m_numberOfSystems = lua.GetGlobalInt("NumberOfSystems");
    for (const std::string& file : DefinitionFiles(lua, "ParticleEffects"))
        LoadDefinition(file);
}

void ParticleSystemManager::LoadDefinition(const std::string& file)
{
    // Added before anything can fail, so a bad entry still takes its index and later ones do not
    // shift. Each definition is allocated on its own, so pointers to it stay valid when the vector
    // grows.
    m_definitions.push_back(std::make_unique<ParticleSystem>());
    const size_t index = m_definitions.size() - 1;
    if (file.empty()) {
        UseDefinitionZeroFor(index, "its entry in ParticleEffects is not a file name");
        return;
    }
    const std::string path = kEffectsFolder + file;
    std::string problems;
    if (!m_definitions[index]->ReadFromLua(path, problems))
        UseDefinitionZeroFor(index, path + ": " + problems);
}

// The copy replaces everything, including values the failed script did supply and the ids and
// name. If entry 2 fails, index 2 behaves exactly like index 0. Entry 0 has nothing to fall back
// on and keeps what it has.
void ParticleSystemManager::UseDefinitionZeroFor(size_t index, const std::string& why)
{
    if (index == 0) {
        std::fprintf(stderr, "particle effect 0 (%s): it keeps the values it could read and the defaults\n",
                     why.c_str());
        return;
    }
    std::fprintf(stderr, "particle effect %zu (%s): it uses definition 0 instead\n", index, why.c_str());
    *m_definitions[index] = *m_definitions[0];
}

// The arrays are allocated once and kept across Unload and a later Init, so emitter addresses do
// not change. Live emitters are not ended here; Unload does that before calling this, or the scene
// would keep nodes whose slots count as free.
void ParticleSystemManager::ResetPools()
{
    if (!m_particles)
        m_particles.reset(new Particle[kParticleCapacity]);
    if (!m_emitters) {
        m_emitters.reset(new ParticleEmitter[kEmitterCapacity]);
        for (uint16_t i = 0; i < kEmitterCapacity; ++i)
            m_emitters[i].SetManager(this);
    }
    for (uint16_t i = 0; i < kParticleCapacity; ++i)
        m_particles[i].alive = false;
    m_particleSlots.Reset();
    m_emitterSlots.Reset();
}

ResourceManager& ParticleSystemManager::Resources() const
{
    return GetManager() != nullptr ? *GetManager() : Singleton<ResourceManager>::Instance();
}

const ParticleSystem* ParticleSystemManager::GetDefinition(size_t index) const
{
    // An unknown index gives null here, unlike SpawnEmitter, which falls back to definition 0.
    return index < m_definitions.size() ? m_definitions[index].get() : nullptr;
}

int ParticleSystemManager::LiveEmitterCount() const
{
    // Counts the flags, not the used slots, since a slot can hold an emitter that has ended but is
    // not yet released.
    int live = 0;
    for (uint16_t i = m_emitterSlots.First(); i != PoolIndexList::kNone; i = m_emitterSlots.Next(i))
        live += m_emitters[i].alive ? 1 : 0;
    return live;
}

// The result is never null: with no definitions or no free slot it is the shared emitter from
// StandIn. When following is asked for, the pointer itself is kept, so its target must stay valid
// until the emitter ends or is retired; otherwise the values are copied at once.
ParticleEmitter* ParticleSystemManager::SpawnEmitter(int systemIndex, const math::Vector3* position,
                                                     const math::Vector3* direction, bool followPosition,
                                                     bool followDirection)
{
    // Records the index as asked for, before any fallback, so spawns that end in StandIn are
    // listed too.
    if (m_recordSpawns)
        m_spawned.push_back(systemIndex);
    if (m_definitions.empty() || !m_emitterSlots.HasFree())
        return StandIn(position);
    // With five definitions, -1 and 5 both select definition 0. The sign is tested first because
    // the cast would turn a negative index into a huge one.
    const bool known = systemIndex >= 0 && static_cast<size_t>(systemIndex) < m_definitions.size();
    const ParticleSystem& definition = *m_definitions[known ? static_cast<size_t>(systemIndex) : 0];
    ParticleEmitter& emitter = m_emitters[m_emitterSlots.TakeFree()];
    definition.InitEmitter(emitter);

    // Following needs both the flag and a pointer; with a null pointer the request is dropped.
    // These fields are written every time because the slot may still hold those of its last use.
    emitter.followPosition = followPosition && position != nullptr;
    emitter.followedPosition = emitter.followPosition ? position : nullptr;
    emitter.followVelocity = followDirection && direction != nullptr;
    emitter.followedVelocity = emitter.followVelocity ? direction : nullptr;
    emitter.velocity = !emitter.followVelocity && direction != nullptr ? *direction : math::Vector3();

    const math::Vector3 start = position != nullptr ? *position : math::Vector3();
    emitter.SetPosition(start);
    // Equal to the start, so the first capsule has no length. A value left from the slot's last
    // use would stretch it across the distance between the two places.
    emitter.previousPosition = start;
    emitter.UpdateCapsule();
    if (m_scene != nullptr)
        m_scene->AddNode(&emitter);
    return &emitter;
}

ParticleEmitter* ParticleSystemManager::StandIn(const math::Vector3* position)
{
    // Made ready afresh for every caller: an earlier one may have changed it.
    ParticleEmitter& standIn = m_standIn;
    // Not alive, so Update and Retire return at once, and it is never put in the scene or the pool
    // list. Callers may write to it freely, but they all share the same object.
    standIn.alive = false;
    standIn.definition = nullptr;
    standIn.followPosition = standIn.followVelocity = false;
    standIn.followedPosition = standIn.followedVelocity = nullptr;
    standIn.collidable = false;
    standIn.velocity = standIn.acceleration = standIn.accelerationChange = math::Vector3();
    standIn.age = standIn.lifetime = 0.0f;
    standIn.SetPosition(position != nullptr ? *position : math::Vector3());
    standIn.previousPosition = standIn.GetPosition();
    // Clearing comes first because the record keeps the first id it is given; the -1 set next then
    // reads as a ground hit.
    standIn.ClearHit();
    standIn.SetOwnerId(-1);
    return &standIn;
}

// A missing end or missing beam manager drops the request silently.
void ParticleSystemManager::AddBeam(const math::Vector3* from, const math::Vector3* to, int segments, float jitter,
                                    float width)
{
    if (from != nullptr && to != nullptr && m_beams != nullptr)
        m_beams->AddBeam(*from, *to, segments, jitter, width);
}

void ParticleSystemManager::Update(float dt, bool updateParticles)
{
    // Counted even before Init, when nothing else is updated.
    ++m_updates;
    if (!m_initialised)
        return;
    // Emitters go before particles, so particles emitted in this call also get their first step in
    // it. With `updateParticles` false, emitters still move and emit while the particles stand
    // still.
    UpdateEmitters(dt);
    if (m_beams != nullptr)
        m_beams->Update(dt);
    if (updateParticles)
        UpdateParticles(dt);
}

void ParticleSystemManager::UpdateEmitters(float dt)
{
    for (uint16_t i = m_emitterSlots.First(); i != PoolIndexList::kNone;) {
        ParticleEmitter& emitter = m_emitters[i];
        if (emitter.alive) {
            // A death effect spawned by this update joins the end of the list and is updated in this walk too.
            emitter.Update(dt);
            // Read after the update on purpose: if this emitter was last in the list and spawned a
            // death effect, the link to that new slot exists only now.
            i = m_emitterSlots.Next(i);
            continue;
        }
        // Read before the release, which takes slot `i` out of the list being walked.
        const uint16_t next = m_emitterSlots.Next(i);
        // Queued where it is taken last, so a slot stays unused as long as the pool allows.
        m_emitterSlots.Release(i, true);
        i = next;
    }
}

void ParticleSystemManager::UpdateParticles(float dt)
{
    for (uint16_t i = m_particleSlots.First(); i != PoolIndexList::kNone;) {
        const uint16_t next = m_particleSlots.Next(i);
        Particle& particle = m_particles[i];
        // A particle that dies in this step stays in the list and is released by the next walk.
        if (particle.alive)
            particle.definition->UpdateParticle(particle, dt);
        else
            m_particleSlots.Release(i, false);
        i = next;
    }
}

const CollisionGround* ParticleSystemManager::GetGround() const
{
    // A ground that was set explicitly takes precedence over the scene's terrain.
    if (m_ground != nullptr)
        return m_ground;
    // Read each time: levels come and go long after the manager is made.
    return m_scene != nullptr ? m_scene->GetTerrain() : nullptr;
}

// Returns true when the emitter was stopped, which tells its Update to skip the move for this
// step. Without a ground, a triangle tree or a capsule, nothing stops it.
bool ParticleSystemManager::CollideEmitter(ParticleEmitter& emitter, float /*dt*/)
{
    const CollisionGround* ground = GetGround();
    const math::TriangleTreeNode* root = ground != nullptr ? ground->GetTriangleTree() : nullptr;
    const math::Capsule* local = emitter.GetCapsule();
    if (root == nullptr || local == nullptr)
        return false;
    const math::Vector3& position = emitter.GetPosition();
    // The capsule is moved into world space by the position alone; only the radius is scaled, by
    // the x scale. A radius of 0.3 at scale 2 becomes 0.6.
    const math::Capsule swept(local->p0 + position, local->p1 + position,
                              local->radius * emitter.GetTransform().GetScale().x);
    m_groundQuery.ClearResults();
    m_groundQuery.SetCapsule(swept);
    m_groundQuery.Query(root, math::TriangleTree::QUERY_CAPSULE);
    // The tree query yields candidates, and the exact test decides. The first confirmed triangle
    // in the query's order ends the search.
    for (const math::Triangle& triangle : m_groundQuery.GetResults()) {
        math::Vector3 normal, contact;
        float depth = 0.0f;
        if (!math::IntersectCapsuleTriangle(swept, triangle, normal, depth, contact))
            continue;
        // Position following is ended, or a later step would put the emitter back on its target
        // and away from the contact point.
        emitter.followPosition = false;
        emitter.followedPosition = nullptr;
        emitter.SetPosition(contact);
        emitter.OnCollision(-1);
        return true;
    }
    return false;
}

void ParticleSystemManager::EmitParticles(const ParticleEmitter& emitter)
{
    if (emitter.definition == nullptr)
        return;
    // More than the pool holds would only recycle this emission's own particles.
    const int count = std::min<int>(emitter.emitCount, kParticleCapacity);
    // A count of zero or less emits nothing.
    for (int n = 0; n < count; ++n) {
        uint16_t slot = m_particleSlots.TakeFree();
        // With the pool full, the oldest particle gives up its slot and is overwritten at once, so
        // an emission is not refused for lack of room.
        if (slot == PoolIndexList::kNone)
            slot = m_particleSlots.RecycleOldest();
        const math::Vector3 start = emitter.RandomSpawnOffset(emitter.GetPosition());
        // The particle takes the definition's pointer, not the emitter's, so it lives on after its
        // emitter has ended.
        emitter.definition->InitParticle(m_particles[slot], start);
    }
}

}  // namespace tessel
