/*
 * Turns a definition script into the values that start and step emitters and particles.
 * ReadFromLua fills the members through VisitKeys and derives the atlas corners; after that,
 * InitEmitter, InitParticle and UpdateParticle only read them, which lets many emitters and
 * particles share one definition. Emitters and particles store a bare pointer back to it, so it
 * has to stay at its address for as long as they are in use.
 */
#include "core/Renderer/ParticleSystem.h"

#include "core/LuaEnv.h"
#include "core/Renderer/ParticleEmitter.h"
#include "core/Renderer/ParticleRandom.h"
#include "core/ScriptKeys.h"
#include "core/Singleton.h"

#include <algorithm>

#include <climits>
#include <cmath>

namespace tessel {

bool ParticleSystem::ReadFromLua(const std::string& path, std::string& problems)
{
    LuaEnv& lua = Singleton<LuaEnv>::Instance();
    // Two visits over the same key list: the first builds the script that clears the globals, the
    // second reads them after the definition has run. The clearing has to come before DoFile, or
    // it would wipe what the script just set. If the script fails to run, the members keep their
    // previous values because the second visit is not reached.
    ScriptKeys clear(false);
    VisitKeys(clear);
    lua.DoString(clear.ClearingScript());
    if (lua.DoFile(path) != 0) {
        problems = "the script did not run";
        return false;
    }
    ScriptKeys read(true);
    VisitKeys(read);
    // Has to follow the reading visit, since the corners are derived from the row and column it
    // just read.
    ComputeAtlasUV();
    problems = read.Problems().empty() ? std::string() : "missing or mistyped: " + read.Problems();
    return problems.empty();
}

// The single key list serves both clearing and reading, so a key added here is covered by both.
// The strings must match the scripts' globals letter for letter.
void ParticleSystem::VisitKeys(ScriptKeys& keys)
{
    keys.Key("PS_emitSpawnMin", spawnMin);
    keys.Key("PS_emitSpawnMax", spawnMax);
    keys.Key("PS_emitSpawnRadius", spawnRadius);
    keys.Key("PS_emitterType", emitterType);
    keys.Key("PS_name", name);
    keys.Key("PS_systemID", systemId);
    keys.Key("PS_deathSystemID", deathSystemId);
    keys.Key("PS_emitCount", emitCount);
    keys.Key("PS_emitRate", emitRate);
    keys.Key("PS_emitterLifeTime", emitterLifeTime);
    keys.Key("PS_emitterLiveForever", emitterLivesForever);
    keys.Key("PS_isCollidable", collidable);
    keys.Key("PS_isOrientedToVelocity", orientedToVelocity);
    keys.Key("PS_lifeTimeMin", lifeTimeMin);
    keys.Key("PS_lifeTImeMax", lifeTimeMax);  // spelt so in every definition script
    keys.Key("PS_force", force);
    keys.Key("PS_accelMin", accelerationMin);
    keys.Key("PS_accelMax", accelerationMax);
    keys.Key("PS_velocityMin", velocityMin);
    keys.Key("PS_velocityMax", velocityMax);
    keys.Key("PS_speedMin", speedMin);
    keys.Key("PS_speedMax", speedMax);
    keys.Key("PS_rotateSpeedMin", rotateSpeedMin);
    keys.Key("PS_rotateSpeedMax", rotateSpeedMax);
    keys.Key("PS_colorMin", colourMin);
    keys.Key("PS_colorMax", colourMax);
    keys.Key("PS_colorDT", colourChange);
    keys.Key("PS_colorDTTime", colourChangeDelay);
    keys.Key("PS_widthMin", widthMin);
    keys.Key("PS_widthMax", widthMax);
    keys.Key("PS_heightMin", heightMin);
    keys.Key("PS_heightMax", heightMax);
    keys.Key("PS_widthDT", widthChange);
    keys.Key("PS_heightDT", heightChange);
    keys.Key("PS_widthDTTime", widthChangeDelay);
    keys.Key("PS_heightDTTime", heightChangeDelay);
    keys.Key("PS_texRow", texRow);
    keys.Key("PS_texCol", texCol);
}

// Each cell is a quarter of the texture wide and high. Row 1, column 2 gives left 0.5 and top
// 0.25, so the corners run (0.75, 0.25), (0.5, 0.25), (0.5, 0.5), (0.75, 0.5). Row and column are
// not range checked; values outside 0 to 3 give coordinates outside 0 to 1.
void ParticleSystem::ComputeAtlasUV()
{
    constexpr float kCell = 0.25f;
    const float left = static_cast<float>(texCol) * kCell;
    const float top = static_cast<float>(texRow) * kCell;
    atlas[0] = {left + kCell, top};
    atlas[1] = {left, top};
    atlas[2] = {left, top + kCell};
    atlas[3] = {left + kCell, top + kCell};
}

// Pooled emitters are reused, so the age, timer, accelerations and hit record of the previous use
// are reset here. Velocity, position and following are left alone; SpawnEmitter sets them right
// after this call.
void ParticleSystem::InitEmitter(ParticleEmitter& emitter) const
{
    emitter.definition = this;
    emitter.systemId = systemId;
    emitter.deathSystemId = deathSystemId;
    emitter.emitRate = emitRate;
    emitter.emitCount = emitCount;
    emitter.emitterType = emitterType;
    emitter.lifetime = emitterLifeTime;
    emitter.livesForever = emitterLivesForever;
    emitter.acceleration = math::Vector3();
    emitter.accelerationChange = math::Vector3();
    emitter.age = 0.0f;
    emitter.emissionTimer = 0.0f;
    emitter.alive = true;
    emitter.spawnMin = spawnMin;
    emitter.spawnMax = spawnMax;
    emitter.spawnRadius = spawnRadius;
    emitter.collidable = collidable;
    emitter.inView = true;
    emitter.movable = false;
    emitter.ClearHit();
}

void ParticleSystem::InitParticle(Particle& particle, const math::Vector3& position) const
{
    particle.definition = this;
    particle.alive = true;
    particle.age = 0.0f;
    particle.position = particle.previousPosition = position;
    particle.rotation = 0.0f;
    // These draws share one generator, so changing their order changes which field gets which
    // random value.
    particle.rotationSpeed = RandFloat(rotateSpeedMin, rotateSpeedMax);
    particle.lifeTime = RandFloat(lifeTimeMin, lifeTimeMax);
    particle.width = RandFloat(widthMin, widthMax);
    particle.height = RandFloat(heightMin, heightMax);
    particle.speed = RandFloat(speedMin, speedMax);
    particle.colour.r = RandFloat(colourMin.r, colourMax.r);
    particle.colour.g = RandFloat(colourMin.g, colourMax.g);
    particle.colour.b = RandFloat(colourMin.b, colourMax.b);
    particle.colour.a = RandFloat(colourMin.a, colourMax.a);
    std::copy(std::begin(atlas), std::end(atlas), std::begin(particle.corners));
    particle.acceleration = RandomVector(accelerationMin, accelerationMax);
    particle.velocity = RandomVector(velocityMin, velocityMax);
}

void ParticleSystem::UpdateParticle(Particle& particle, float dt) const
{
    particle.age += dt;
    // Strictly greater, so a particle whose age equals its life time still gets this step. Only
    // the flag changes here; the manager frees the slot on its next particle update.
    if (particle.age > particle.lifeTime) {
        particle.alive = false;
        return;
    }
    if (particle.age > colourChangeDelay) {
        particle.colour.r += colourChange.r * dt;
        particle.colour.g += colourChange.g * dt;
        particle.colour.b += colourChange.b * dt;
        particle.colour.a += colourChange.a * dt;
    }
    if (orientedToVelocity) {
        // Angle and stretch come from the velocity before this step's acceleration. A velocity of
        // (3, 4, 0) gives a rotation of about -0.93 radians and a width of 5 * 0.25 = 1.25; the
        // drawn width and height and the spin are ignored in this mode.
        particle.rotation = -std::atan2(particle.velocity.y, particle.velocity.x);
        particle.width = math::Vector3Length(particle.velocity) * 0.25f;
        particle.height = 0.4f;
    } else {
        if (particle.age > widthChangeDelay)
            particle.width += widthChange * dt;
        if (particle.age > heightChangeDelay)
            particle.height += heightChange * dt;
        particle.rotation += particle.rotationSpeed * dt;
    }
    particle.colour.r = math::Clamp(particle.colour.r, 0.0f, 1.0f);
    particle.colour.g = math::Clamp(particle.colour.g, 0.0f, 1.0f);
    particle.colour.b = math::Clamp(particle.colour.b, 0.0f, 1.0f);
    particle.colour.a = math::Clamp(particle.colour.a, 0.0f, 1.0f);
    // The force feeds the acceleration, not the velocity, so its effect builds up over the
    // particle's life. `speed` scales only the movement and leaves the stored velocity as it is.
    particle.acceleration += force * dt;
    particle.velocity += particle.acceleration * dt;
    particle.previousPosition = particle.position;
    particle.position += particle.velocity * particle.speed * dt;
}

}  // namespace tessel
