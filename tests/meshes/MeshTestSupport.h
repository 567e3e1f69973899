#pragma once
// Shared pieces of the mesh tests: the two-bone arm rig, .x texts written into a scratch folder, and a null device
// with its draw log and a resource manager that makes meshes on it.
#include "core/Math/Vector3.h"
#include "core/ResourceManager.h"
#include "gfx/NullDeviceFixture.h"
#include "script/ScriptTestSupport.h"

#include <string>

namespace meshtest {

namespace gfx = platform::gfx;

// A two-bone arm: the shoulder frame at the origin carries the mesh, the elbow frame sits 2 units along x. Two
// vertices follow the shoulder, (4, 0, 0) and (4, 1, 0) follow the elbow. Its faces are clockwise seen from +z. At 100 ticks per second the sets are:
// 0 "bend": the elbow turns 0 -> 90 degrees about z over 1 s; 1 "straight": the elbow held at 0 (no period);
// 2 "raised": the elbow held at 90 degrees for 1.6 s.
inline const char* kArmRig = R"(xof 0303txt 0032
// a two-bone arm
Frame shoulder {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  Frame elbow {
    FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 2,0,0,1;; }
  }
  Mesh arm {
    4;
    0;0;0;, 2;0;0;, 4;0;0;, 4;1;0;;
    2;
    3;0,3,1;, 3;1,3,2;;
    MeshNormals { 1; 0;0;1;; 2; 3;0,0,0;, 3;0,0,0;; }
    MeshTextureCoords { 4; 0;0;, 0.5;0;, 1;0;, 1;1;; }
    XSkinMeshHeader { 1; 1; 2; }
    SkinWeights { "shoulder"; 2; 0,1; 1.0,1.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
    SkinWeights { "elbow"; 2; 2,3; 1.0,1.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, -2,0,0,1;; }
  }
}
AnimTicksPerSecond { 100; }
AnimationSet bend {
  Animation { { elbow } AnimationKey { 0; 2; 0;4;1,0,0,0;;, 100;4;0.70710678,0,0,0.70710678;;; } }
}
AnimationSet straight {
  Animation { { elbow } AnimationKey { 0; 1; 0;4;1,0,0,0;;; } }
}
AnimationSet raised {
  Animation { { elbow } AnimationKey { 0; 2; 0;4;0.70710678,0,0,0.70710678;;, 160;4;0.70710678,0,0,0.70710678;;; } }
}
)";

constexpr float kTolerance = 1e-4f;

// Two poses of the arm as a picture shows them: straight (set 1), then held at 90 degrees (set 2), the tip swings
// from the right of the elbow to above it. Each covers one point of its plane z = 0 and leaves the other bare.
struct ArmPose {
    int animation;
    math::Vector3 covered, bare;
};
inline const ArmPose kArmPoses[] = {{1, math::Vector3(3.5f, 0.25f, 0), math::Vector3(1.75f, 1.5f, 0)},
                                    {2, math::Vector3(1.75f, 1.5f, 0), math::Vector3(3.5f, 0.25f, 0)}};

class NullDeviceTest : public gfxtest::NullDeviceTest {
protected:
    void SetUp() override
    {
        gfxtest::NullDeviceTest::SetUp();
        manager.SetDevice(device.get());
    }
    void TearDown() override { manager.ReleaseAll(); }

    // Writes the text to a file of that name in the scratch folder and returns its path.
    std::string WriteFile(const std::string& name, const std::string& text)
    {
        dir.Write(name, text);
        return dir.Path(name);
    }

    script_test::TempDir dir;
    tessel::ResourceManager manager;
};

}  // namespace meshtest
