// The range searches (the engage choice and FindObjectsInRange) answer from a spatial index that
// follows the objects as they move. These tests hold its answers against a plain walk over every
// object in id order, through worlds that move, die, change owner and class, lose and gain objects,
// and stand in ties, outside the grid and at positions that are not numbers.
#include "WorldFixture.h"

#include "core/Renderer/RenderNode.h"
#include "gravelmarch/Game/BaseUnit.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using math::Vector3;

namespace {

// The engage choice walked over every object in ascending id order.
int WalkedEngageEnemy(ObjectManager& world, int id)
{
    const BaseUnit* unit = BaseUnit::AsUnit(world.AccessObject(id));
    if (unit == nullptr)
        return -1;
    float bestDistance = std::numeric_limits<float>::max();
    int best = -1;
    bool unitFound = false;
    std::vector<int> ids;
    for (const auto& entry : world.GetObjects())
        ids.push_back(entry.first);
    for (int candidateId : ids) {
        if (!world.ObjectAlive(candidateId) || candidateId == id)
            continue;
        const IBaseObject* candidate = world.AccessObject(candidateId);
        if (candidate->GetPlayerID() == unit->GetPlayerID())
            continue;
        if (unit->GetObjectClass() == WorldFixture::Enum("CLASS_MELEE_UNIT") &&
            candidate->GetObjectClass() == WorldFixture::Enum("CLASS_FLYING_UNIT"))
            continue;
        const float distance = math::DistBetweenVecs(unit->GetPosition(), candidate->GetPosition());
        if (distance > unit->GetStatEngageRange())
            continue;
        const int type = candidate->GetObjectType();
        const bool isNode = type == WorldFixture::Enum("ENERGY_NODE");
        const bool structure =
            type == WorldFixture::Enum("ZOMBIE_BASE") || type == WorldFixture::Enum("ROBOT_BASE") || isNode;
        if (structure && (unitFound || (isNode && candidate->GetPlayerID() == -1)))
            continue;
        if (distance <= bestDistance) {
            best = candidateId;
            bestDistance = distance;
            if (!structure)
                unitFound = true;
        }
    }
    return best;
}

std::vector<int> WalkedObjectsInRange(ObjectManager& world, const Vector3& centre, float radius, int player,
                                      int objectClass)
{
    std::vector<int> out;
    for (const auto& entry : world.GetObjects()) {
        const IBaseObject* object = entry.second;
        if (math::Vector3DistanceSquared(object->GetPosition(), centre) > radius * radius)
            continue;
        if (player != -1 && object->GetPlayerID() != player)
            continue;
        if (objectClass > -1 && object->GetObjectClass() != objectClass)
            continue;
        out.push_back(entry.first);
    }
    return out;
}

// A unit filed before it has a render node (its position is the origin until it gets one).
class NodelessUnit : public BaseUnit {
public:
    explicit NodelessUnit(int objectClass) { m_class = objectClass; }
};

class RangeSearchTest : public WorldFixture {
protected:
    // Whole-unit coordinates in a small area, so that equal distances are common.
    Vector3 TiePronePosition()
    {
        return Vector3(float(int(random() % 41) - 20), float(random() % 3), float(int(random() % 41) - 20));
    }

    Vector3 AnyPosition()
    {
        switch (random() % 12) {
        case 0: return Vector3(1500.0f, 0.0f, float(random() % 10));  // beyond the grid
        case 1: return Vector3(-1280.0f, 0.0f, 1279.5f);             // on its edges
        case 2: return Vector3(std::nanf(""), 0.0f, 3.0f);
        case 3: return Vector3(2.0f, std::numeric_limits<float>::infinity(), 2.0f);
        case 4: return Vector3(float(random() % 200) - 100.0f, 0.0f, float(random() % 200) - 100.0f);
        default: return TiePronePosition();
        }
    }

    float AnyRange()
    {
        switch (random() % 10) {
        case 0: return 0.0f;
        case 1: return 1e7f;
        case 2: return std::nanf("");
        case 3: return -4.0f;
        case 4: return std::numeric_limits<float>::infinity();
        default: return float(random() % 60);
        }
    }

    int AnyPlayer() { return int(random() % 4) - 1; }

    const char* AnyUnitClass()
    {
        const char* classes[] = {"CLASS_MELEE_UNIT", "CLASS_RANGED_UNIT", "CLASS_FLYING_UNIT", "CLASS_ENERGY_UNIT",
                                 "CLASS_HERO_UNIT"};
        return classes[random() % 5];
    }

