// The zombie faction: rotting green skin, rags in purple and brown, bone and blood, hunched bodies with arms held
// forward, and a shambling gait.
#include "Catalogue.h"
#include "Parts.h"
#include "Rigs.h"

#include <cmath>

namespace meshgen {

namespace {

using V = math::Vector3;

// The choices that set one walking zombie apart from another on the same body. A field that a
// model does not set keeps the default given here.
struct ZombieLook {
    Paint skin = Paint::Skin;
    Paint rag = Paint::BrownRag;
    Paint shirt = Paint::PurpleRag;
    // Multiplies widths and depths only. Heights and limb lengths come from the skeleton, so a
    // longer arm is set in BipedShape, not here.
    float bulk = 1.0f;
    // The width of the head in model units, not a factor; bulk does not affect it.
    float headSize = 0.42f;
};

// A slack body of tapered cylinders: torso in a torn shirt, a round head with yellow eyes and a bloody mouth,
// thin arms, ragged trousers, bare feet.
void ZombieBiped(Model& m, const ZombieLook& look)
{
    // Paint and binding stay in force until changed, so each shape takes the latest of both and
    // their order before a shape does not matter. The skeleton must be built already, because the
    // shapes are placed from its bones.
    ModelBuilder& b = m.surface;
    const Skeleton& s = m.skeleton;
    const float k = look.bulk;
    const V hips = BoneAt(s, "hips"), top = BoneAt(s, "spineTop"), head = BoneAt(s, "head");
    b.Paint(look.rag);
    BindTo(b, s, "hips");
    b.Cylinder(Place(hips + V(0, 0.05f, 0), V(0.6f * k, 0.3f, 0.4f * k)), 7);
    b.Paint(look.shirt);
    BindTo(b, s, "spine");
    // Widens upwards by 1.25, so at bulk 1 the chest is 0.875 wide above a waist of 0.7.
    b.Cylinder(Span(hips + V(0, 0.1f, 0), top, 0.7f * k, 0.5f * k), 7, 1.25f);
    b.Paint(look.skin);
    BindTo(b, s, "spineTop");
    b.Cylinder(Place(top + V(0, 0.08f, 0), V(0.75f * k, 0.16f, 0.45f * k)), 7);
    b.Paint(Paint::Bone);
    // The ribs' depth offset grows with bulk to keep them at the chest's surface: 0.24 at bulk 1
    // and 0.36 at 1.5.
    b.Box(Place(top + V(0.05f, -0.3f, 0.24f * k), V(0.3f, 0.05f, 0.04f)));
    b.Box(Place(top + V(0.05f, -0.42f, 0.23f * k), V(0.26f, 0.05f, 0.04f)));
    BindTo(b, s, "head");
    b.Paint(Paint::PaleSkin);
    const float h = look.headSize;
    // Raised by half its size so that the head rests on its bone: at 0.42 the centre is 0.21 up
    // and the bottom only about 0.02 below the joint.
    b.Sphere(Place(head + V(0, 0.5f * h, 0.04f), V(h, h * 1.1f, h)), 4, 7);
    b.Paint(Paint::SickEye);
    // Height and depth are fractions of the head size, and 0.04 repeats the head's own forward
    // shift, so the eyes stay on the face when the size changes. Change that shift in all three
    // places together.
    for (float x : {-0.09f, 0.09f})
        b.Box(Place(head + V(x, 0.58f * h, 0.46f * h + 0.04f), V(0.08f, 0.06f, 0.04f)));
    b.Paint(Paint::Blood);
    b.Box(Place(head + V(0, 0.25f * h, 0.44f * h + 0.04f), V(0.16f, 0.06f, 0.05f)));
    // The prefix is joined to a joint name, giving names such as ltShoulder and rtKnee, so the
    // skeleton must use the same spelling.
    for (const char* side : {"lt", "rt"}) {
        const std::string p = side;
        b.Paint(look.skin);
        LimbBetween(b, s, (p + "Shoulder").c_str(), (p + "Elbow").c_str(), 0.09f * k, 0.85f);
        LimbBetween(b, s, (p + "Elbow").c_str(), (p + "Wrist").c_str(), 0.08f * k, 0.8f);
        b.Paint(Paint::DarkSkin);
        // Binds again after the limb so that the hand follows the wrist, whatever binding the limb
        // left behind.
        BindTo(b, s, (p + "Wrist").c_str());
        b.Sphere(Place(BoneAt(s, (p + "Wrist").c_str()) - V(0, 0.08f, 0), V(0.17f * k, 0.2f, 0.15f * k)), 3, 6);
        b.Paint(look.rag);
        LimbBetween(b, s, (p + "Hip").c_str(), (p + "Knee").c_str(), 0.13f * k, 0.9f);
        b.Paint(look.skin);
        LimbBetween(b, s, (p + "Knee").c_str(), (p + "Ankle").c_str(), 0.1f * k, 0.8f);
        b.Paint(Paint::DarkSkin);
        BindTo(b, s, (p + "Ankle").c_str());
        const V ankle = BoneAt(s, (p + "Ankle").c_str());
        // Takes only x from the ankle. The fixed height puts the sole at y 0 and the top at 0.12,
        // and the foot reaches from z -0.11 to 0.27, toes forward.
        b.Box(Place(V(ankle.x, 0.06f, 0.08f), V(0.18f * k, 0.12f, 0.38f)));
    }
    // A dark stain on the shirt.
    b.Paint(Paint::Blood);
    BindTo(b, s, "spine");
    b.Box(Place(BoneAt(s, "spine") + V(-0.1f, 0.05f, 0.27f * k), V(0.22f, 0.25f, 0.03f)));
}

// Builds everything but the mesh, which the caller adds. The clips are made from the finished
// skeleton, so they must come second, and a change of proportions has to go into the shape before
// this call.
Model Biped(const char* file, const BipedShape& shape, Strike strike)
{
    Model m;
    m.fileName = file;
    m.skeleton = BipedSkeleton(shape);
    m.clips = BipedClips(m.skeleton, Gait::Shamble, strike);
    return m;
}

// The hero: tall, in a purple robe, a bare skull with glowing eyes and bone spikes on the shoulders.
Model Kai()
{
    BipedShape shape;
    shape.spine = 1.0f;
    shape.thigh = 0.62f;
    shape.shin = 0.58f;
    shape.shoulderWidth = 0.5f;
    shape.upperArm = 0.52f;
    shape.foreArm = 0.48f;
    Model m = Biped("zombie_kai.x", shape, Strike::Cast);
    ZombieLook look;
    look.skin = Paint::PaleSkin;
    look.shirt = Paint::PurpleRag;
    look.rag = Paint::PurpleRag;
    look.headSize = 0.46f;
    ZombieBiped(m, look);
    ModelBuilder& b = m.surface;
    const Skeleton& s = m.skeleton;
    // The robe hangs from the hips to below the knees; it follows the hips and, half way, the legs' swing.
    b.Paint(Paint::PurpleRag);
    BindTo(b, s, "hips");
    const V hips = BoneAt(s, "hips");
    // Centred 0.45 below the hips and 0.9 high, so its top is level with them. The taper of 0.6
    // narrows the waist and leaves the hem at its full width of 1.0.
    b.Cylinder(Place(hips - V(0, 0.45f, 0), V(1.0f, 0.9f, 0.8f)), 8, 0.6f);
    BindTo(b, s, "head");
    b.Paint(Paint::Bone);
    const V head = BoneAt(s, "head");
    b.Sphere(Place(head + V(0, 0.28f, 0.02f), V(0.44f, 0.42f, 0.44f)), 4, 7);
    b.Paint(Paint::Glow);
    for (float x : {-0.1f, 0.1f})
        b.Box(Place(head + V(x, 0.3f, 0.22f), V(0.09f, 0.07f, 0.04f)));
    b.Paint(Paint::Bone);
    for (const char* shoulder : {"ltShoulder", "rtShoulder"}) {
        BindTo(b, s, shoulder);
        // The first letter of the bone's name gives the side: l is -1, r is 1. The left spike thus
        // gets a roll of 20 and the right one -20, and both lean outwards.
        const float x = shoulder[0] == 'l' ? -1.0f : 1.0f;
        b.Cylinder(Place(BoneAt(s, shoulder) + V(0.05f * x, 0.25f, 0), V(0.16f, 0.45f, 0.16f), 0, 0, -20 * x), 5,
                   0.0f);
    }
    return m;
}

// The melee unit: huge shoulders and fists over a small head.
Model Brawler()
{
    BipedShape shape;
    shape.shoulderWidth = 0.62f;
    shape.upperArm = 0.5f;
    shape.foreArm = 0.5f;
    shape.hipWidth = 0.24f;
    Model m = Biped("zombie_brawler.x", shape, Strike::Slam);
    ZombieLook look;
    look.bulk = 1.5f;
    look.shirt = Paint::BrownRag;
    look.rag = Paint::DarkSkin;
    look.headSize = 0.34f;
    // Has to run after the look is filled in; the fists and shoulders below are then laid over the
    // common body.
    ZombieBiped(m, look);
    ModelBuilder& b = m.surface;
    const Skeleton& s = m.skeleton;
    b.Paint(Paint::DarkSkin);
    for (const char* wrist : {"ltWrist", "rtWrist"}) {
        BindTo(b, s, wrist);
        // Large enough to swallow the hand that ZombieBiped made: that one spans 0.18 below the
        // wrist to 0.02 above, this one 0.39 below to 0.03 above.
        b.Sphere(Place(BoneAt(s, wrist) - V(0, 0.18f, 0), V(0.45f, 0.42f, 0.42f)), 4, 7);
    }
    b.Paint(Paint::Skin);
    for (const char* shoulder : {"ltShoulder", "rtShoulder"}) {
        BindTo(b, s, shoulder);
        b.Sphere(Place(BoneAt(s, shoulder), V(0.5f, 0.45f, 0.45f)), 4, 7);
    }
    return m;
}

// The ranged unit: thin and long-armed, with a sack of things to throw on its back.
Model Flinger()
{
    BipedShape shape;
    shape.spine = 0.85f;
    shape.upperArm = 0.55f;
    shape.foreArm = 0.55f;
    shape.shoulderWidth = 0.38f;
    Model m = Biped("zombie_flinger.x", shape, Strike::Throw);
    ZombieLook look;
    look.bulk = 0.8f;
    look.shirt = Paint::DarkSkin;
    ZombieBiped(m, look);
    ModelBuilder& b = m.surface;
    const Skeleton& s = m.skeleton;
    BindTo(b, s, "spine");
    b.Paint(Paint::BrownRag);
    // The negative z puts the sack on the back, since the models face +z; bound to the spine, it
    // sways with the torso.
    b.Sphere(Place(BoneAt(s, "spine") + V(0, 0.2f, -0.38f), V(0.55f, 0.6f, 0.4f)), 4, 6);
    BindTo(b, s, "rtWrist");
    b.Paint(Paint::Bone);
    // Bound to the right wrist, so the thing to throw is part of the mesh and follows the hand
    // through all clips.
    b.Sphere(Place(BoneAt(s, "rtWrist") - V(0, 0.22f, 0), V(0.22f, 0.22f, 0.22f)), 3, 6);
    return m;
}

// The flyer: a small horned imp on bat wings.
Model Imp()
{
    Model m;
    m.fileName = "zombie_imp.x";
    m.skeleton = FlyerSkeleton(1.7f);
    m.clips = FlyerClips(m.skeleton, 70.0f);
    ModelBuilder& b = m.surface;
    const Skeleton& s = m.skeleton;
    const V body = BoneAt(s, "body");
    BindTo(b, s, "body");
    b.Paint(Paint::DarkSkin);
    b.Sphere(Place(body, V(0.55f, 0.7f, 0.5f)), 4, 7);
    b.Paint(Paint::Skin);
    for (float x : {-0.15f, 0.15f})
        b.Cylinder(Place(body + V(x, -0.45f, 0.05f), V(0.1f, 0.35f, 0.1f)), 5, 0.6f);
    BindTo(b, s, "head");
    const V head = BoneAt(s, "head");
    b.Paint(Paint::Skin);
    b.Sphere(Place(head + V(0, 0.05f, -0.05f), V(0.42f, 0.38f, 0.4f)), 4, 7);
    b.Paint(Paint::Bone);
    for (float x : {-0.12f, 0.12f})
        b.Cylinder(Place(head + V(x, 0.28f, -0.08f), V(0.08f, 0.25f, 0.08f), -20, 0, -25 * (x > 0 ? 1 : -1)), 4, 0);
    b.Paint(Paint::SickEye);
    for (float x : {-0.08f, 0.08f})
        b.Box(Place(head + V(x, 0.08f, 0.15f), V(0.07f, 0.05f, 0.03f)));
    b.Paint(Paint::Blood);
    for (const char* wing : {"ltWing", "rtWing"}) {
        const float x = wing[0] == 'l' ? -1.0f : 1.0f;
        BindTo(b, s, wing);
        const V root = BoneAt(s, wing);
        // The first corner is the wing bone itself, so that the wing hinges there when the bone
        // turns. The others are offsets from it, with x mirrored by side: the tip lies 1.0 out and
        // 0.35 up.
        b.Panel({root, root + V(1.0f * x, 0.35f, -0.1f), root + V(0.85f * x, -0.1f, -0.25f),
                 root + V(0.45f * x, -0.2f, -0.2f)});
    }
    BindTo(b, s, "tail");
    b.Paint(Paint::DarkSkin);
    // A pitch of -70 swings the cone's tip backwards and leaves it slightly raised.
    b.Cylinder(Place(BoneAt(s, "tail") + V(0, -0.1f, -0.2f), V(0.12f, 0.6f, 0.12f), -70, 0, 0), 4, 0.0f);
    return m;
}

// The channeler: a fat segmented maggot with a bloody mouth and bone mandibles.
Model Maggot()
{
    Model m;
    m.fileName = "zombie_maggot.x";
    m.skeleton = WormSkeleton();
    m.clips = WormClips(m.skeleton);
    ModelBuilder& b = m.surface;
    const Skeleton& s = m.skeleton;
    const struct {
        const char* bone;
        float size;
        Paint paint;
    } segments[] = {{"tail", 0.6f, Paint::PaleSkin}, {"middle", 0.85f, Paint::Skin}, {"spineTop", 0.8f, Paint::PaleSkin}};
    for (const auto& segment : segments) {
        BindTo(b, s, segment.bone);
        const V at = BoneAt(s, segment.bone);
        b.Paint(segment.paint);
        b.Sphere(Place(at, V(segment.size, segment.size * 0.9f, segment.size * 1.1f)), 4, 8);
        b.Paint(Paint::DarkSkin);
        // A dark band round the segment. Pitched by 90, the cylinder's thin side runs along z and
        // its third size becomes the height. At 0.3 of the size ahead of the centre the body is
        // about 0.84 of the size wide, so a band of 0.95 stands out from it.
        b.Cylinder(Place(at + V(0, 0, 0.3f * segment.size), V(segment.size * 0.95f, 0.06f, segment.size * 0.86f), 90,
                         0, 0),
                   8);
    }
    BindTo(b, s, "head");
    const V head = BoneAt(s, "head");
    b.Paint(Paint::Skin);
    b.Sphere(Place(head, V(0.55f, 0.5f, 0.45f)), 4, 7);
    b.Paint(Paint::Blood);
    b.Cylinder(Place(head + V(0, -0.02f, 0.22f), V(0.28f, 0.06f, 0.2f), 90, 0, 0), 6);
    b.Paint(Paint::Bone);
    for (float x : {-0.14f, 0.14f})
        b.Cylinder(Place(head + V(x, -0.05f, 0.3f), V(0.08f, 0.3f, 0.08f), 70, 0, 0), 4, 0);
    return m;
}

// The zombie base: a crypt on a rocky mound, ringed with bone spikes, with a tower of skulls and torn banners.
Model ZombieBase()
{
    // Gets no skeleton or clips, as the base does not move.
    Model m;
    m.fileName = "zombie_base.x";
    ModelBuilder& b = m.surface;
    b.Paint(Paint::DarkRock);
    b.Cylinder(Place(V(0, 0.6f, 0), V(9, 1.2f, 9)), 7, 0.85f);
    b.Paint(Paint::Rock);
    b.Box(Place(V(0, 2.2f, 0), V(4.5f, 2.4f, 4.5f)));
    b.Paint(Paint::DarkRock);
    b.Cylinder(Place(V(0, 3.6f, 0), V(5.2f, 0.5f, 5.2f)), 4, 0.0f);
    b.Paint(Paint::SickEye);
    // The crypt's front wall is at z 2.25, so the door and the banners are centred just beyond it;
    // moved back, they would vanish into the wall.
    b.Box(Place(V(0, 1.8f, 2.26f), V(1.2f, 1.6f, 0.05f)));
    b.Paint(Paint::Bone);
    for (int i = 0; i < 10; ++i) {
        const float a = 2.0f * 3.14159265f * static_cast<float>(i) / 10.0f;
        // The spikes start at y 1.0, 0.2 below the mound's top at 1.2, and stand near its rim: the
        // top radius is 4.5 * 0.85, about 3.83.
        b.Cylinder(Place(V(3.8f * std::cos(a), 1.8f, 3.8f * std::sin(a)), V(0.4f, 1.6f, 0.4f)), 5, 0.0f);
    }
    // The step of 0.7 equals each skull's height, so they just touch, while the width shrinks from
    // 0.8 to 0.6.
    for (int skull = 0; skull < 3; ++skull)
        b.Sphere(Place(V(-1.5f, 4.0f + 0.7f * skull, -1.5f), V(0.8f - 0.1f * skull, 0.7f, 0.8f)), 4, 6);
    b.Paint(Paint::PurpleRag);
    for (float x : {-1.6f, 1.6f})
        b.Box(Place(V(x, 2.3f, 2.28f), V(0.7f, 1.8f, 0.04f)));
    b.Paint(Paint::Blood);
    // Lies directly on the mound's top, from y 1.2 to 1.24, so it must move with the mound's
    // height.
    b.Cylinder(Place(V(0, 1.22f, 3.4f), V(1.6f, 0.04f, 1.0f)), 8);
    return m;
}

}  // namespace

// Each call builds its model afresh, so callers share no state.
std::vector<Model> ZombieModels()
{
    return {Kai(), Brawler(), Flinger(), Imp(), Maggot(), ZombieBase()};
}

}  // namespace meshgen
