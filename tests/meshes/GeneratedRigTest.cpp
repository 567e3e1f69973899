// The mesh generator and the loader agree: a clip the generator writes turns a bone the way its keys say
// (the order and sign of rotation keys, ticks per second, rest offsets and bone offsets all round-trip).
#include "MeshTestSupport.h"

#include "AnimationClip.h"
#include "Model.h"
#include "XFileWriter.h"
#include "core/Renderer/AnimatedMeshInstance.h"
#include "core/Renderer/DirectX/AnimatedMesh.h"

#include <gtest/gtest.h>

namespace {

using meshtest::kTolerance;

class GeneratedRig : public meshtest::NullDeviceTest {};

TEST_F(GeneratedRig, AGeneratedClipTurnsTheBoneAsItsKeysSay)
{
    meshgen::Model model;
    model.fileName = "rig.x";
    const int root = model.skeleton.Add("root", -1, math::Vector3(0, 1, 0));
    const int arm = model.skeleton.Add("arm", root, math::Vector3(1, 0, 0));
    model.surface.Bind(root);
    model.surface.Box(meshgen::Place(math::Vector3(0, 1, 0), math::Vector3(0.2f, 0.2f, 0.2f)));
    model.surface.Bind(arm);
    model.surface.Box(meshgen::Place(math::Vector3(2, 1, 0), math::Vector3(0.2f, 0.2f, 0.2f)));
    meshgen::AnimationClip clip;
    clip.name = "raise";
    clip.seconds = 2.0;
    clip.Turn(arm, 0.0, math::Vector3(0, 0, 1), 0.0f);
    clip.Turn(arm, 1.0, math::Vector3(0, 0, 1), 90.0f);
    clip.Turn(arm, 2.0, math::Vector3(0, 0, 1), 90.0f);
    clip.Move(root, 0.0, math::Vector3());
    clip.Move(root, 2.0, math::Vector3(0, 0, 4));
    model.clips.push_back(clip);

    auto* mesh = manager.Get<tessel::AnimatedMesh>(WriteFile("rig.x", meshgen::WriteXFile(model)), false);
    ASSERT_NE(mesh, nullptr);
    tessel::AnimatedMeshInstance instance;
    ASSERT_TRUE(instance.Init(mesh));
    EXPECT_EQ(instance.AnimationName(0), "raise");
    EXPECT_DOUBLE_EQ(instance.AnimationPeriod(0), 2.0);
    instance.PlayAnimation(0);
    instance.Update(1.0);
    // The arm's box centre (2, 1, 0) sits 1 past the arm bone at (1, 1, 0); a right-handed quarter turn about z
    // lifts it to (1, 2, 0), and the root has moved 2 along z by then.
    const math::Vector3 tip = math::Vector3TransformCoord(math::Vector3(2, 1, 0), instance.GetBoneMatrices()[arm]);
    EXPECT_NEAR(tip.x, 1.0f, kTolerance);
    EXPECT_NEAR(tip.y, 2.0f, kTolerance);
    EXPECT_NEAR(tip.z, 2.0f, kTolerance);
    const math::Matrix4* bone = instance.GetBoneMatrix("arm");
    ASSERT_NE(bone, nullptr);
    EXPECT_NEAR(bone->m[3][0], 1.0f, kTolerance);
    EXPECT_NEAR(bone->m[3][1], 1.0f, kTolerance);
}

}  // namespace
