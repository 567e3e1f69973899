// Emitters meeting the ground and other nodes: the hit record keeps the first id (-1 for the ground, the
// node's id for a node) until it is cleared, and a ground contact stops the emitter where it touched.
#include "ParticleFixture.h"

#include "core/Renderer/OccupancyGrid.h"
#include "core/Renderer/Terrain.h"
#include "core/Renderer/TerrainNode.h"

#include <gtest/gtest.h>

using math::Vector3;
using particletest::FlatGround;
using particletest::ParticleTest;
using tessel::ParticleEmitter;

namespace {

class CollisionTest : public ParticleTest {
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        Start({Definition("PS_isCollidable = true"), Definition("PS_isCollidable = false")});
        manager.SetGround(&ground);
    }
    // A collidable emitter falling from 5 units up at 10 units a second.
    ParticleEmitter* Drop(int definition = 0) { return Spawn(definition, Vector3(2, 5, -3), Vector3(0, -10, 0)); }
};

TEST_F(CollisionTest, AFallingEmitterStopsOnTheGroundAndRecordsIt)
{
    ParticleEmitter* emitter = Drop();
    int updates = 0;
    while (!emitter->HasHit() && updates < 20) {
        manager.Update(0.1f, true);
        ++updates;
    }
    ASSERT_TRUE(emitter->HasHit());
    EXPECT_EQ(emitter->GetHitId(), -1);
    // Its swept capsule reaches a step ahead, so it stops on the ground a step before passing it.
    EXPECT_EQ(updates, 5);
    EXPECT_NEAR(emitter->GetPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(emitter->GetPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(emitter->GetPosition().z, -3.0f, 1e-4f);
    Run(5, 0.1f);  // it stays there, still alive
    EXPECT_NEAR(emitter->GetPosition().y, 0.0f, 1e-4f);
    EXPECT_TRUE(emitter->alive);
}

TEST_F(CollisionTest, OnlyTheFirstHitIsKeptUntilCleared)
{
    ParticleEmitter* emitter = Drop();
    emitter->OnCollision(42);  // what the scene's collision pass does when the emitter meets node 42
    EXPECT_TRUE(emitter->HasHit());
    EXPECT_EQ(emitter->GetHitId(), 42);
    Run(8, 0.1f);  // meets the ground too
    EXPECT_EQ(emitter->GetHitId(), 42);
    emitter->SetOwnerId(7);
    EXPECT_EQ(emitter->GetHitId(), 42);
    emitter->ClearHit();
    EXPECT_FALSE(emitter->HasHit());
    manager.Update(0.1f, true);  // still on the ground: the ground is the next thing it meets
    EXPECT_EQ(emitter->GetHitId(), -1);
}

TEST_F(CollisionTest, AFollowingEmitterStopsFollowingWhereItTouches)
{
    Vector3 owner(0, 3, 0);
    ParticleEmitter* emitter = manager.SpawnEmitter(0, &owner, nullptr, true, false);
    for (int step = 0; step < 6 && !emitter->HasHit(); ++step) {
        owner.y -= 1.0f;
        manager.Update(0.1f, true);
    }
    ASSERT_TRUE(emitter->HasHit());
    EXPECT_FALSE(emitter->followPosition);
    EXPECT_EQ(emitter->followedPosition, nullptr);
    owner = Vector3(50, 50, 50);
    manager.Update(0.1f, true);
    EXPECT_NEAR(emitter->GetPosition().y, 0.0f, 1e-4f);
}

TEST_F(CollisionTest, WhatDoesNotCollidePassesThrough)
{
    struct Case {
        const char* name;
        int definition;
        bool retire;
        bool withGround;
    };
    const Case cases[] = {
        {"not collidable", 1, false, true},
        {"retired", 0, true, true},
        {"no ground", 0, false, false},
    };
    for (const Case& c : cases) {
        manager.SetGround(c.withGround ? &ground : nullptr);
        ParticleEmitter* emitter = Drop(c.definition);
        if (c.retire) {
            emitter->Retire();
            emitter->age = 0.0f;  // kept alive by hand, to see that retiring also stopped the collisions
        }
        Run(10, 0.1f);
        EXPECT_FALSE(emitter->HasHit()) << c.name;
        EXPECT_LT(emitter->GetPosition().y, -4.0f) << c.name;
    }
}

TEST_F(CollisionTest, AGroundWithoutTrianglesStopsNothing)
{
    struct NoTriangles : tessel::CollisionGround {
        const math::TriangleTreeNode* GetTriangleTree() const override { return nullptr; }
    } empty;
    manager.SetGround(&empty);
    ParticleEmitter* emitter = Drop();
    Run(10, 0.1f);
    EXPECT_FALSE(emitter->HasHit());
}

TEST_F(CollisionTest, TheGroundStopsAnEmitterAtAnyHeight)
{
    const FlatGround raised(-20.0f);
    manager.SetGround(&raised);
    ParticleEmitter* emitter = Drop();
    Run(40, 0.1f);
    ASSERT_TRUE(emitter->HasHit());
    EXPECT_NEAR(emitter->GetPosition().y, -20.0f, 1e-4f);
}

}  // namespace

namespace {

// The same, in a scene as the game has it: its terrain is the ground, and its collision pass finds the nodes.
class SceneCollisionTest : public CollisionTest {
protected:
    void SetUp() override
    {
        CollisionTest::SetUp();
        manager.SetGround(nullptr);
        grid.Init(-1280.0f, -1280.0f, 1280.0f, 1280.0f, 10.0f);
        scene.SetOccupancyGrid(&grid);
    }
    void TearDown() override
    {
        scene.SetTerrain(nullptr);
        scene.SetOccupancyGrid(nullptr);
        CollisionTest::TearDown();
    }
    // One frame as the world runs it: effects, then the grid refiled, then the collision pass.
    void Frame(const std::vector<tessel::Node*>& filed)
    {
        manager.Update(0.05f, true);
        grid.Clear();
        for (tessel::Node* node : filed)
            grid.Insert(node);
        scene.ResolveCollisions();
    }

    tessel::OccupancyGrid grid;
};

TEST_F(SceneCollisionTest, TheScenesTerrainIsTheGroundWhileItHasOne)
{
    // A slope: height = x / 2.
    std::vector<math::Triangle> slope;
    for (int x = -20; x < 20; x += 2)
        for (int z = -20; z < 20; z += 2) {
            auto at = [](int px, int pz) { return Vector3(px, px * 0.5f, pz); };
            slope.emplace_back(at(x, z), at(x, z + 2), at(x + 2, z + 2));
            slope.emplace_back(at(x, z), at(x + 2, z + 2), at(x + 2, z));
        }
    tessel::Terrain terrain;
    terrain.SetTree(math::TriangleTreeBuilder().Build(slope));
    tessel::TerrainNode ground(&terrain);
    scene.SetTerrain(&ground);
    ParticleEmitter* emitter = Spawn(0, Vector3(4, 8, 0), Vector3(0, -10, 0));
    Run(20, 0.05f);
    ASSERT_TRUE(emitter->HasHit());
    EXPECT_EQ(emitter->GetHitId(), -1);
    EXPECT_NEAR(emitter->GetPosition().y, 2.0f, 1e-3f);

    scene.SetTerrain(nullptr);  // the level is gone: nothing stops the next one
    ParticleEmitter* later = Spawn(0, Vector3(4, 8, 0), Vector3(0, -10, 0));
    Run(20, 0.05f);
    EXPECT_FALSE(later->HasHit());
}

TEST_F(SceneCollisionTest, AnEmitterThatMeetsANodeRecordsTheNodesId)
{
    tessel::Node unit;
    unit.id = 42;
    unit.collidable = true;
    unit.SetWeight(10.0f);
    unit.SetCapsule(math::Capsule(Vector3(0, 0, 0), Vector3(0, 2, 0), 1.0f));
    unit.SetPosition(Vector3(6, 0, 0));
    scene.AddNode(&unit);
    ParticleEmitter* shot = Spawn(0, Vector3(0, 1, 0), Vector3(20, 0, 0));
    for (int frame = 0; frame < 10 && !shot->HasHit(); ++frame)
        Frame({&unit, shot});
    ASSERT_TRUE(shot->HasHit());
    EXPECT_EQ(shot->GetHitId(), 42);
    EXPECT_EQ(unit.firstCollider, ParticleEmitter::kEmitterIdTag);
    // Emitters share one id, so two of them never collide with each other.
    ParticleEmitter* other = Spawn(0, shot->GetPosition(), Vector3());
    Frame({shot, other});
    EXPECT_FALSE(other->HasHit());
    scene.RemoveNode(&unit);
}

}  // namespace
