// The sounds of projectiles: the looping fly sound of a missile or a swarm stops when that projectile hits,
// ends by range or is deleted, and only that projectile's loop stops; launch and hit sounds play through the
// content's "emit3D" with an id from their family; a family whose first global holds no number stays silent.
#include "ProjectileFixture.h"

#include "core/Audio/AudioManager.h"
#include "core/Renderer/ParticleEmitter.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/ProjectileHoming.h"

#include <gtest/gtest.h>

#include <string>

using math::Vector3;

namespace {

// Follows which loops play and which ids reach emit3D while projectiles are launched, hit and
// removed. SetUp loads one wave file for the fly sounds of both homing kinds and replaces emit3D
// with a Lua function that appends each id to the global log, which LuaLog reads back. A test
// launches through AddProjectile, plants a hit with InjectHit and lets the next Update act on it.
// The ids in caster and enemy belong to the current world, so both units are added again after
// ClearAllObjects.
constexpr float kTick = 1.0f / 60.0f;

class ProjectileSoundTest : public ProjectileFixture {
protected:
    void SetUp() override
    {
        ProjectileFixture::SetUp();
        tessel::AudioManager& audio = Audio();
        flySound = audio.LoadSound(std::string(GM_RUN_DIR) + "/Media/Sounds/missilefly1.wav", 20, 1000);
        // The format is read through this pointer, so a failed load has to stop SetUp here.
        ASSERT_NE(audio.GetSoundFile(flySound), nullptr);
        ASSERT_NE(audio.GetSoundFile(flySound)->GetFormat(), nullptr) << "the generated sound is readable";
        // The fly globals get the id that LoadSound returned, because those loops really play. The
        // numbers from 700 up are mere labels: they end in the replaced emit3D, which records them
        // and plays nothing.
        const std::string id = std::to_string(flySound);
        // Every missile and swarm flies with the same file, so one stopping another's loop would show.
        RunLua("SFX_MISSILEFLY1 = " + id + "\nSFX_MISSILEFLY4 = " + id + "\nSFX_CORROSIVEFLY = " + id +
               "\nSFX_MISSILELAUNCH1 = 700\nSFX_MISSILELAUNCH2 = 701\nSFX_MISSILEHIT1 = 710\nSFX_MISSILEHIT9 = 718\n"
               "SFX_PULSECANNONHIT1 = 720\nSFX_PULSECANNONHIT4 = 723\nSFX_BIGLASERHIT1 = 730\n"
               "SFX_BIGLASERHIT9 = 738\nlog = {}\nfunction emit3D(id, position, velocity) table.insert(log, tostring(id)) end\n");
        caster = AddUnit("CLASS_HERO_UNIT", 0, Vector3(0, 0, 0))->GetObjectID();
        enemy = AddUnit("CLASS_MELEE_UNIT", 1, Vector3(0, 0, 50))->GetObjectID();
    }

    static tessel::AudioManager& Audio() { return tessel::Singleton<tessel::AudioManager>::Instance(); }

    ProjectileHoming* Launch(int kind)
    {
        auto* homing = dynamic_cast<ProjectileHoming*>(
            World().AddProjectile(kind, Vector3(0, 10, 0), Vector3(0, 0, 1), caster, enemy));
        EXPECT_NE(homing, nullptr);
        return homing;
    }

    // Takes the id of one playback, as GetFlySoundInstance returns it, not the file id in
    // flySound. Several playbacks of the same file can thus be told apart.
    static bool Plays(int instance) { return Audio().IsSound3DInstancePlaying(instance); }

