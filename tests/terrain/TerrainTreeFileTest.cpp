// The triangle-tree file: its layout, a round trip, every kind of damage the reader must refuse, and a
// terrain loaded whole from its script, height map and tree file.
#include "support/TerrainFixture.h"

#include "core/Renderer/Node.h"
#include "core/Renderer/TerrainTreeFile.h"

#include <cstring>
#include <fstream>
#include <limits>

namespace {

using math::Triangle;
using math::TriangleTreeNode;
using tessel::TerrainTreeFile;

// Makes one node from its parts, leaf or not: without triangles it serves as an inner node, whose
// children the caller attaches afterwards. The sphere is taken as given, not fitted to the
// triangles, so a test can pick values it will recognise.
std::unique_ptr<TriangleTreeNode> Leaf(std::vector<Triangle> triangles, const math::Sphere& bounds)
{
    auto node = std::make_unique<TriangleTreeNode>();
    node->triangles = std::move(triangles);
    node->bounds = bounds;
    return node;
}

// The corners move with k, so a triangle read back shows which one it is: Tri(2) has its third
// corner at (3, 0, 3). Its x runs from k to k + 1, which the bounds test below relies on.
Triangle Tri(float k) { return Triangle(math::Vector3(k, 0, 0), math::Vector3(k, 1, 2), math::Vector3(k + 1, 0, 3)); }

// Every code in one tree: the root has both children (3), its left only a left child (1), its right only a
// right child (2); below them a leaf of two triangles and a node with nothing (0).
std::unique_ptr<TriangleTreeNode> SampleTree()
{
    auto root = Leaf({}, math::Sphere(math::Vector3(1, 2, 3), 10.0f));
    root->left = Leaf({}, math::Sphere(math::Vector3(0, 0, 0), 5.0f));
    root->right = Leaf({}, math::Sphere(math::Vector3(4, 0, 0), 4.0f));
    root->left->left = Leaf({Tri(1), Tri(2)}, math::Sphere(math::Vector3(1, 1, 1), 3.0f));
    root->right->right = Leaf({}, math::Sphere(math::Vector3(5, 0, 0), 0.0f));
    return root;
}

std::vector<uint8_t> Encoded(const TriangleTreeNode& root)
{
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(TerrainTreeFile::Encode(root, bytes, error)) << error;
    return bytes;
}

// Copies four bytes out in the host's byte order. The result is signed because a leaf's code is
// its triangle count negated. The offset is not checked: four bytes must follow it.
int32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t value;
    std::memcpy(&value, &bytes[offset], 4);
    return value;
}

void PutWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    std::memcpy(&bytes[offset], &value, 4);
}

TEST(TerrainTreeFileTest, RecordsStandBreadthFirstWithTheirCodes)
{
    const std::vector<uint8_t> bytes = Encoded(*SampleTree());
    ASSERT_EQ(bytes.size(), 4u + 5 * 20 + 2 * 36);
    EXPECT_EQ(WordAt(bytes, 0), 5);
    // Root, its left, its right, the leaf, the empty node.
    EXPECT_EQ(WordAt(bytes, 4 + 16), 3);
    // A record is 20 bytes (centre, radius, code), so records without triangles between them start
    // at 4, 24, 44 and 64, each with its code in the last word. The leaf's two triangles of 36
    // bytes follow its record, from 84 to 156, where the last record starts.
    EXPECT_EQ(WordAt(bytes, 24 + 16), 1);
    EXPECT_EQ(WordAt(bytes, 44 + 16), 2);
    EXPECT_EQ(WordAt(bytes, 64 + 16), -2);
    EXPECT_EQ(WordAt(bytes, 84 + 72 + 16), 0);
    float radius;
    std::memcpy(&radius, &bytes[4 + 12], 4);
    EXPECT_EQ(radius, 10.0f);
    float corner;
    std::memcpy(&corner, &bytes[84 + 36 + 24], 4);  // second triangle, third corner, x
    EXPECT_EQ(corner, 3.0f);
}

