// The content check of the generated meshes: every mesh the game names exists in the run tree's media and loads
// on the null device (the way the server loads them); skinned ones carry the four animations in the order the
// world plays them and the bones it looks up; every .x file in the media loads; each faction shows its colours.
#include "MeshTestSupport.h"

#include "core/Renderer/AnimatedMeshInstance.h"
#include "core/Renderer/DirectX/AnimatedMesh.h"
#include "core/Renderer/DirectX/StaticMesh.h"
#include "platform/fs.h"
#include "platform/gfx/ImageFile.h"
#include "platform/gfx/MeshLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

namespace gfx = platform::gfx;

// Checks the game's mesh files against tables of what the world expects from them. The tables list
// skinned and static files with their faction, and the tests walk them, load each file from the
// media directory and compare bones, animations, triangle counts and subsets. A directory scan
// works the other way round, so a mesh that no table lists is noticed too. The last test samples
// the shared palette at the vertices' texture coordinates and sorts the colours by faction.
const std::string kMedia = std::string(GM_RUN_DIR) + "/Media/";

enum class Faction { Robot, Zombie, None };

struct SkinnedMesh {
    const char* file;
    Faction faction;
    std::vector<const char*> bones;  // besides "spineTop", which every unit has
};

const SkinnedMesh kSkinned[] = {
    {"robot_quade.x", Faction::Robot, {"ltWrist", "rtWrist"}},
    {"robot_scrapper.x", Faction::Robot, {}},
    {"robot_gunner.x", Faction::Robot, {"ltWrist", "ltElbow"}},
    {"robot_nautilus.x", Faction::Robot, {}},
    {"robot_crawler.x", Faction::Robot, {}},
    {"zombie_kai.x", Faction::Zombie, {"ltWrist", "rtWrist"}},
    {"zombie_brawler.x", Faction::Zombie, {}},
    {"zombie_flinger.x", Faction::Zombie, {}},
    {"zombie_imp.x", Faction::Zombie, {}},
    {"zombie_maggot.x", Faction::Zombie, {}},
};

// Faction::None marks meshes that belong to neither side; the colour test leaves them out. A mesh
// added to the media needs an entry here or in kSkinned, or the directory scan fails on its count.
const std::pair<const char*, Faction> kStatic[] = {
    {"robot_base.x", Faction::Robot},   {"zombie_base.x", Faction::Zombie},   {"robot_ranged_gun.x", Faction::Robot},
    {"energy_node.x", Faction::None},   {"power_cell.x", Faction::None},      {"arrow.x", Faction::None},
    {"meteor.x", Faction::None},        {"ion_strike.x", Faction::None},      {"rock_large.x", Faction::None},
    {"dead_tree.x", Faction::None},     {"ruined_pillar.x", Faction::None},   {"scrap_heap.x", Faction::None},
    {"bone_pile.x", Faction::None},     {"crystal_cluster.x", Faction::None},
};

// Index 0 "idle", 1 "move", 2 "attack" (or cast), 3 "death": the numbers the world plays.
const char* const kAnimations[] = {"idle", "move", "attack", "death"};

// A budget that keeps every mesh low-polygon.
constexpr uint32_t kMaxTriangles = 3000;

class ContentMeshes : public meshtest::NullDeviceTest {};

TEST_F(ContentMeshes, EveryUnitAndHeroLoadsSkinnedWithItsAnimationsAndBones)
{
    for (const SkinnedMesh& expected : kSkinned) {
        const std::string path = kMedia + expected.file;
        auto* mesh = manager.Get<tessel::AnimatedMesh>(path, false);
        ASSERT_NE(mesh, nullptr) << expected.file;
        EXPECT_LE(mesh->GetNumBones(), tessel::AnimatedMesh::kPaletteSize) << expected.file;
        EXPECT_LE(mesh->GetBlendedMesh()->NumFaces(), kMaxTriangles) << expected.file;
        tessel::AnimatedMeshInstance instance;
        ASSERT_TRUE(instance.Init(mesh)) << expected.file;
        ASSERT_EQ(instance.NumAnimations(), 4) << expected.file;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(instance.AnimationName(i), kAnimations[i]) << expected.file;
            // An index outside the table reports a period of 0, so the lower bound also catches an
            // animation that is missing or has no length.
            EXPECT_GT(instance.AnimationPeriod(i), 0.3) << expected.file << " " << kAnimations[i];
        }
        // Works on a copy because the table is constant, and adds the bone that units have in
        // common.
        std::vector<const char*> bones = expected.bones;
        bones.push_back("spineTop");
        for (int animation = 0; animation < 4; ++animation) {
            ASSERT_TRUE(instance.PlayAnimation(animation));
            // Moves away from the first key, so the bones are looked up in a pose from inside the
            // animation. The lookup compares names exactly, and a difference in case counts as
            // missing.
            instance.Update(0.37);
            for (const char* bone : bones)
                EXPECT_NE(instance.GetBoneMatrix(bone), nullptr) << expected.file << " " << bone;
        }
    }
}