    void AddAnything()
    {
        switch (random() % 8) {
        case 0: {
            const char* types[] = {"ZOMBIE_BASE", "ROBOT_BASE", "ENERGY_NODE"};
            World().AddObject(Enum(types[random() % 3]), AnyPlayer(), AnyPosition(), -1);
            break;
        }
        case 1: {
            const Vector3 p = AnyPosition();
            World().SpawnPowerCell(1, p.x, p.y, p.z, AnyPlayer(), -1);
            break;
        }
        case 2: {
            auto* unit = new NodelessUnit(Enum(AnyUnitClass()));
            unit->SetStatEngageRange(AnyRange());
            World().AdoptObject(unit, AnyPlayer(), AnyPosition(), -1);
            nodeless.push_back(unit->GetObjectID());
            break;
        }
        default:
            if (ProbeUnit* unit = AddUnit(AnyUnitClass(), AnyPlayer(), AnyPosition(), -1, AnyRange()))
                unit->SetCurrentSpeed(float(random() % 30));
            break;
        }
    }

    IBaseObject* AnyObject()
    {
        const auto& objects = World().GetObjects();
        if (objects.empty())
            return nullptr;
        auto it = objects.begin();
        std::advance(it, random() % objects.size());
        return it->second;
    }

    // One change of the kind scripts, spells, snapshots and the update make.
    void ChangeSomething()
    {
        IBaseObject* object = AnyObject();
        if (object == nullptr)
            return;
        tessel::RenderNode* node = object->GetRenderNode();
        switch (random() % 12) {
        case 0: object->SetNodePosition(AnyPosition()); break;
        case 1: if (node) node->GetTransform().MoveAlongLook(float(random() % 50)); break;
        case 2: if (node) node->GetTransform().MoveAlongRight(-float(random() % 50)); break;
        case 3:
            if (IBaseObject* other = AnyObject(); node && other->GetRenderNode())
                node->GetTransform() = other->GetRenderNode()->GetTransform();
            break;
        case 4: if (node) node->GetTransform().LookAt(Vector3(), TiePronePosition(), Vector3(0, 1, 0)); break;
        case 5: object->SetAlive(false); break;
        case 6: object->TakeDamage(100000); break;
        case 7: object->SetPlayerID(AnyPlayer()); break;
        case 8: object->SetObjectClass(Enum(AnyUnitClass())); break;
        case 9: World().RemoveObject(object->GetObjectID()); break;
        case 10:
            // A late initialiser gives a unit its node, which a script then places.
            if (!nodeless.empty()) {
                if (IBaseObject* late = World().AccessObject(nodeless.back())) {
                    late->SetMesh("late");
                    late->SetNodePosition(TiePronePosition());
                }
                nodeless.pop_back();
            }
            break;
        default: AddAnything(); break;
        }
    }

    void ExpectSameAnswersAsAWalk(int round)
    {
        std::vector<int> ids;
        for (const auto& entry : World().GetObjects())
            ids.push_back(entry.first);
        for (int id : ids)
            ASSERT_EQ(World().FindEngageEnemy(id), WalkedEngageEnemy(World(), id)) << "round " << round << " unit " << id;
        for (int i = 0; i < 4; ++i) {
            const Vector3 centre = AnyPosition();
            const float radius = AnyRange();
            const int player = AnyPlayer();
            const int objectClass = random() % 2 ? -1 : Enum(AnyUnitClass());
            std::vector<int> found;
            World().FindObjectsInRange(found, centre, radius, player, objectClass);
            ASSERT_EQ(found, WalkedObjectsInRange(World(), centre, radius, player, objectClass))
                << "round " << round << " radius " << radius;
        }
    }

