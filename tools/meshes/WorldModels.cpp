// The neutral things of the world: the energy node both sides fight over, the power cells units drop, the spells'
// and projectiles' meshes, the default arrow, and scenery for the levels.
#include "Catalogue.h"
#include "Parts.h"

#include <cmath>

namespace meshgen {

namespace {

using V = math::Vector3;

// A full turn in radians, for cos and sin only; the angles handed to Place are in degrees.
constexpr float kTurn = 2.0f * 3.14159265f;

// Sets only the file name and leaves the skeleton and clips untouched, so the models built on it
// are plain meshes. The caller paints and shapes m.surface afterwards.
Model Static(const char* file)
{
    Model m;
    m.fileName = file;
    return m;
}

// A rocky pedestal with a floating green crystal and a ring of small ones.
Model EnergyNode()
{
    Model m = Static("energy_node.x");
    ModelBuilder& b = m.surface;
    b.Paint(Paint::DarkRock);
    b.Cylinder(Place(V(0, 0.3f, 0), V(3.0f, 0.6f, 3.0f)), 6, 0.8f);
    b.Paint(Paint::Rock);
    b.Cylinder(Place(V(0, 0.8f, 0), V(1.6f, 0.4f, 1.6f)), 6, 0.7f);
    b.Paint(Paint::Crystal);
    // Shapes are placed by their centre, so this cone spans y 1.7 to 3.1. The next one is turned
    // upside down and spans 1.2 to 1.7, so the two bases meet at 1.7 and form one crystal. The
    // pedestal ends at 1.0, which leaves a gap of 0.2 that makes it float.
    b.Cylinder(Place(V(0, 2.4f, 0), V(0.9f, 1.4f, 0.9f)), 5, 0.0f);
    b.Cylinder(Place(V(0, 1.45f, 0), V(0.9f, 0.5f, 0.9f), 180, 0, 0), 5, 0.0f);
    for (int i = 0; i < 5; ++i) {
        // Spreads five cones evenly on a circle of radius 1.1: i = 1 gives 72 degrees, so x is
        // about 0.34 and z about 1.05.
        const float a = kTurn * static_cast<float>(i) / 5.0f;
        b.Cylinder(Place(V(1.1f * std::cos(a), 0.9f, 1.1f * std::sin(a)), V(0.25f, 0.6f, 0.25f), 12, 0, 0), 4, 0.0f);
    }
    return m;
}

// A battery of light: a glowing cylinder between steel caps.
Model PowerCell()
{
    Model m = Static("power_cell.x");
    ModelBuilder& b = m.surface;
    b.Paint(Paint::Energy);
    // The glowing part spans y 0.1 to 0.6 while the caps cover 0 to 0.14 and 0.56 to 0.7, so its
    // ends are hidden inside them. Keep that overlap when changing a height.
    b.Cylinder(Place(V(0, 0.35f, 0), V(0.35f, 0.5f, 0.35f)), 8);
    b.Paint(Paint::Steel);
    b.Cylinder(Place(V(0, 0.07f, 0), V(0.4f, 0.14f, 0.4f)), 8);
    b.Cylinder(Place(V(0, 0.63f, 0), V(0.4f, 0.14f, 0.4f)), 8);
    b.Paint(Paint::Copper);
    b.Cylinder(Place(V(0, 0.75f, 0), V(0.12f, 0.1f, 0.12f)), 6);
    return m;
}

// The mesh of a node whose type is missing: an arrow pointing along +z.
Model Arrow()
{
    Model m = Static("arrow.x");
    ModelBuilder& b = m.surface;
    b.Paint(Paint::ArrowRed);
    b.Box(Place(V(0, 1.0f, -0.3f), V(0.25f, 0.25f, 1.4f)));
    // A pitch of 90 lays the cone down with its tip towards +z. The shaft ends at z = -0.3 + 0.7 =
    // 0.4, and the head, 0.6 long and centred at 0.7, begins there.
    b.Cylinder(Place(V(0, 1.0f, 0.7f), V(0.7f, 0.6f, 0.7f), 90, 0, 0), 6, 0.0f);
    b.Paint(Paint::White);
    b.Box(Place(V(0, 1.0f, -1.0f), V(0.7f, 0.08f, 0.35f)));
    return m;
}

// A burning rock, about 2 across, centred on its origin.
Model Meteor()
{
    Model m = Static("meteor.x");
    ModelBuilder& b = m.surface;
    b.Paint(Paint::DarkRock);
    Boulder(b, V(), V(1.0f, 0.9f, 1.0f), 7);
    b.Paint(Paint::Lava);
    for (int i = 0; i < 4; ++i) {
        const float a = kTurn * static_cast<float>(i) / 4.0f + 0.4f;
        // The blocks sit a quarter turn apart, and i % 2 sets them at y -0.1 and 0.1 in turn.
        // Scaling the pitch and yaw by i gives each another tilt, such as 60 and 135 degrees for i
        // = 3.
        b.Box(Place(V(0.8f * std::cos(a), 0.2f * static_cast<float>(i % 2) - 0.1f, 0.8f * std::sin(a)),
                    V(0.35f, 0.5f, 0.35f), 20.0f * i, 45.0f * i, 10.0f));
    }
    return m;
}

// The ion strike: a tall beam of light from the sky to a scorched ring on the ground.
Model IonStrike()
{
    Model m = Static("ion_strike.x");
    ModelBuilder& b = m.surface;
    b.Paint(Paint::Ion);
    b.Cylinder(Place(V(0, 10.0f, 0), V(1.6f, 20.0f, 1.6f)), 10, 0.7f);
    b.Paint(Paint::White);
    // Slightly longer than the outer beam, -0.1 to 20.1 against 0 to 20, so the end faces do not
    // lie in the same plane.
    b.Cylinder(Place(V(0, 10.0f, 0), V(0.7f, 20.2f, 0.7f)), 8);
    b.Paint(Paint::Glow);
    // The rings shrink with height: 2.8 wide at y 1, 2.2 at 4 and 1.4 at 8. The formula reaches
    // zero at y 15, so a ring must stay below that.
    for (float y : {1.0f, 4.0f, 8.0f})
        b.Cylinder(Place(V(0, y, 0), V(3.0f - 0.2f * y, 0.2f, 3.0f - 0.2f * y)), 12, 0.9f);
    b.Paint(Paint::Black);
    b.Cylinder(Place(V(0, 0.02f, 0), V(5.0f, 0.04f, 5.0f)), 12);
    return m;
}

// Boulder sizes act as radii, and each rock's centre is lower than its vertical radius, so all
// three sink a little into the ground: the large one reaches 0.9 - 1.1 = -0.2. This hides their
// undersides on flat terrain.
Model Rocks()
{
    Model m = Static("rock_large.x");
    ModelBuilder& b = m.surface;
    b.Paint(Paint::Rock);
    Boulder(b, V(0, 0.9f, 0), V(1.6f, 1.1f, 1.4f), 1);
    b.Paint(Paint::DarkRock);
    Boulder(b, V(1.5f, 0.5f, 0.6f), V(0.8f, 0.6f, 0.7f), 2);
    b.Paint(Paint::Moss);
    Boulder(b, V(-1.2f, 0.35f, -0.8f), V(0.6f, 0.4f, 0.6f), 3);
    return m;
}

// Every branch starts on the trunk's axis, below its top at 3.6, so the open joint is buried in
// the wood.
Model DeadTree()
{
    Model m = Static("dead_tree.x");
    ModelBuilder& b = m.surface;
    b.Paint(Paint::Wood);
    b.Cylinder(Place(V(0, 1.8f, 0), V(0.6f, 3.6f, 0.6f)), 6, 0.5f);
    const struct {
        V from, to;
        float radius;
    } branches[] = {{V(0, 2.4f, 0), V(1.4f, 3.6f, 0.3f), 0.14f},
                    {V(0, 2.9f, 0), V(-1.1f, 4.0f, -0.4f), 0.12f},
                    {V(0, 3.3f, 0), V(0.3f, 4.6f, -0.9f), 0.1f},
                    {V(0, 1.6f, 0), V(-0.9f, 2.3f, 0.8f), 0.1f}};
    // The table holds radii, but Span takes full widths, hence the doubling: 0.14 gives a branch
    // 0.28 thick.
    for (const auto& branch : branches)
        b.Cylinder(Span(branch.from, branch.to, 2 * branch.radius, 2 * branch.radius), 5, 0.4f);
    b.Paint(Paint::DarkRock);
    b.Cylinder(Place(V(0, 0.1f, 0), V(1.2f, 0.2f, 1.2f)), 6, 0.7f);
    return m;
}

// The standing parts are stacked without gaps: base 0 to 0.4, shaft 0.4 to 2.8, and the broken
// piece centred at 3.05 so that it would rest on 2.8 if it were not tilted. Changing one height
// means moving the parts above it.
Model RuinedPillar()
{
    Model m = Static("ruined_pillar.x");
    ModelBuilder& b = m.surface;
    b.Paint(Paint::DarkRock);
    b.Box(Place(V(0, 0.2f, 0), V(1.6f, 0.4f, 1.6f)));
    b.Paint(Paint::Rock);
    b.Cylinder(Place(V(0, 1.6f, 0), V(1.0f, 2.4f, 1.0f)), 8);
    b.Cylinder(Place(V(0.1f, 3.05f, 0), V(1.0f, 0.5f, 1.0f), 0, 0, 12), 8, 0.8f);
    b.Paint(Paint::Moss);
    b.Box(Place(V(0.3f, 0.5f, 0.5f), V(0.6f, 0.3f, 0.3f)));
    b.Paint(Paint::Rock);
    // The fallen drum lies on its side; with radius 0.45 and its centre at 0.3 it is sunk 0.15
    // into the ground.
    b.Cylinder(Place(V(1.4f, 0.3f, 0.6f), V(0.9f, 1.4f, 0.9f), 90, 30, 0), 8);
    return m;
}

// Wrecked machines: the robots' kind of scenery.
Model ScrapHeap()
{
    Model m = Static("scrap_heap.x");
    ModelBuilder& b = m.surface;
    b.Paint(Paint::DarkSteel);
    b.Box(Place(V(0, 0.4f, 0), V(1.6f, 0.8f, 1.2f), 0, 20, 0));
    b.Paint(Paint::Steel);
    b.Box(Place(V(0.9f, 0.3f, 0.7f), V(0.8f, 0.6f, 0.8f), 10, 45, 15));
    b.Paint(Paint::Rubber);
    b.Cylinder(Place(V(-1.0f, 0.35f, 0.5f), V(0.9f, 0.3f, 0.9f), 80, 0, 0), 8);
    b.Paint(Paint::Copper);
    // Span places the pipe by its two ends, the first at y 0.8, level with the top of the large
    // box before its neighbours are added.
    b.Cylinder(Span(V(-0.5f, 0.8f, -0.3f), V(0.8f, 1.6f, -0.6f), 0.12f, 0.12f), 5);
    b.Paint(Paint::RobotBlue);
    b.Box(Place(V(0.2f, 0.9f, 0.1f), V(0.7f, 0.1f, 0.5f), 0, 30, 20));
    return m;
}

// Bones and skulls: the zombies' kind of scenery.
Model BonePile()
{
    Model m = Static("bone_pile.x");
    ModelBuilder& b = m.surface;
    b.Paint(Paint::DarkRock);
    b.Cylinder(Place(V(0, 0.1f, 0), V(2.4f, 0.2f, 2.0f)), 7, 0.8f);
    b.Paint(Paint::Bone);
    for (int i = 0; i < 6; ++i) {
        const float a = kTurn * static_cast<float>(i) / 6.0f;
        // Each bone lies almost flat and its yaw grows by 60 degrees with its place on the oval,
        // so they do not all point the same way.
        b.Cylinder(Place(V(0.6f * std::cos(a), 0.3f, 0.5f * std::sin(a)), V(0.14f, 1.1f, 0.14f), 80, 60.0f * i, 0),
                   5);
    }
    for (const V& at : {V(0, 0.55f, 0), V(0.5f, 0.35f, -0.4f)})
        b.Sphere(Place(at, V(0.45f, 0.4f, 0.45f)), 4, 6);
    b.Paint(Paint::Black);
    // Eye sockets for the skull at x 0 only. At z 0.21 the boxes straddle the front of a sphere
    // whose half depth is 0.225, so they show without floating.
    b.Box(Place(V(-0.09f, 0.6f, 0.21f), V(0.09f, 0.08f, 0.04f)));
    b.Box(Place(V(0.09f, 0.6f, 0.21f), V(0.09f, 0.08f, 0.04f)));
    return m;
}

// The side crystals have a roll opposite in sign to their x, and the rear one a negative pitch, so
// they lean away from the upright one in the middle.
Model CrystalCluster()
{
    Model m = Static("crystal_cluster.x");
    ModelBuilder& b = m.surface;
    b.Paint(Paint::DarkRock);
    Boulder(b, V(0, 0.2f, 0), V(1.0f, 0.35f, 0.9f), 11);
    b.Paint(Paint::Crystal);
    const struct {
        V at;
        float height, pitch, roll;
    } crystals[] = {{V(0, 0.9f, 0), 1.6f, 0, 0}, {V(0.4f, 0.7f, 0.2f), 1.0f, 15, -25}, {V(-0.4f, 0.6f, -0.1f), 0.9f, -10, 30},
                    {V(0.1f, 0.5f, -0.45f), 0.7f, -30, 5}};
    for (const auto& c : crystals)
        b.Cylinder(Place(c.at, V(0.35f, c.height, 0.35f), c.pitch, 0, c.roll), 5, 0.0f);
    return m;
}

}  // namespace

// The order here is the order in which AllModels appends them.
std::vector<Model> WorldModels()
{
    return {EnergyNode(), PowerCell(), Arrow(),        Meteor(),   IonStrike(),     Rocks(),
            DeadTree(),   RuinedPillar(), ScrapHeap(), BonePile(), CrystalCluster()};
}

std::vector<Model> AllModels()
{
    std::vector<Model> all = RobotModels();
    // Each group is taken by value because the elements of an initializer list are const; the copy
    // can then give up its models to the move below. The result runs robots, zombies, world.
    for (std::vector<Model> group : {ZombieModels(), WorldModels()})
        for (Model& model : group)
            all.push_back(std::move(model));
    return all;
}

}  // namespace meshgen