TEST_F(ContentMeshes, EveryStructurePropAndSceneryMeshLoadsStatic)
{
    for (const auto& [file, faction] : kStatic) {
        auto* mesh = manager.Get<tessel::StaticMesh>(kMedia + file, false);
        ASSERT_NE(mesh, nullptr) << file;
        EXPECT_LE(mesh->GetMesh()->NumFaces(), kMaxTriangles) << file;
        EXPECT_EQ(mesh->GetMesh()->Subsets().size(), 1u) << file << ": one material, drawn as subset 0";
    }
}

TEST_F(ContentMeshes, EveryMeshFileInTheMediaLoads)
{
    std::vector<platform::DirectoryEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(kMedia, entries));
    int meshes = 0;
    for (const platform::DirectoryEntry& entry : entries) {
        // The size check must come before the comparison: for a name shorter than two characters,
        // size() - 2 would wrap to a huge position and compare would throw.
        if (entry.isDirectory || entry.name.size() < 2 || entry.name.compare(entry.name.size() - 2, 2, ".x") != 0)
            continue;
        ++meshes;
        std::unique_ptr<gfx::Mesh> mesh;
        std::vector<gfx::XMaterial> materials;
        std::string messages;
        ASSERT_EQ(gfx::LoadMeshFromX(kMedia + entry.name, device.get(), &materials, &mesh, &messages), gfx::Result::Ok)
            << messages;
        for (const gfx::XMaterial& material : materials)
            EXPECT_TRUE(platform::FileExists(kMedia + material.textureFilename))
                << entry.name << " names the texture " << material.textureFilename;
    }
    // The tables hold 10 and 14 names, so exactly 24 files must be found. A file that is missing
    // from the directory or from the tables changes the balance.
    EXPECT_EQ(meshes, static_cast<int>(std::size(kSkinned) + std::size(kStatic)));
}

// Which faction a palette colour belongs to: robots are grey steel and blue, zombies green skin and rags.
Faction FactionOfColour(uint32_t argb)
{
    // Signed values are needed because the tests below subtract channels and the differences can
    // be negative. No colour can pass both a robot test and a zombie test, so the order of the
    // tests does not affect the result.
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    // For example (40, 120, 200) passes, as 200 is above 40 + 40 and not below 120.
    if (b > r + 40 && b >= g)
        return Faction::Robot;  // the faction's blues and its lit cyan
    // (120, 125, 130) passes: the channels lie close together and blue is not below red, which
    // keeps warm greys out.
    if (std::abs(r - g) < 20 && std::abs(g - b) < 25 && b >= r)
        return Faction::Robot;  // steel greys
    // (90, 130, 60) passes, as 130 is above 60 + 25 and above 90 - 10.
    if (g > b + 25 && g >= r - 10)
        return Faction::Zombie;  // rotting greens
    // (150, 110, 80) passes with red 40 above green. The limit on red keeps bright oranges such as
    // (230, 120, 40) out, and they end up as None.
    if (r > b + 20 && r < 0xE0 && r - g >= 0 && r - g < 60 && g > b)
        return Faction::Zombie;  // rags and bone
    return Faction::None;
}

TEST_F(ContentMeshes, EachFactionsUnitsAndStructuresWearItsColours)
{
    gfx::Image palette;
    gfx::ImageInfo info;
    std::string error;
    ASSERT_EQ(gfx::LoadImageFile(kMedia + "mesh_palette.dds", palette, info, error), gfx::Result::Ok) << error;
    std::vector<std::pair<std::string, Faction>> files;
    for (const SkinnedMesh& m : kSkinned)
        files.emplace_back(m.file, m.faction);
    // Only meshes with a faction are added, because the counts below need a side to compare with.
    for (const auto& [file, faction] : kStatic)
        if (faction != Faction::None)
            files.emplace_back(file, faction);
    for (const auto& [file, faction] : files) {
        std::unique_ptr<gfx::Mesh> mesh;
        std::string messages;
        // No device and no material list are passed, since the test only reads texture coordinates
        // from the vertices.
        ASSERT_EQ(gfx::LoadMeshFromX(kMedia + file, nullptr, nullptr, &mesh, &messages), gfx::Result::Ok) << messages;
        int own = 0, other = 0;
        for (uint32_t v = 0; v < mesh->NumVertices(); ++v) {
            float uv[2];
            ASSERT_TRUE(mesh->ReadFloats(v, gfx::DeclUsage::TexCoord, 0, uv, 2));
            // Scaling by the palette size and cutting off the fraction gives the texel that the
            // coordinate falls in, without filtering between neighbouring colours.
            const uint32_t colour = palette.PixelArgb(static_cast<uint32_t>(uv[0] * palette.Width()),
                                                      static_cast<uint32_t>(uv[1] * palette.Height()));
            const Faction of = FactionOfColour(colour);
            // Each comparison adds 0 or 1. Colours of neither faction count in neither sum, but
            // they still make it harder to reach the half required below.
            own += of == faction;
            other += of != faction && of != Faction::None;
        }
        EXPECT_GT(own, static_cast<int>(mesh->NumVertices()) / 2) << file << " is mostly its faction's colours";
        // With 100 vertices and 80 in the faction's own colours, at most 19 may show the other's,
        // as 80 / 4 = 20 and the comparison is strict.
        EXPECT_LT(other, own / 4) << file << " shows little of the other faction's colours";
    }
}

}  // namespace
