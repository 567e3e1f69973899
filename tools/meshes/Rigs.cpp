/*
 * Builds the skeletons and keyframed clips of four body types: biped, flyer, crawler and worm. A
 * skeleton function adds bones parent first, each offset from its parent, and the matching clip
 * function finds those bones again by name, so a renamed bone must change in both. Keys and Moves
 * write the turns and shifts, with times in seconds from the clip's start. Looping clips and
 * attacks come back to their opening pose, through CloseLoops or keys of their own, while deaths
 * end in the fallen pose.
 */
#include "Rigs.h"

namespace meshgen {

namespace {

const math::Vector3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// Turns of one bone about one axis: (seconds, degrees) pairs.
struct Beat {
    double at;
    float degrees;
};

// A positive turn about x tips an upright body forward, so a hanging arm or thigh swings forward
// on a negative one. Within a clip each bone is turned about a single axis, in one call.
void Keys(AnimationClip& clip, int bone, const math::Vector3& axis, std::initializer_list<Beat> beats)
{
    for (const Beat& beat : beats)
        clip.Turn(bone, beat.at, axis, beat.degrees);
}

struct Shift {
    double at;
    // An offset from the bone's rest place, not a position: a zero move leaves the bone where its
    // skeleton put it.
    math::Vector3 move;
};

void Moves(AnimationClip& clip, int bone, std::initializer_list<Shift> shifts)
{
    for (const Shift& shift : shifts)
        clip.Move(bone, shift.at, shift.move);
}

// Sets the length before any keys are added, which HoldGun relies on when it places its last key.
AnimationClip Clip(const char* name, double seconds)
{
    AnimationClip clip;
    clip.name = name;
    clip.seconds = seconds;
    return clip;
}

// The bones of a biped by name, looked up once.
struct Biped {
    // Takes any skeleton with the bone names of BipedSkeleton. The indices hold for that skeleton
    // only.
    explicit Biped(const Skeleton& s)
        : root(s.Find("root")), hips(s.Find("hips")), spineTop(s.Find("spineTop")), head(s.Find("head")),
          ltShoulder(s.Find("ltShoulder")), ltElbow(s.Find("ltElbow")), ltWrist(s.Find("ltWrist")),
          rtShoulder(s.Find("rtShoulder")), rtElbow(s.Find("rtElbow")), ltHip(s.Find("ltHip")),
          ltKnee(s.Find("ltKnee")), rtHip(s.Find("rtHip")), rtKnee(s.Find("rtKnee"))
    {
    }
    int root, hips, spineTop, head, ltShoulder, ltElbow, ltWrist, rtShoulder, rtElbow, ltHip, ltKnee, rtHip, rtKnee;
};

// The gunner carries its gun in the left hand with the forearm held forward, whatever else it does.
void HoldGun(AnimationClip& clip, const Biped& b)
{
    // Equal keys at both ends keep the elbow still for the whole clip. At -80 degrees a hanging
    // forearm points almost straight ahead, 10 degrees below level.
    Keys(clip, b.ltElbow, kX, {{0.0, -80.0f}, {clip.seconds, -80.0f}});
}

AnimationClip BipedIdle(const Biped& b, Gait gait, Strike strike)
{
    AnimationClip clip = Clip("idle", 2.0);
    if (gait == Gait::Machine) {
        // The head looks to one side at 0.5 s and to the other at 1.5 s, which leaves the last
        // half second for the way back to the middle.
        Keys(clip, b.head, kY, {{0.0, 0.0f}, {0.5, 14.0f}, {1.5, -14.0f}});
        Keys(clip, b.spineTop, kX, {{0.0, 0.0f}, {1.0, 3.0f}});
        Keys(clip, b.rtElbow, kX, {{0.0, -10.0f}, {1.0, -14.0f}});
        // The gun arm's elbow gets either the hold or the idle sway, not both, since both would
        // key the same bone.
        if (strike == Strike::Shoot)
            HoldGun(clip, b);
        else
            Keys(clip, b.ltElbow, kX, {{0.0, -10.0f}, {1.0, -14.0f}});
    } else {
        // The arms hang from spineTop, so the stoop counts against their lift: the left arm starts
        // at 16 - 70 = -54 degrees from hanging, well short of level at -90.
        Keys(clip, b.spineTop, kX, {{0.0, 16.0f}, {1.0, 22.0f}});
        Keys(clip, b.head, kZ, {{0.0, 10.0f}, {1.0, -6.0f}});
        Keys(clip, b.ltShoulder, kX, {{0.0, -70.0f}, {1.0, -62.0f}});
        Keys(clip, b.rtShoulder, kX, {{0.0, -62.0f}, {1.0, -72.0f}});
    }
    // The hips carry the whole upper body and the legs, so this small dip reads as breathing in
    // both gaits.
    Moves(clip, b.hips, {{0.0, math::Vector3()}, {1.0, math::Vector3(0, -0.03f, 0)}});
    clip.CloseLoops();
    return clip;
}

AnimationClip BipedMove(const Biped& b, Gait gait, Strike strike)
{
    AnimationClip clip = Clip("move", 0.8);
    // The largest hip angle to each side; the arms of the machine gait follow it at 0.8, so 28
    // gives 22.4 degrees.
    const float swing = gait == Gait::Machine ? 28.0f : 20.0f;
    // The left thigh goes from front to back in the first 0.4 s and returns in the second, with
    // the right one opposite. The steps therefore take half the clip each, and changing its length
    // means moving these times too.
    Keys(clip, b.ltHip, kX, {{0.0, -swing}, {0.4, swing}});
    Keys(clip, b.rtHip, kX, {{0.0, swing}, {0.4, -swing}});
    // A knee stays nearly straight while its leg travels back and bends to 45 degrees halfway
    // through the return, to lift the foot. The right knee has the same keys 0.4 s later: its 45
    // at 0.2 matches the left one's at 0.6.
    Keys(clip, b.ltKnee, kX, {{0.0, 5.0f}, {0.2, 5.0f}, {0.4, 10.0f}, {0.6, 45.0f}});
    Keys(clip, b.rtKnee, kX, {{0.0, 10.0f}, {0.2, 45.0f}, {0.4, 5.0f}, {0.6, 5.0f}});
    // The hips are highest at 0.2 and 0.6, when the thighs pass each other and the body stands
    // over a straight leg, so there are two rises per clip.
    Moves(clip, b.hips, {{0.0, math::Vector3()}, {0.2, math::Vector3(0, 0.05f, 0)}, {0.4, math::Vector3()},
                         {0.6, math::Vector3(0, 0.05f, 0)}});
    if (gait == Gait::Machine) {
        Keys(clip, b.spineTop, kX, {{0.0, 6.0f}, {0.8, 6.0f}});
        // The right arm is forward when the left leg is, as in a natural walk.
        Keys(clip, b.rtShoulder, kX, {{0.0, -0.8f * swing}, {0.4, 0.8f * swing}});
        Keys(clip, b.rtElbow, kX, {{0.0, -15.0f}, {0.8, -15.0f}});
        // A shooter's left shoulder gets no keys here, so the gun arm doesn't swing with the step.
        if (strike == Strike::Shoot) {
            HoldGun(clip, b);
        } else {
            Keys(clip, b.ltShoulder, kX, {{0.0, 0.8f * swing}, {0.4, -0.8f * swing}});
            Keys(clip, b.ltElbow, kX, {{0.0, -15.0f}, {0.8, -15.0f}});
        }
    } else {
        // The torso rocks from side to side once per clip, while the raised arms bob in turn
        // instead of swinging past the body.
        Keys(clip, b.spineTop, kZ, {{0.0, 6.0f}, {0.4, -6.0f}});
        Keys(clip, b.ltShoulder, kX, {{0.0, -78.0f}, {0.4, -64.0f}});
        Keys(clip, b.rtShoulder, kX, {{0.0, -64.0f}, {0.4, -78.0f}});
        Keys(clip, b.head, kX, {{0.0, 10.0f}, {0.4, 18.0f}});
    }
    clip.CloseLoops();
    return clip;
}

AnimationClip BipedAttack(const Biped& b, Strike strike)
{
    // Each strike keys only the bones it needs and peaks between 0.1 and 0.5 s, leaving the rest
    // of the clip for the recovery. A new Strike value needs a case here, or its attack has no
    // keys at all.
    AnimationClip clip = Clip("attack", 0.8);
    switch (strike) {
    case Strike::Punch:
        // Winds up at 0.25 s with the arm back and the elbow bent, then lands at 0.45 s with the
        // arm just above level and almost straight. The three tracks share their times so that
        // shoulder, elbow and torso hit together.
        Keys(clip, b.rtShoulder, kX, {{0.0, 0.0f}, {0.25, 35.0f}, {0.45, -95.0f}, {0.65, -40.0f}});
        Keys(clip, b.rtElbow, kX, {{0.0, 0.0f}, {0.25, -70.0f}, {0.45, -5.0f}, {0.65, -20.0f}});
        Keys(clip, b.spineTop, kY, {{0.0, 0.0f}, {0.25, -15.0f}, {0.45, 20.0f}, {0.65, 5.0f}});
        break;
    case Strike::Slam:
        // Both arms go up and come down together. The torso adds to them: -160 - 12 = -172 degrees
        // at 0.3 s is almost straight overhead, and -50 + 28 = -22 at 0.5 s is low in front.
        Keys(clip, b.ltShoulder, kX, {{0.0, 0.0f}, {0.3, -160.0f}, {0.5, -50.0f}, {0.65, -40.0f}});
        Keys(clip, b.rtShoulder, kX, {{0.0, 0.0f}, {0.3, -160.0f}, {0.5, -50.0f}, {0.65, -40.0f}});
        Keys(clip, b.spineTop, kX, {{0.0, 0.0f}, {0.3, -12.0f}, {0.5, 28.0f}, {0.65, 15.0f}});
        Keys(clip, b.ltKnee, kX, {{0.0, 0.0f}, {0.5, 30.0f}});
        Keys(clip, b.rtKnee, kX, {{0.0, 0.0f}, {0.5, 30.0f}});
        break;
    case Strike::Shoot:
        // The arm is aimed from the first frame, 5 degrees below level, with the elbow straight
        // instead of in HoldGun's bend. The recoil peaks at 0.1 s, where arm and torso together
        // reach -106 degrees, and is over by 0.3 s.
        Keys(clip, b.ltShoulder, kX, {{0.0, -85.0f}, {0.1, -100.0f}, {0.3, -85.0f}, {0.8, -85.0f}});
        Keys(clip, b.ltElbow, kX, {{0.0, 0.0f}, {0.8, 0.0f}});
        Keys(clip, b.spineTop, kX, {{0.0, 0.0f}, {0.1, -6.0f}, {0.3, 0.0f}, {0.8, 0.0f}});
        break;
    case Strike::Throw:
        // The arm is overhead with the forearm folded back at 0.3 s, then whips forward as the
        // elbow straightens at 0.5 s. The torso starts stooped at 15 degrees, close to the 16 of
        // the slack idle.
        Keys(clip, b.rtShoulder, kX, {{0.0, 0.0f}, {0.3, -170.0f}, {0.5, -60.0f}, {0.65, -20.0f}});
        Keys(clip, b.rtElbow, kX, {{0.0, 0.0f}, {0.3, -90.0f}, {0.5, 0.0f}});
        Keys(clip, b.spineTop, kX, {{0.0, 15.0f}, {0.3, -5.0f}, {0.5, 30.0f}, {0.65, 20.0f}});
        break;
    case Strike::Cast:
        // Raises both arms to 30 degrees above level and holds them from 0.3 to 0.6 s, with torso
        // and head leaning back.
        Keys(clip, b.ltShoulder, kX, {{0.0, 0.0f}, {0.3, -120.0f}, {0.6, -120.0f}});
        Keys(clip, b.rtShoulder, kX, {{0.0, 0.0f}, {0.3, -120.0f}, {0.6, -120.0f}});
        Keys(clip, b.spineTop, kX, {{0.0, 0.0f}, {0.3, -8.0f}, {0.6, -8.0f}});
        Keys(clip, b.head, kX, {{0.0, 0.0f}, {0.3, -12.0f}, {0.6, -12.0f}});
        break;
    }
    // The strike ends back where the idle starts, so attack and idle join without a jump.
    clip.CloseLoops();
    return clip;
}

AnimationClip BipedDeath(const Biped& b)
{
    AnimationClip clip = Clip("death", 1.2);
    // Buckles at the knees, then falls on its face and lies still for the last part of the clip.
    Keys(clip, b.root, kX, {{0.0, 0.0f}, {0.3, 5.0f}, {0.9, 90.0f}, {1.2, 90.0f}});
    // The root lies on the ground, so a quarter turn about it would leave the body's middle line
    // at ground level, half sunk. The lift of 0.3 makes up for the body's thickness.
    Moves(clip, b.root, {{0.0, math::Vector3()}, {0.9, math::Vector3(0, 0.3f, 0)}, {1.2, math::Vector3(0, 0.3f, 0)}});
    // Left and right get slightly different angles, here and at the shoulders, so the fall doesn't
    // look mirrored.
    Keys(clip, b.ltKnee, kX, {{0.0, 0.0f}, {0.4, 55.0f}, {0.9, 10.0f}, {1.2, 10.0f}});
    Keys(clip, b.rtKnee, kX, {{0.0, 0.0f}, {0.4, 50.0f}, {0.9, 15.0f}, {1.2, 15.0f}});
    Keys(clip, b.ltShoulder, kX, {{0.0, 0.0f}, {0.9, -150.0f}, {1.2, -150.0f}});
    Keys(clip, b.rtShoulder, kX, {{0.0, 0.0f}, {0.9, -130.0f}, {1.2, -130.0f}});
    Keys(clip, b.head, kY, {{0.0, 0.0f}, {0.9, 60.0f}, {1.2, 60.0f}});
    // CloseLoops isn't called, as it would undo the fall: the clip has to end on the ground.
    return clip;
}

}  // namespace

Skeleton BipedSkeleton(const BipedShape& s)
{
    Skeleton skeleton;
    const int root = skeleton.Add("root", -1, math::Vector3());
    // Thigh, shin and ankle height add up to the hip height, so the ankles come out at s.ankle
    // above the ground. With the defaults the hips are at 1.17 and the ankles at 1.17 - 0.55 - 0.5
    // = 0.12.
    const int hips = skeleton.Add("hips", root, math::Vector3(0, s.HipHeight(), 0));
    // The back is split into two equal bones, so spineTop ends at the full s.spine above the hips:
    // 1.97 with the defaults.
    const int spine = skeleton.Add("spine", hips, math::Vector3(0, 0.5f * s.spine, 0));
    const int spineTop = skeleton.Add("spineTop", spine, math::Vector3(0, 0.5f * s.spine, 0));
    skeleton.Add("head", spineTop, math::Vector3(0, s.neck, 0));
    for (int side = 0; side < 2; ++side) {
        const char* prefix = side == 0 ? "lt" : "rt";
        const float x = side == 0 ? -1.0f : 1.0f;
        const int shoulder =
            skeleton.Add(std::string(prefix) + "Shoulder", spineTop, math::Vector3(x * s.shoulderWidth, 0, 0));
        const int elbow = skeleton.Add(std::string(prefix) + "Elbow", shoulder, math::Vector3(0, -s.upperArm, 0));
        skeleton.Add(std::string(prefix) + "Wrist", elbow, math::Vector3(0, -s.foreArm, 0));
    }
    for (int side = 0; side < 2; ++side) {
        const char* prefix = side == 0 ? "lt" : "rt";
        const float x = side == 0 ? -1.0f : 1.0f;
        const int hip = skeleton.Add(std::string(prefix) + "Hip", hips, math::Vector3(x * s.hipWidth, 0, 0));
        const int knee = skeleton.Add(std::string(prefix) + "Knee", hip, math::Vector3(0, -s.thigh, 0));
        skeleton.Add(std::string(prefix) + "Ankle", knee, math::Vector3(0, -s.shin, 0));
    }
    return skeleton;
}

std::vector<AnimationClip> BipedClips(const Skeleton& skeleton, Gait gait, Strike strike)
{
    const Biped bones(skeleton);
    // The gait shapes idle and move, the strike shapes all but the death, and the death is the
    // same for every biped.
    return {BipedIdle(bones, gait, strike), BipedMove(bones, gait, strike), BipedAttack(bones, strike),
            BipedDeath(bones)};
}

Skeleton FlyerSkeleton(float hoverHeight)
{
    Skeleton skeleton;
    const int root = skeleton.Add("root", -1, math::Vector3());
    // Everything else hangs from this bone, so the clips can raise, tilt or drop the whole flyer
    // by moving it while the root stays on the ground.
    const int body = skeleton.Add("body", root, math::Vector3(0, hoverHeight, 0));
    const int spineTop = skeleton.Add("spineTop", body, math::Vector3(0, 0.3f, 0));
    skeleton.Add("head", spineTop, math::Vector3(0, 0.0f, 0.35f));
    skeleton.Add("ltWing", body, math::Vector3(-0.35f, 0.15f, 0));
    skeleton.Add("rtWing", body, math::Vector3(0.35f, 0.15f, 0));
    skeleton.Add("tail", body, math::Vector3(0, 0, -0.4f));
    return skeleton;
}

std::vector<AnimationClip> FlyerClips(const Skeleton& s, float flap)
{
    const int body = s.Find("body"), head = s.Find("head"), lt = s.Find("ltWing"), rt = s.Find("rtWing"),
              tail = s.Find("tail");
    // Read back from the skeleton so that the death can drop the body to 0.3 above the ground from
    // whatever height it was built at. A hover of 1.8 gives a move of 0.3 - 1.8 = -1.5.
    const float hover = s.Bones()[body].offset.y;
    AnimationClip idle = Clip("idle", 1.2);
    Moves(idle, body, {{0.0, math::Vector3()}, {0.6, math::Vector3(0, 0.12f, 0)}});
    // The wings lie on opposite sides, so they need opposite signs about z to rise and fall
    // together. A flap of 20 swings each from 10 degrees on one side of rest to 10 on the other,
    // twice per clip.
    Keys(idle, lt, kZ, {{0.0, -0.5f * flap}, {0.3, 0.5f * flap}, {0.6, -0.5f * flap}, {0.9, 0.5f * flap}});
    Keys(idle, rt, kZ, {{0.0, 0.5f * flap}, {0.3, -0.5f * flap}, {0.6, 0.5f * flap}, {0.9, -0.5f * flap}});
    Keys(idle, tail, kY, {{0.0, -10.0f}, {0.6, 10.0f}});
    idle.CloseLoops();

    AnimationClip move = Clip("move", 0.8);
    Keys(move, body, kX, {{0.0, 15.0f}, {0.4, 12.0f}});
    Moves(move, body, {{0.0, math::Vector3()}, {0.4, math::Vector3(0, 0.06f, 0)}});
    Keys(move, lt, kZ, {{0.0, -0.6f * flap}, {0.2, 0.6f * flap}, {0.4, -0.6f * flap}, {0.6, 0.6f * flap}});
    Keys(move, rt, kZ, {{0.0, 0.6f * flap}, {0.2, -0.6f * flap}, {0.4, 0.6f * flap}, {0.6, -0.6f * flap}});
    Keys(move, tail, kX, {{0.0, -8.0f}, {0.4, 8.0f}});
    move.CloseLoops();

    AnimationClip attack = Clip("attack", 0.8);
    // A dive forward and down that is back in place by 0.5 s. The head turns 25 degrees against
    // the body's 40, so it faces only 15 degrees below level at the lowest point.
    Keys(attack, body, kX, {{0.0, 0.0f}, {0.3, 40.0f}, {0.5, 10.0f}});
    Moves(attack, body, {{0.0, math::Vector3()}, {0.3, math::Vector3(0, -0.3f, 0.5f)}, {0.5, math::Vector3()}});
    Keys(attack, head, kX, {{0.0, 0.0f}, {0.3, -25.0f}, {0.5, 0.0f}});
    Keys(attack, lt, kZ, {{0.0, 0.0f}, {0.3, -0.8f * flap}});
    Keys(attack, rt, kZ, {{0.0, 0.0f}, {0.3, 0.8f * flap}});
    attack.CloseLoops();

    AnimationClip death = Clip("death", 1.2);
    Moves(death, body, {{0.0, math::Vector3()}, {0.8, math::Vector3(0, 0.3f - hover, 0)},
                        {1.2, math::Vector3(0, 0.3f - hover, 0)}});
    // The body rolls onto its side as it falls, and the last 0.4 s repeat the same values so that
    // it lies still.
    Keys(death, body, kZ, {{0.0, 0.0f}, {0.8, 100.0f}, {1.2, 100.0f}});
    Keys(death, lt, kZ, {{0.0, 0.0f}, {0.8, 0.5f * flap}, {1.2, 0.5f * flap}});
    Keys(death, rt, kZ, {{0.0, 0.0f}, {0.8, -0.5f * flap}, {1.2, -0.5f * flap}});
    return {idle, move, attack, death};
}

Skeleton CrawlerSkeleton()
{
    Skeleton skeleton;
    const int root = skeleton.Add("root", -1, math::Vector3());
    const int body = skeleton.Add("body", root, math::Vector3(0, 0.7f, 0));
    skeleton.Add("spineTop", body, math::Vector3(0, 0.35f, 0));
    const char* names[4] = {"ltFront", "rtFront", "ltBack", "rtBack"};
    for (int leg = 0; leg < 4; ++leg) {
        // Even legs are on the left and the first two are in front, which must agree with the
        // order of names. Leg 1, rtFront, gets its hip at (0.4, 0.7, 0.4) and its foot at (0.85,
        // 0.15, 0.65).
        const float x = leg % 2 == 0 ? -1.0f : 1.0f, z = leg < 2 ? 1.0f : -1.0f;
        const int hip = skeleton.Add(std::string(names[leg]) + "Hip", body, math::Vector3(0.4f * x, 0, 0.4f * z));
        skeleton.Add(std::string(names[leg]) + "Foot", hip, math::Vector3(0.45f * x, -0.55f, 0.25f * z));
    }
    return skeleton;
}

std::vector<AnimationClip> CrawlerClips(const Skeleton& s)
{
    const int body = s.Find("body"), top = s.Find("spineTop");
    // In the same order as the legs of CrawlerSkeleton, because the loops below tell the sides
    // apart by index.
    const int hips[4] = {s.Find("ltFrontHip"), s.Find("rtFrontHip"), s.Find("ltBackHip"), s.Find("rtBackHip")};
    AnimationClip idle = Clip("idle", 2.0);
    // A full turn ends in the orientation it began with, so 0 and 360 alone would describe no
    // spin; the quarter-turn keys carry it round. These tracks run to the end of the clip and
    // close by themselves.
    Keys(idle, top, kY, {{0.0, 0.0f}, {0.5, 90.0f}, {1.0, 180.0f}, {1.5, 270.0f}, {2.0, 360.0f}});
    Moves(idle, body, {{0.0, math::Vector3()}, {1.0, math::Vector3(0, -0.03f, 0)}, {2.0, math::Vector3()}});

    AnimationClip move = Clip("move", 0.8);
    for (int leg = 0; leg < 4; ++leg) {
        // Diagonal pairs step together.
        const float phase = (leg == 0 || leg == 3) ? 1.0f : -1.0f;
        Keys(move, hips[leg], kY, {{0.0, 20.0f * phase}, {0.4, -20.0f * phase}});
    }
    Moves(move, body, {{0.0, math::Vector3()}, {0.2, math::Vector3(0, 0.05f, 0)}, {0.4, math::Vector3()},
                       {0.6, math::Vector3(0, 0.05f, 0)}});
    Keys(move, top, kY, {{0.0, 0.0f}, {0.8, 0.0f}});
    move.CloseLoops();

    AnimationClip attack = Clip("attack", 0.8);
    Keys(attack, top, kX, {{0.0, 0.0f}, {0.3, -35.0f}, {0.5, -35.0f}});
    // The feet hang from the body and sink with it, so the crouch has to stay smaller than their
    // height of 0.15.
    Moves(attack, body, {{0.0, math::Vector3()}, {0.3, math::Vector3(0, -0.12f, 0)}});
    attack.CloseLoops();

    AnimationClip death = Clip("death", 1.2);
    Moves(death, body, {{0.0, math::Vector3()}, {0.6, math::Vector3(0, -0.45f, 0)}, {1.2, math::Vector3(0, -0.45f, 0)}});
    Keys(death, top, kX, {{0.0, 0.0f}, {0.8, 70.0f}, {1.2, 70.0f}});
    for (int leg = 0; leg < 4; ++leg) {
        const float outward = leg % 2 == 0 ? -1.0f : 1.0f;
        // Splaying the legs keeps the feet out of the ground. A foot 0.55 below its hip comes up
        // to about 0.07 below it, so with the body down at 0.25 it ends near 0.18.
        Keys(death, hips[leg], kZ, {{0.0, 0.0f}, {0.6, 45.0f * outward}, {1.2, 45.0f * outward}});
    }
    return {idle, move, attack, death};
}

Skeleton WormSkeleton()
{
    Skeleton skeleton;
    const int root = skeleton.Add("root", -1, math::Vector3());
    // The chain runs from tail to head, so a turn of one bone swings everything in front of it.
    const int tail = skeleton.Add("tail", root, math::Vector3(0, 0.45f, -0.8f));
    const int middle = skeleton.Add("middle", tail, math::Vector3(0, 0, 0.7f));
    const int spineTop = skeleton.Add("spineTop", middle, math::Vector3(0, 0.05f, 0.6f));
    skeleton.Add("head", spineTop, math::Vector3(0, 0.05f, 0.45f));
    return skeleton;
}

std::vector<AnimationClip> WormClips(const Skeleton& s)
{
    const int root = s.Find("root"), tail = s.Find("tail"), middle = s.Find("middle"), front = s.Find("spineTop"),
              head = s.Find("head");
    AnimationClip idle = Clip("idle", 2.0);
    Keys(idle, middle, kY, {{0.0, -6.0f}, {1.0, 6.0f}});
    Keys(idle, front, kY, {{0.0, 8.0f}, {1.0, -8.0f}});
    Keys(idle, head, kX, {{0.0, 0.0f}, {1.0, -10.0f}});
    idle.CloseLoops();

    AnimationClip move = Clip("move", 1.0);
    // Each bone inherits the turns behind it, so the alternating signs make a wave instead of a
    // circle: at the start tail, middle and front head 15, 0 and 15 degrees off the line.
    Keys(move, tail, kY, {{0.0, 15.0f}, {0.5, -15.0f}});
    Keys(move, middle, kY, {{0.0, -15.0f}, {0.5, 15.0f}});
    Keys(move, front, kY, {{0.0, 15.0f}, {0.5, -15.0f}});
    Moves(move, middle, {{0.0, math::Vector3()}, {0.25, math::Vector3(0, 0.12f, 0)}, {0.5, math::Vector3()},
                         {0.75, math::Vector3(0, 0.12f, 0)}});
    move.CloseLoops();

    AnimationClip attack = Clip("attack", 0.8);
    // Rears up, then snaps down in 0.15 s. Front and head add up to -65 degrees at 0.3 s and +25
    // at 0.45 s.
    Keys(attack, front, kX, {{0.0, 0.0f}, {0.3, -45.0f}, {0.45, -10.0f}});
    Keys(attack, head, kX, {{0.0, 0.0f}, {0.3, -20.0f}, {0.45, 35.0f}});
    attack.CloseLoops();

    AnimationClip death = Clip("death", 1.2);
    // Rolling the root tips the whole worm over, since all its other bones hang from it.
    Keys(death, root, kZ, {{0.0, 0.0f}, {0.8, 100.0f}, {1.2, 100.0f}});
    Keys(death, front, kX, {{0.0, 0.0f}, {0.8, 25.0f}, {1.2, 25.0f}});
    Keys(death, tail, kY, {{0.0, 0.0f}, {0.8, 30.0f}, {1.2, 30.0f}});
    return {idle, move, attack, death};
}

}  // namespace meshgen