TEST(TerrainTreeFileTest, ATreeReadsBackAsItWasWritten)
{
    const std::vector<uint8_t> bytes = Encoded(*SampleTree());
    std::string error;
    auto root = TerrainTreeFile::Parse(bytes.data(), bytes.size(), nullptr, error);
    ASSERT_TRUE(root) << error;
    EXPECT_EQ(root->bounds.center, math::Vector3(1, 2, 3));
    ASSERT_TRUE(root->left && root->right);
    EXPECT_TRUE(root->left->left && !root->left->right);
    EXPECT_TRUE(!root->right->left && root->right->right);
    ASSERT_EQ(root->left->left->triangles.size(), 2u);
    EXPECT_EQ(root->left->left->triangles[1].c, math::Vector3(3, 0, 3));
    EXPECT_EQ(root->right->right->bounds.radius, 0.0f);
    EXPECT_TRUE(root->right->right->triangles.empty());
    // Writing the tree again must give the same bytes, which also covers the spheres and corners
    // not compared one by one above.
    EXPECT_EQ(Encoded(*root), bytes);
}

// One way to spoil a good file, and a part of the message the reader must give for it. `apply` is
// a std::function because one of the edits captures a value, which a plain function pointer could
// not hold.
struct Damage {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> apply;
    const char* says;
};

TEST(TerrainTreeFileTest, DamagedFilesAreRefusedWithTheReason)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The edits aim at SampleTree's layout: 16 is the root's radius, 20 its code, 80 the leaf's
    // code, 84 the start of the first triangle. Cut to 30 bytes, 26 remain after the count, room
    // for one record; cut to 84 + 50, the leaf keeps one whole triangle of 36. With the count
    // lowered to 4, the codes still ask for 5 nodes. Negating 0x80000000 overflows an int32, yet
    // the message must say 2147483648. Changing the sample tree moves these offsets.
    const Damage cases[] = {
        {"empty", [](auto& b) { b.clear(); }, "too short to hold its node count"},
        {"no nodes", [](auto& b) { b.assign(4, 0); }, "holds no nodes"},
        {"cut in a record", [](auto& b) { b.resize(30); }, "room for at most 1"},
        {"cut in a triangle", [](auto& b) { b.resize(84 + 50); }, "announces 2 triangles but only 1 fit"},
        {"cut in the last record", [](auto& b) { b.resize(b.size() - 3); }, "node record 4 is cut short"},
        {"count beyond the data", [](auto& b) { PutWord(b, 0, 1000000); }, "announces 1000000 nodes"},
        {"count below the tree", [](auto& b) { PutWord(b, 0, 4); b.resize(b.size() - 20); }, "tree needs 5 or more"},
        {"records past the tree", [](auto& b) { PutWord(b, 0, 6); b.resize(b.size() + 20, 0); },
         "tree is complete after 5"},
        {"trailing bytes", [](auto& b) { b.push_back(7); }, "1 bytes after its last node record"},
        {"unknown code", [](auto& b) { PutWord(b, 20, 4); }, "node record 0 has the unknown code 4"},
        {"most negative code", [](auto& b) { PutWord(b, 80, 0x80000000u); }, "announces 2147483648 triangles"},
        {"huge leaf", [](auto& b) { PutWord(b, 80, static_cast<uint32_t>(-100000)); }, "announces 100000 triangles"},
        {"negative radius", [](auto& b) { float r = -1; std::memcpy(&b[16], &r, 4); }, "bounding sphere"},
        {"not a number", [nan](auto& b) { std::memcpy(&b[84 + 8], &nan, 4); }, "not a finite number"},
    };
    const std::vector<uint8_t> good = Encoded(*SampleTree());
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        std::vector<uint8_t> bytes = good;
        d.apply(bytes);
        std::string error;
        EXPECT_FALSE(TerrainTreeFile::Parse(bytes.data(), bytes.size(), nullptr, error));
        // The reason is matched as well as the refusal, since a file turned away by some other
        // check would otherwise pass for this case.
        EXPECT_NE(error.find(d.says), std::string::npos) << error;
    }
}