    std::mt19937 random{16};
    std::vector<int> nodeless;
};

TEST_F(RangeSearchTest, AnswersAsAWalkOverEveryObjectWhileTheWorldChanges)
{
    for (int seed = 1; seed <= 6; ++seed) {
        World().ClearAllObjects();
        nodeless.clear();
        random.seed(seed);
        for (int i = 0; i < 60; ++i)
            AddAnything();
        for (int round = 0; round < 40; ++round) {
            for (int change = 0; change < 6; ++change)
                ChangeSomething();
            if (round % 5 == 0)
                Step(0.1f);  // units move, the scene clamps and separates them
            ExpectSameAnswersAsAWalk(round);
        }
    }
}

TEST_F(RangeSearchTest, TiesGoToTheLaterIdWhereverTheObjectsAreFiled)
{
    // Four enemies at distance 10 in four directions, filed in four different cells, and a base
    // farther than all of them with the lowest id (taken first, then beaten by the units).
    ProbeUnit* unit = AddUnit("CLASS_RANGED_UNIT", 0, Vector3(64, 0, 64), 100, 40.0f);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(World().AddObject(Enum("ZOMBIE_BASE"), 1, Vector3(64, 0, 76), 1), 1);
    AddUnit("CLASS_MELEE_UNIT", 1, Vector3(74, 0, 64), 40);
    AddUnit("CLASS_MELEE_UNIT", 1, Vector3(54, 0, 64), 7);
    AddUnit("CLASS_MELEE_UNIT", 1, Vector3(64, 0, 54), 23);
    AddUnit("CLASS_MELEE_UNIT", 1, Vector3(64, 0, 74), 31);
    EXPECT_EQ(World().FindEngageEnemy(100), 40);
    // Moving the winner away hands the tie to the next id down.
    World().AccessObject(40)->SetNodePosition(Vector3(200, 0, 200));
    EXPECT_EQ(World().FindEngageEnemy(100), 31);
    std::vector<int> found;
    World().FindObjectsInRange(found, Vector3(64, 0, 64), 12.0f, 1, -1);
    EXPECT_EQ(found, (std::vector<int>{1, 7, 23, 31}));
}

TEST_F(RangeSearchTest, TiesAmongStructuresAndBetweenAStructureAndAUnit)
{
    ProbeUnit* unit = AddUnit("CLASS_MELEE_UNIT", 0, Vector3(), 50, 40.0f);
    ASSERT_NE(unit, nullptr);
    // Two enemy structures at one distance: the later id.
    ASSERT_EQ(World().AddObject(Enum("ZOMBIE_BASE"), 1, Vector3(6, 0, 0), 10), 10);
    ASSERT_EQ(AddEnergyNode(1, Vector3(0, 0, -6), 20), 20);
    EXPECT_EQ(World().FindEngageEnemy(50), 20);
    // A unit after them at that distance is taken; one before them at it shuts them out.
    AddUnit("CLASS_MELEE_UNIT", 1, Vector3(-6, 0, 0), 30);
    EXPECT_EQ(World().FindEngageEnemy(50), 30);
    World().RemoveObject(30);
    AddUnit("CLASS_MELEE_UNIT", 1, Vector3(0, 0, 6), 5);
    EXPECT_EQ(World().FindEngageEnemy(50), 5);
    // A nearer structure after a unit does not count; a farther unit after a structure does not.
    ASSERT_EQ(World().AddObject(Enum("ROBOT_BASE"), 1, Vector3(1, 0, 0), 60), 60);
    EXPECT_EQ(World().FindEngageEnemy(50), 5);
    World().RemoveObject(5);
    AddUnit("CLASS_MELEE_UNIT", 1, Vector3(0, 0, 7), 70);
    EXPECT_EQ(World().FindEngageEnemy(50), 60);
    EXPECT_EQ(World().FindEngageEnemy(50), WalkedEngageEnemy(World(), 50));
}

TEST_F(RangeSearchTest, ObjectsRemovedDuringTheWalkAreNeverChosen)
{
    ProbeUnit* remover = AddUnit("CLASS_MELEE_UNIT", 0, Vector3(), 1, 50.0f);
    ProbeUnit* seeker = AddUnit("CLASS_MELEE_UNIT", 0, Vector3(1, 0, 0), 5, 50.0f);
    AddUnit("CLASS_MELEE_UNIT", 1, Vector3(3, 0, 0), 3);
    AddUnit("CLASS_MELEE_UNIT", 1, Vector3(20, 0, 0), 4);
    ASSERT_NE(remover, nullptr);
    ASSERT_NE(seeker, nullptr);
    int chosen = -2;
    remover->onUpdate = [this](ProbeUnit& self, float) {
        World().RemoveObject(3);
        // Removed itself, it still runs to the end of its update and may still move.
        World().RemoveObject(self.GetObjectID());
        self.SetNodePosition(Vector3(2, 0, 0));
        self.GetRenderNode()->GetTransform().MoveAlongLook(5.0f);
    };
    seeker->onUpdate = [this, &chosen](ProbeUnit& self, float) { chosen = World().FindEngageEnemy(self.GetObjectID()); };
    Step(0.1f);
    EXPECT_EQ(chosen, 4);
    EXPECT_EQ(World().FindEngageEnemy(5), 4);
    EXPECT_EQ(World().FindEngageEnemy(5), WalkedEngageEnemy(World(), 5));
}

}  // namespace
