#pragma once
// One particle effect as its definition script describes it: how its emitter moves, lives and emits, and how
// its particles start, change and die. Definitions are read once at start-up and shared by every emitter and
// particle made from them.
#include "core/Math/ColorRGBA.h"
#include "core/Math/Vector3.h"
#include "core/Renderer/Particle.h"

#include <climits>
#include <string>

namespace tessel {

class ParticleEmitter;
class ScriptKeys;

class ParticleSystem {
public:
    // The death system id of an effect that leaves nothing behind.
    static constexpr int kNoDeathSystem = INT_MAX;

    ParticleSystem() { ComputeAtlasUV(); }

    // Runs the definition script and reads its PS_ globals. Every PS_ global is cleared first, so a key the
    // script leaves out is reported missing instead of keeping another script's value. False when the script
    // fails or a key is missing or of the wrong type; `problems` then says which (the values read stay).
    bool ReadFromLua(const std::string& path, std::string& problems);
    // The four corner coordinates of the atlas cell at (texRow, texCol) of the 4 x 4 grid, in corner order.
    void ComputeAtlasUV();

    // Starts an emitter of this effect (it keeps its own position and following).
    void InitEmitter(ParticleEmitter& emitter) const;
    void InitParticle(Particle& particle, const math::Vector3& position) const;
    // One step of a particle's life; a particle older than its life time dies and changes no further.
    void UpdateParticle(Particle& particle, float dt) const;

    std::string name;
    int systemId = 0;
    int deathSystemId = kNoDeathSystem;
    int texRow = 0;
    int texCol = 0;
    AtlasCorner atlas[4];
    math::Vector3 spawnMin;
    math::Vector3 spawnMax;
    float spawnRadius = 0.0f;
    math::Vector3 force;
    math::Vector3 accelerationMin;
    math::Vector3 accelerationMax;
    math::Vector3 velocityMin;
    math::Vector3 velocityMax;
    float speedMin = 0.0f;
    float speedMax = 0.0f;
    ColorRGBA colourMin;
    ColorRGBA colourMax;
    float widthMin = 0.0f;
    float widthMax = 0.0f;
    float heightMin = 0.0f;
    float heightMax = 0.0f;
    float lifeTimeMin = 0.0f;
    float lifeTimeMax = 0.0f;
    float rotateSpeedMin = 0.0f;
    float rotateSpeedMax = 0.0f;
    ColorRGBA colourChange;  // per second
    float widthChange = 0.0f;
    float heightChange = 0.0f;
    float colourChangeDelay = 0.0f;  // seconds of particle age
    float widthChangeDelay = 0.0f;
    float heightChangeDelay = 0.0f;
    int emitCount = 3;
    int emitterType = 0;
    float emitRate = 0.01f;  // seconds between emissions
    float emitterLifeTime = 0.0f;
    bool emitterLivesForever = true;
    bool collidable = true;
    bool orientedToVelocity = false;

private:
    // Visits every key in the order the script is read.
    void VisitKeys(ScriptKeys& keys);
};

}  // namespace tessel