TEST(TerrainTreeFileTest, TrianglesOffTheGroundAndTreesTooDeepAreRefused)
{
    const std::vector<uint8_t> bytes = Encoded(*SampleTree());
    std::string error;
    // This box ends at x = 2.5: Tri(1) reaches 2 and fits, Tri(2) reaches 3 and does not. The
    // wider box below ends at exactly 3, so a corner on the boundary counts as inside.
    const math::BoundingBox ground(math::Vector3(0, -1, 0), math::Vector3(2.5f, 1, 10));
    EXPECT_FALSE(TerrainTreeFile::Parse(bytes.data(), bytes.size(), &ground, error));
    EXPECT_NE(error.find("node record 3 holds a triangle outside the terrain"), std::string::npos) << error;
    const math::BoundingBox wide(math::Vector3(0, -1, 0), math::Vector3(3, 1, 10));
    EXPECT_TRUE(TerrainTreeFile::Parse(bytes.data(), bytes.size(), &wide, error)) << error;

    // A chain of left children one level deeper than allowed.
    auto root = Leaf({}, math::Sphere());
    TriangleTreeNode* end = root.get();
    // The root is the first level and the loop adds kMaxDepth more: 65 levels against a limit of
    // 64.
    for (int depth = 1; depth <= TerrainTreeFile::kMaxDepth; ++depth) {
        end->left = Leaf({}, math::Sphere());
        end = end->left.get();
    }
    std::vector<uint8_t> deep;
    EXPECT_FALSE(TerrainTreeFile::Encode(*root, deep, error));
    // Encode refuses such a tree, so the reader's input is laid out by hand: a count, then zeroed
    // records with the code in their last word.
    deep.clear();
    deep.resize(4);
    PutWord(deep, 0, TerrainTreeFile::kMaxDepth + 1);
    for (int i = 0; i <= TerrainTreeFile::kMaxDepth; ++i) {
        deep.resize(deep.size() + 20, 0);
        PutWord(deep, deep.size() - 4, i < TerrainTreeFile::kMaxDepth ? 1 : 0);
    }
    EXPECT_FALSE(TerrainTreeFile::Parse(deep.data(), deep.size(), nullptr, error));
    EXPECT_NE(error.find("deeper than 64 levels"), std::string::npos) << error;
    // One level less reads.
    PutWord(deep, 0, TerrainTreeFile::kMaxDepth);
    // The last record begins 20 bytes before the end, so 24 before it lies the code of the record
    // above, which now has to end the chain. It is set before the resize, which moves the end.
    PutWord(deep, deep.size() - 24, 0);
    deep.resize(deep.size() - 20);
    EXPECT_TRUE(TerrainTreeFile::Parse(deep.data(), deep.size(), nullptr, error)) << error;
}

TEST(TerrainTreeFileTest, ATreeWhoseNodesHoldTrianglesAndChildrenCannotBeWritten)
{
    // A record has a single code word, holding either a negated triangle count or the children
    // present, so a node with both has no form in the file.
    auto root = Leaf({Tri(0)}, math::Sphere());
    root->left = Leaf({Tri(1)}, math::Sphere());
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(TerrainTreeFile::Encode(*root, bytes, error));
    EXPECT_NE(error.find("both triangles and children"), std::string::npos);
}

class TerrainLoadTest : public testsupport::TerrainFixture {
protected:
    // A 64 x 64 ramp, its tree file and the script naming both; returns the script's path.
    std::string WriteLevel(const std::string& treeFile, const std::string& heightMap = "height.dds")
    {
        const auto ramp = [](uint32_t gx, uint32_t gz) { return uint8_t(gx * 2 + gz); };
        const std::string map = WriteHeightMap(heightMap, 64, 64, ramp);
        // Built from the same ramp and the same scales as the script below names; if they drift
        // apart, the tree no longer matches the ground.
        auto built = MakeTerrain(64, 64, ramp, 40.0f, 4.0f, 4.0f);
        std::string error;
        // The tree goes to ground.bvh whatever `treeFile` says, as that is just the name put in
        // the script. A test names another file to get a missing or foreign tree.
        EXPECT_TRUE(TerrainTreeFile::Write(PathOf("ground.bvh"), *built->GetTreeRoot(), error)) << error;
        const std::string script = PathOf("terrain.lua");
        std::ofstream(script) << "TerrainHeightMap = \"" << PathOf(heightMap) << "\"\nTerrainBVH = \""
                              << PathOf(treeFile) << "\"\nHeightScale = 40\nWidthScale = 4\nLengthScale = 4\n";
        return script;
    }
};

