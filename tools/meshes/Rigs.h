#pragma once
// The skeletons of the generated units and their four clips, in the order the game plays them by index:
// 0 "idle", 1 "move", 2 "attack", 3 "death". Every skeleton has the bone "spineTop" (where the game shows blood);
// bipeds also have "ltWrist", "rtWrist" and "ltElbow" (the heroes' casting hands and the gunner's gun). Models
// face +z with +x on their right, so the left side is -x.
#include "AnimationClip.h"
#include "Skeleton.h"

#include <vector>

namespace meshgen {

struct BipedShape {
    float thigh = 0.55f;
    float shin = 0.5f;
    float ankle = 0.12f;  // ankle above the ground
    float spine = 0.8f;   // hips to spineTop (the shoulders' height)
    float neck = 0.3f;
    float shoulderWidth = 0.45f;
    float upperArm = 0.45f;
    float foreArm = 0.4f;
    float hipWidth = 0.2f;

    float HipHeight() const { return thigh + shin + ankle; }
};

// How a biped moves: stiff and upright (robots) or slack, arms forward, dragging (zombies).
enum class Gait { Machine, Shamble };
// What its attack clip does.
enum class Strike { Punch, Slam, Shoot, Throw, Cast };

Skeleton BipedSkeleton(const BipedShape& shape);
std::vector<AnimationClip> BipedClips(const Skeleton& skeleton, Gait gait, Strike strike);

// A flying body: root, body (at the hover height), spineTop, head, ltWing, rtWing, tail.
Skeleton FlyerSkeleton(float hoverHeight);
// flap: degrees the wings beat through (large for wings, small for fins).
std::vector<AnimationClip> FlyerClips(const Skeleton& skeleton, float flap);

// Four legs around a body: root, body, spineTop (the top mount), and per leg a hip and a foot bone
// (ltFrontHip/ltFrontFoot, rtFrontHip/..., ltBackHip/..., rtBackHip/...).
Skeleton CrawlerSkeleton();
std::vector<AnimationClip> CrawlerClips(const Skeleton& skeleton);

// A worm along z: root, tail, middle, spineTop (the front of the body), head.
Skeleton WormSkeleton();
std::vector<AnimationClip> WormClips(const Skeleton& skeleton);

}  // namespace meshgen