    int flySound = -1;
    int caster = -1;
    int enemy = -1;
};

TEST_F(ProjectileSoundTest, AFlyLoopStopsWithItsOwnProjectileHoweverItEnds)
{
    enum class End { Hit, Range, Cleared };
    for (const int kind : {11, 12}) {
        for (const End end : {End::Hit, End::Range, End::Cleared}) {
            SCOPED_TRACE(std::to_string(kind) + (end == End::Hit ? " hit" : end == End::Range ? " range" : " cleared"));
            // The older loop of the file is launched first: stopping by file would stop it instead.
            ProjectileHoming* other = Launch(kind);
            ProjectileHoming* ending = Launch(kind);
            // Both ids are copied while the projectiles exist. Once the world has dropped one, its
            // loop can be asked for only by number.
            const int endingLoop = ending->GetFlySoundInstance();
            const int otherLoop = other->GetFlySoundInstance();
            EXPECT_EQ(ending->GetFlySound(), flySound);
            ASSERT_NE(endingLoop, 0);
            ASSERT_NE(otherLoop, endingLoop);
            EXPECT_TRUE(Plays(endingLoop));
            switch (end) {
            case End::Hit:
                // Only the projectile's own Update runs here, without a step of the world, so the
                // loop has to stop at the hit and not just on removal.
                InjectHit(*ending, enemy);
                ending->Update(kTick);
                EXPECT_FALSE(Plays(endingLoop)) << "stopped by the hit";
                break;
            case End::Range:
                // The launch was at z = 0, so this lies one unit beyond the range and a single
                // tick ends the flight.
                ending->GetEmitter()->SetPosition(Vector3(0, 10, ending->GetRange() + 1.0f));
                Step(kTick);
                break;
            case End::Cleared:
                World().ClearAllObjects();
                break;
            }
            EXPECT_FALSE(Plays(endingLoop));
            // Clearing the world takes the other projectile too, so its loop can be expected to
            // play on only after a hit or the end of the range.
            if (end != End::Cleared)
                EXPECT_TRUE(Plays(otherLoop)) << "another projectile's loop of the same sound plays on";
            World().ClearAllObjects();
            EXPECT_FALSE(Plays(otherLoop));
            caster = AddUnit("CLASS_HERO_UNIT", 0, Vector3(0, 0, 0))->GetObjectID();
            enemy = AddUnit("CLASS_MELEE_UNIT", 1, Vector3(0, 0, 50))->GetObjectID();
        }
    }
}

// One row per projectile kind. The bounds are inclusive, and the test looks at the low one alone
// to decide whether the log should hold one entry or none.
struct SoundCase {
    const char* name;
    int kind;
    int launchLow, launchHigh;  // 0, 0: no launch sound
    int hitLow, hitHigh;        // 0, 0: no hit sound through emit3D
};

// The bounds repeat the numbers SetUp gave to the globals: a missile has to log an id from 700 to
// 701 at launch and one from 710 to 718 when it hits.
const SoundCase kSoundCases[] = {
    {"missile", 12, 700, 701, 710, 718},
    {"swarm", 11, 0, 0, 0, 0},  // its hiss plays through the mixer itself
    {"flinger", 9, 0, 0, 0, 0},
    {"imp", 10, 0, 0, 0, 0},
    {"gunner", 14, 0, 0, 720, 723},
    {"nautilus", 15, 0, 0, 730, 738},
};

TEST_F(ProjectileSoundTest, LaunchAndHitSoundsComeFromTheirFamilies)
{
    for (const SoundCase& c : kSoundCases) {
        SCOPED_TRACE(c.name);
        RunLua("log = {}");
        Projectile* p = World().AddProjectile(c.kind, Vector3(0, 10, 0), Vector3(0, 0, 1), caster, enemy);
        ASSERT_NE(p, nullptr);
        // The entry count is asserted before log[0] is read, and the log is emptied again before
        // the hit, so a launch sound cannot pass for a hit sound.
        std::vector<std::string> log = LuaLog();
        ASSERT_EQ(log.size(), c.launchLow == 0 ? 0u : 1u);
        if (c.launchLow != 0) {
            EXPECT_GE(std::stoi(log[0]), c.launchLow);
            EXPECT_LE(std::stoi(log[0]), c.launchHigh);
        }
        RunLua("log = {}");
        InjectHit(*p, enemy);
        p->Update(kTick);
        log = LuaLog();
        ASSERT_EQ(log.size(), c.hitLow == 0 ? 0u : 1u);
        if (c.hitLow != 0) {
            EXPECT_GE(std::stoi(log[0]), c.hitLow);
            EXPECT_LE(std::stoi(log[0]), c.hitHigh);
        }
        World().ClearAllObjects();
        caster = AddUnit("CLASS_HERO_UNIT", 0, Vector3(0, 0, 0))->GetObjectID();
        enemy = AddUnit("CLASS_MELEE_UNIT", 1, Vector3(0, 0, 50))->GetObjectID();
    }
}

TEST_F(ProjectileSoundTest, SoundsWhoseGlobalsHoldNoNumberStaySilentAndTheShotFliesAllTheSame)
{
    // Covers nil, a table and strings that cannot be read as numbers either. The log is emptied
    // once here and read after all three kinds, so it has to stay empty through every launch and
    // hit.
    RunLua("SFX_MISSILELAUNCH1 = nil\nSFX_MISSILEHIT1 = 'loud'\nSFX_CORROSIVEFLY = {}\nSFX_CORROSIVEHIT = 'hiss'\n"
           "SFX_PULSECANNONHIT1 = nil\nlog = {}");
    for (const int kind : {11, 12, 14}) {
        SCOPED_TRACE(kind);
        Projectile* p = World().AddProjectile(kind, Vector3(0, 10, 0), Vector3(0, 0, 1), caster, enemy);
        ASSERT_NE(p, nullptr);
        // Kind 14 is not a ProjectileHoming; its cast gives null and the loop check is skipped.
        if (auto* homing = dynamic_cast<ProjectileHoming*>(p))
            EXPECT_EQ(homing->GetFlySoundInstance(), 0) << "no loop was started";
        InjectHit(*p, enemy);
        p->Update(kTick);
        EXPECT_FALSE(p->IsAlive());
        EXPECT_EQ(PostedDamages().size(), 1u) << "the hit counts all the same";
        // Without this the next kind would find the damage of the previous one still posted and
        // count 2 instead of 1.
        Events().ClearEvents();
    }
    EXPECT_TRUE(LuaLog().empty());
}

}  // namespace