TEST_F(TerrainLoadTest, AScriptNamesTheHeightMapTheTreeAndTheScales)
{
    const std::string script = WriteLevel("ground.bvh");
    auto* terrain = Manager().Get<tessel::Terrain>(script, false);
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->GetName(), script);
    EXPECT_EQ(terrain->GetChunksX(), 2u);
    EXPECT_FLOAT_EQ(terrain->GetWorldWidth(), 65.0f * 4.0f);
    ASSERT_NE(terrain->GetTreeRoot(), nullptr);
    tessel::Node node;
    node.SetCapsule(math::Capsule(math::Vector3(), math::Vector3(0, 2, 0), 0.5f));
    // Starts far below the ground, so the height checked next, about 15.06, has to come from the
    // clamp.
    node.SetPosition(math::Vector3(0.0f, -50.0f, 0.0f));
    ASSERT_TRUE(terrain->ClampNode(node));
    // Grid (32, 32): byte 96, height 96 / 255 * 40.
    EXPECT_NEAR(node.GetPosition().y, 96.0f / 255.0f * 40.0f, 1e-3f);
    Manager().Release(terrain);
}

TEST_F(TerrainLoadTest, ABrokenOrMissingTreeFileFailsTheLoadNamingIt)
{
    const std::string script = WriteLevel("missing.bvh");
    // Get returns just a null pointer, so the reason is read from stderr. The second half loads a
    // Terrain directly and can ask it for its last error.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Manager().Get<tessel::Terrain>(script, false), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(PathOf("missing.bvh")), std::string::npos) << said;
    EXPECT_NE(said.find("cannot be opened"), std::string::npos) << said;
    EXPECT_EQ(device->LiveDefaultPoolCount(), 0u);

    // A tree whose triangles lie beyond this ground (a tree of another, larger level).
    auto wide = MakeTerrain(128, 64, [](uint32_t gx, uint32_t) { return uint8_t(gx); }, 40.0f, 4.0f, 4.0f);
    std::string error;
    ASSERT_TRUE(TerrainTreeFile::Write(PathOf("other.bvh"), *wide->GetTreeRoot(), error));
    // Rewrites the same script, now naming the tree of 128 columns, whose triangles reach about
    // twice as far in x as this ground of 64.
    const std::string other = WriteLevel("other.bvh", "height2.dds");
    tessel::Terrain terrain;
    EXPECT_FALSE(terrain.Load(other));
    EXPECT_NE(terrain.GetLastError().find("outside the terrain"), std::string::npos) << terrain.GetLastError();
    EXPECT_NE(terrain.GetLastError().find(PathOf("other.bvh")), std::string::npos);
}

TEST_F(TerrainLoadTest, AScriptWithoutAHeightMapOrThatFailsIsAnError)
{
    const std::string script = PathOf("bad.lua");
    std::ofstream(script) << "TerrainBVH = \"x\"\n";
    tessel::Terrain terrain;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(terrain.Load(script));
    EXPECT_NE(terrain.GetLastError().find("names no height map"), std::string::npos) << terrain.GetLastError();
    // Opening the file again empties it first. The same Terrain object is loaded once more, so its
    // last error must be replaced by the new one.
    std::ofstream(script) << "this is not lua\n";
    EXPECT_FALSE(terrain.Load(script));
    testing::internal::GetCapturedStderr();
    EXPECT_NE(terrain.GetLastError().find("could not be run"), std::string::npos) << terrain.GetLastError();
    EXPECT_NE(terrain.GetLastError().find(script), std::string::npos);
}

}  // namespace
