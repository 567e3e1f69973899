// The robot faction: steel bodies in the faction's blue, lit eyes, boxy limbs and upright, machine-like motion.
#include "Catalogue.h"
#include "Parts.h"
#include "Rigs.h"

#include <cmath>

namespace meshgen {

namespace {

using V = math::Vector3;

// Paints go by role, so one change recolours every part with that role. The bulk thickens parts
// without moving a joint, as bone lengths come from the BipedShape alone.
struct RobotLook {
    Paint body = Paint::RobotBlue;
    Paint frame = Paint::Steel;
    Paint joints = Paint::DarkSteel;
    float bulk = 1.0f;  // limb and torso thickness
    float torsoWidth = 0.8f;
};

// Pelvis, torso, collar, head with a lit visor, arms and legs of boxes over the biped skeleton.
void RobotBiped(Model& m, const BipedShape& shape, const RobotLook& look)
{
    // Paint and bone stay set in the builder until they are changed, so the order of calls below
    // matters. The shape must be the one the skeleton was built from, because widths and the ankle
    // height are read from it again.
    ModelBuilder& b = m.surface;
    const Skeleton& s = m.skeleton;
    const float k = look.bulk;
    const V hips = BoneAt(s, "hips"), spine = BoneAt(s, "spine"), top = BoneAt(s, "spineTop"), head = BoneAt(s, "head");
    b.Paint(look.joints);
    BindTo(b, s, "hips");
    b.Box(Place(hips + V(0, 0.05f, 0), V(2 * shape.hipWidth + 0.25f * k, 0.28f, 0.38f * k)));
    b.Paint(look.frame);
    // Waist, chest and stripe are all bound to this bone. The biped clips turn spineTop instead,
    // so the chest keeps still while collar, head and arms lean.
    BindTo(b, s, "spine");
    b.Box(Span(hips + V(0, 0.15f, 0), spine + V(0, 0.05f, 0), 0.55f * look.torsoWidth * k, 0.4f * k));
    b.Paint(look.body);
    // Starts 0.05 below the spine joint while the waist ends 0.05 above it, and the overlap leaves
    // no gap between them.
    b.Box(Span(spine - V(0, 0.05f, 0), top + V(0, 0.05f, 0), look.torsoWidth * k, 0.5f * k));
    b.Paint(Paint::Warning);
    // The chest's front face is at 0.25 * k and the stripe's centre at 0.26 * k. With k = 1 the
    // stripe spans 0.245 to 0.275: its back is buried and its front stands clear, so the two faces
    // don't flicker.
    b.Box(Place(spine + V(0, 0.12f, 0.26f * k), V(0.5f * look.torsoWidth * k, 0.08f, 0.03f)));
    b.Paint(look.joints);
    BindTo(b, s, "spineTop");
    b.Box(Place(top + V(0, 0.05f, 0), V(2 * shape.shoulderWidth, 0.2f, 0.42f * k)));
    BindTo(b, s, "head");
    b.Paint(look.frame);
    b.Box(Place(head + V(0, 0.2f, 0), V(0.42f, 0.38f, 0.42f)));
    b.Paint(Paint::Glow);
    // The head's front is at 0.21 and the visor reaches 0.235, so it shows as a raised strip.
    b.Box(Place(head + V(0, 0.24f, 0.215f), V(0.34f, 0.09f, 0.04f)));
    for (const char* side : {"lt", "rt"}) {
        const std::string p = side;
        b.Paint(look.joints);
        BindTo(b, s, (p + "Shoulder").c_str());
        b.Sphere(Place(BoneAt(s, (p + "Shoulder").c_str()), V(0.3f * k, 0.3f * k, 0.3f * k)), 4, 6);
        b.Paint(look.frame);
        BoxBetween(b, s, (p + "Shoulder").c_str(), (p + "Elbow").c_str(), 0.18f * k, 0.18f * k);
        b.Paint(look.body);
        BoxBetween(b, s, (p + "Elbow").c_str(), (p + "Wrist").c_str(), 0.22f * k, 0.22f * k);
        b.Paint(look.joints);
        // BoxBetween left the builder bound to the elbow, so the hand needs its own binding to
        // follow the wrist. The knee and ankle below need theirs for the same reason.
        BindTo(b, s, (p + "Wrist").c_str());
        b.Box(Place(BoneAt(s, (p + "Wrist").c_str()) - V(0, 0.1f, 0), V(0.2f * k, 0.2f, 0.2f * k)));
        b.Paint(look.frame);
        BoxBetween(b, s, (p + "Hip").c_str(), (p + "Knee").c_str(), 0.24f * k, 0.26f * k);
        b.Paint(look.joints);
        BindTo(b, s, (p + "Knee").c_str());
        b.Sphere(Place(BoneAt(s, (p + "Knee").c_str()), V(0.24f * k, 0.24f * k, 0.24f * k)), 4, 6);
        b.Paint(look.body);
        BoxBetween(b, s, (p + "Knee").c_str(), (p + "Ankle").c_str(), 0.26f * k, 0.28f * k);
        b.Paint(Paint::Rubber);
        BindTo(b, s, (p + "Ankle").c_str());
        const V ankle = BoneAt(s, (p + "Ankle").c_str());
        // Half the height as the centre puts the sole exactly on the ground. An ankle of 0.12
        // gives a foot 0.18 high that covers the joint by 0.06, and the forward shift makes the
        // toes longer than the heel.
        b.Box(Place(V(ankle.x, 0.5f * (shape.ankle + 0.06f), 0.08f), V(0.28f * k, shape.ankle + 0.06f, 0.5f)));
    }
}

// Fills in everything but the surface. The skeleton must come before the clips, which look up
// their bones in it, and the caller then passes the same shape to RobotBiped.
Model Biped(const char* file, const BipedShape& shape, Gait gait, Strike strike)
{
    Model m;
    m.fileName = file;
    m.skeleton = BipedSkeleton(shape);
    m.clips = BipedClips(m.skeleton, gait, strike);
    return m;
}

// The hero: tall, gold-trimmed, with shoulder plates, a power pack and twin antennae.
Model Quade()
{
    // Longer legs and back put the hips at 1.3 and the shoulders at 2.3, against 1.17 and 1.97 for
    // the default shape.
    BipedShape shape;
    shape.spine = 1.0f;
    shape.shoulderWidth = 0.55f;
    shape.thigh = 0.6f;
    shape.shin = 0.58f;
    Model m = Biped("robot_quade.x", shape, Gait::Machine, Strike::Cast);
    RobotLook look;
    look.bulk = 1.15f;
    look.torsoWidth = 0.95f;
    RobotBiped(m, shape, look);
    ModelBuilder& b = m.surface;
    const Skeleton& s = m.skeleton;
    b.Paint(Paint::Gold);
    for (const char* side : {"ltShoulder", "rtShoulder"}) {
        // Bound to the shoulders and not to the torso, the plates lift with the arms when the hero
        // casts.
        BindTo(b, s, side);
        b.Box(Place(BoneAt(s, side) + V(0, 0.15f, 0), V(0.45f, 0.14f, 0.5f)));
    }
    BindTo(b, s, "spine");
    b.Paint(Paint::DarkSteel);
    const V spine = BoneAt(s, "spine");
    // The pack's front at -0.25 reaches into the chest, whose back is at about -0.29, so no gap
    // shows between them.
    b.Box(Place(spine + V(0, 0.35f, -0.4f), V(0.6f, 0.7f, 0.3f)));
    b.Paint(Paint::Glow);
    for (float x : {-0.15f, 0.15f})
        b.Cylinder(Place(spine + V(x, 0.35f, -0.57f), V(0.14f, 0.5f, 0.14f)), 6);
    BindTo(b, s, "head");
    const V head = BoneAt(s, "head");
    for (float x : {-0.14f, 0.14f}) {
        b.Paint(Paint::Steel);
        // The rod ends 0.8 above the head joint, inside the ball centred at 0.82.
        b.Cylinder(Place(head + V(x, 0.6f, 0), V(0.04f, 0.4f, 0.04f)), 4);
        b.Paint(Paint::Glow);
        b.Sphere(Place(head + V(x, 0.82f, 0), V(0.1f, 0.1f, 0.1f)), 3, 5);
    }
    return m;
}

// The melee unit: squat and heavy, with saw blades for hands and warning stripes.
Model Scrapper()
{
    // Short legs and long arms: the shoulders are at 1.74 and the wrists at 0.79, so blades
    // centred 0.3 lower still clear the ground.
    BipedShape shape;
    shape.thigh = 0.45f;
    shape.shin = 0.42f;
    shape.spine = 0.75f;
    shape.shoulderWidth = 0.55f;
    shape.upperArm = 0.5f;
    shape.foreArm = 0.45f;
    shape.hipWidth = 0.25f;
    Model m = Biped("robot_scrapper.x", shape, Gait::Machine, Strike::Punch);
    RobotLook look;
    look.bulk = 1.4f;
    look.torsoWidth = 1.0f;
    // Frame and joints trade their default paints, which makes the limbs dark and the joints
    // light.
    look.frame = Paint::DarkSteel;
    look.joints = Paint::Steel;
    RobotBiped(m, shape, look);
    ModelBuilder& b = m.surface;
    const Skeleton& s = m.skeleton;
    for (const char* wrist : {"ltWrist", "rtWrist"}) {
        BindTo(b, s, wrist);
        b.Paint(Paint::Warning);
        // A cylinder stands along y; the 90 degrees about z lay its axis along x, so the blade's
        // edge faces forward. The hub has the same placement but is twice as thick, so it shows on
        // both sides.
        b.Cylinder(Place(BoneAt(s, wrist) - V(0, 0.3f, 0), V(0.55f, 0.06f, 0.55f), 0, 0, 90), 8);
        b.Paint(Paint::Steel);
        b.Cylinder(Place(BoneAt(s, wrist) - V(0, 0.3f, 0), V(0.15f, 0.12f, 0.15f), 0, 0, 90), 6);
    }
    b.Paint(Paint::Warning);
    BindTo(b, s, "spine");
    b.Box(Place(BoneAt(s, "spine") + V(0, -0.1f, 0.37f), V(0.6f, 0.08f, 0.03f)));
    return m;
}

// The ranged unit: slim, one large eye, an ammunition pack; it holds its gun (a mesh of its own) in the left hand.
Model Gunner()
{
    BipedShape shape;
    shape.shoulderWidth = 0.4f;
    // Strike::Shoot also shapes idle and move, where it keeps the left forearm raised for the gun.
    Model m = Biped("robot_gunner.x", shape, Gait::Machine, Strike::Shoot);
    RobotLook look;
    look.bulk = 0.9f;
    look.torsoWidth = 0.7f;
    RobotBiped(m, shape, look);
    ModelBuilder& b = m.surface;
    const Skeleton& s = m.skeleton;
    BindTo(b, s, "spine");
    b.Paint(Paint::Copper);
    b.Box(Place(BoneAt(s, "spine") + V(0, 0.25f, -0.35f), V(0.5f, 0.55f, 0.25f)));
    BindTo(b, s, "head");
    b.Paint(Paint::Glow);
    b.Sphere(Place(BoneAt(s, "head") + V(0, 0.22f, 0.2f), V(0.2f, 0.2f, 0.12f)), 4, 8);
    return m;
}

// The flyer: a coiled shell with a lit eye, fins and a rear propeller.
Model Nautilus()
{
    Model m;
    m.fileName = "robot_nautilus.x";
    // The hover height goes in here once; the clips read it back from the skeleton. The low flap
    // suits fins better than wings.
    m.skeleton = FlyerSkeleton(1.8f);
    m.clips = FlyerClips(m.skeleton, 20.0f);
    ModelBuilder& b = m.surface;
    const Skeleton& s = m.skeleton;
    const V body = BoneAt(s, "body");
    BindTo(b, s, "body");
    b.Paint(Paint::Steel);
    b.Sphere(Place(body, V(0.9f, 0.8f, 1.0f)), 5, 8);
    // The coil: shrinking shell chambers winding up over the back.
    for (int c = 0; c < 6; ++c) {
        const float t = static_cast<float>(c) / 6.0f;
        const float angle = 3.5f * t;
        // Chambers shrink from 0.75 to 0.3 while the angle grows from 0 to about 2.9 radians. The
        // first sits behind the body, the fourth on top of it and the last towards the front,
        // which draws the coil.
        const float size = 0.75f - 0.09f * static_cast<float>(c);
        b.Paint(c % 2 == 0 ? Paint::RobotBlue : Paint::Copper);
        b.Sphere(Place(body + V(0, 0.45f * std::sin(angle), -0.45f * std::cos(angle) - 0.1f), V(0.5f, size, size)),
                 4, 6);
    }
    BindTo(b, s, "spineTop");
    b.Paint(Paint::DarkSteel);
    b.Cylinder(Place(BoneAt(s, "spineTop"), V(0.1f, 0.35f, 0.1f)), 4);
    BindTo(b, s, "head");
    b.Paint(Paint::Glow);
    // Taking away (0, 0.3, -0.12) moves the eye down and forward. The head joint is 0.3 above the
    // body's centre, so this brings the eye level with it, at the front of the shell.
    b.Sphere(Place(BoneAt(s, "head") - V(0, 0.3f, -0.12f), V(0.3f, 0.3f, 0.2f)), 4, 8);
    for (const char* wing : {"ltWing", "rtWing"}) {
        const float x = wing[0] == 'l' ? -1.0f : 1.0f;
        BindTo(b, s, wing);
        b.Paint(Paint::LightBlue);
        // The fin starts just outside its joint and runs outward, so a turn about z makes it beat
        // from the root. The sign of x mirrors it for the left side.
        b.Box(Place(BoneAt(s, wing) + V(0.3f * x, 0, 0), V(0.55f, 0.05f, 0.35f)));
    }
    BindTo(b, s, "tail");
    b.Paint(Paint::Rubber);
    // Turned 90 degrees about x, the disc's axis lies along z and it faces backward like a
    // propeller.
    b.Cylinder(Place(BoneAt(s, "tail") - V(0, 0, 0.15f), V(0.6f, 0.05f, 0.6f), 90, 0, 0), 8);
    return m;
}

// The channeler: a four-legged crawler carrying an energy dish.
Model Crawler()
{
    Model m;
    m.fileName = "robot_crawler.x";
    m.skeleton = CrawlerSkeleton();
    m.clips = CrawlerClips(m.skeleton);
    ModelBuilder& b = m.surface;
    const Skeleton& s = m.skeleton;
    const V body = BoneAt(s, "body");
    BindTo(b, s, "body");
    b.Paint(Paint::DarkSteel);
    b.Box(Place(body, V(1.0f, 0.4f, 1.1f)));
    b.Paint(Paint::RobotBlue);
    // The hull's top is 0.2 above its centre, and this plate spans 0.2 to 0.26, so it rests on
    // top.
    b.Box(Place(body + V(0, 0.23f, 0), V(0.85f, 0.06f, 0.95f)));
    b.Paint(Paint::Glow);
    b.Box(Place(body + V(0, 0.05f, 0.56f), V(0.5f, 0.1f, 0.03f)));
    const V top = BoneAt(s, "spineTop");
    // Mast, dish and lamp share this bone, so the idle spins them as one and the attack tilts them
    // together.
    BindTo(b, s, "spineTop");
    b.Paint(Paint::Steel);
    b.Cylinder(Place(top - V(0, 0.1f, 0), V(0.15f, 0.2f, 0.15f)), 6);
    b.Paint(Paint::Copper);
    b.Cylinder(Place(top + V(0, 0.05f, 0), V(0.8f, 0.12f, 0.8f)), 10, 1.3f);
    b.Paint(Paint::Glow);
    b.Sphere(Place(top + V(0, 0.2f, 0), V(0.18f, 0.18f, 0.18f)), 3, 6);
    for (const char* leg : {"ltFront", "rtFront", "ltBack", "rtBack"}) {
        const std::string hip = std::string(leg) + "Hip", foot = std::string(leg) + "Foot";
        b.Paint(Paint::Steel);
        // The leg moves with its hip. The foot bone has no keys of its own and follows, which
        // keeps the ball at the leg's end.
        BoxBetween(b, s, hip.c_str(), foot.c_str(), 0.14f, 0.14f);
        BindTo(b, s, foot.c_str());
        b.Paint(Paint::Rubber);
        b.Sphere(Place(BoneAt(s, foot.c_str()), V(0.2f, 0.16f, 0.2f)), 3, 6);
    }
    return m;
}

// The robot base: a factory hall with a tower, chimneys, a dish and lit windows.
Model RobotBase()
{
    // A building has no skeleton or clips, so nothing is bound and the parts are placed straight
    // in model space with the ground at y = 0.
    Model m;
    m.fileName = "robot_base.x";
    ModelBuilder& b = m.surface;
    b.Paint(Paint::DarkSteel);
    b.Box(Place(V(0, 1.5f, 0), V(8, 3, 7)));
    b.Paint(Paint::RobotBlue);
    // Overhangs the walls by 0.1 on each side and sinks 0.05 into the hall, so the roof and wall
    // faces don't coincide.
    b.Box(Place(V(0, 3.1f, 0), V(8.2f, 0.3f, 7.2f)));
    b.Paint(Paint::Steel);
    b.Box(Place(V(-1.5f, 4.5f, -1), V(3, 3, 3)));
    b.Paint(Paint::Glow);
    for (float x : {-2.5f, -1.0f, 1.0f, 2.5f})
        b.Box(Place(V(x, 2, 3.51f), V(0.8f, 0.6f, 0.05f)));
    b.Paint(Paint::Warning);
    b.Box(Place(V(0, 0.9f, 3.52f), V(2.0f, 1.8f, 0.05f)));
    b.Paint(Paint::Rubber);
    // Each layer of the door stands 0.03 further out than the one behind, so the dark opening
    // covers its frame. The frame is 0.2 wider on both sides and at the top, which leaves a
    // striped border.
    b.Box(Place(V(0, 0.8f, 3.55f), V(1.6f, 1.6f, 0.05f)));
    b.Paint(Paint::Steel);
    for (float z : {-2.0f, 0.5f})
        b.Cylinder(Place(V(2.5f, 4.5f, z), V(0.8f, 3, 0.8f)), 8);
    b.Paint(Paint::Copper);
    b.Cylinder(Place(V(-1.5f, 6.2f, -1), V(0.2f, 0.6f, 0.2f)), 6);
    b.Cylinder(Place(V(-1.5f, 6.6f, -1), V(1.6f, 0.3f, 1.6f), 0, 0, 0), 10, 1.6f);
    b.Paint(Paint::Glow);
    b.Sphere(Place(V(-1.5f, 7.0f, -1), V(0.35f, 0.35f, 0.35f)), 3, 6);
    b.Paint(Paint::RobotBlue);
    // The base plate reaches 0.5 past the hall on every side.
    b.Box(Place(V(0, 0.1f, 0), V(9, 0.2f, 8)));
    return m;
}

// The gunner's gun, held at the wrist: the barrel points along +z; its sight is on +x, which the game turns to
// the unit's up.
Model Gun()
{
    // The origin is the point held at the wrist, and there is no skeleton, since the gun moves as
    // one piece.
    Model m;
    m.fileName = "robot_ranged_gun.x";
    ModelBuilder& b = m.surface;
    b.Paint(Paint::DarkSteel);
    b.Box(Place(V(0, 0, 0.1f), V(0.22f, 0.2f, 0.55f)));
    b.Paint(Paint::Steel);
    // The 90 degrees about x lay the barrel along z, from 0.3 to 0.9. The body ends at 0.375, so
    // the two overlap.
    b.Cylinder(Place(V(0, 0, 0.6f), V(0.12f, 0.6f, 0.12f), 90, 0, 0), 6);
    b.Paint(Paint::Glow);
    b.Cylinder(Place(V(0, 0, 0.92f), V(0.14f, 0.06f, 0.14f), 90, 0, 0), 6);
    b.Paint(Paint::Warning);
    b.Box(Place(V(0.14f, 0, 0.15f), V(0.08f, 0.06f, 0.25f)));
    b.Paint(Paint::Rubber);
    // The grip is on -x, opposite the sight, so it points down once the sight is turned up.
    b.Box(Place(V(-0.16f, 0, -0.05f), V(0.18f, 0.12f, 0.14f)));
    return m;
}

}  // namespace

// Builds every model anew on each call and returns them by value, so the caller owns the result. A
// new robot model has to be added to this list to be returned.
std::vector<Model> RobotModels()
{
    return {Quade(), Scrapper(), Gunner(), Nautilus(), Crawler(), RobotBase(), Gun()};
}

}  // namespace meshgen
