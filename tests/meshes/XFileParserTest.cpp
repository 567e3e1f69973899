// The text .x parser: what a well-formed file gives, and a clear error with the file and line for every kind of
// bad input (never a read past an array: the suite runs under the address sanitizer in CI).
#include "MeshTestSupport.h"

#include "platform/gfx/XFileParser.h"

#include <gtest/gtest.h>

namespace {

namespace gfx = platform::gfx;
using meshtest::kArmRig;
using meshtest::kTolerance;

// The fixed name stands in for a path. The parser puts it at the front of its messages, where the
// tests below look for it.
bool Parse(const std::string& text, gfx::XFileDocument& document, std::string& messages)
{
    return gfx::XFileParser::Parse(text, "test.x", document, messages);
}

TEST(XFileParser, ReadsFramesMeshSkinAndAnimations)
{
    gfx::XFileDocument document;
    std::string messages;
    ASSERT_TRUE(Parse(kArmRig, document, messages)) << messages;
    ASSERT_EQ(document.frames.size(), 1u);
    const gfx::XFrame& shoulder = document.frames[0];
    EXPECT_EQ(shoulder.name, "shoulder");
    ASSERT_EQ(shoulder.children.size(), 1u);
    EXPECT_EQ(shoulder.children[0].name, "elbow");
    // The translation is in the last row, so the elbow's 2 units along x are at m[3][0].
    EXPECT_FLOAT_EQ(shoulder.children[0].transform.m[3][0], 2.0f);
    ASSERT_EQ(shoulder.meshes.size(), 1u);
    const gfx::XMesh& arm = shoulder.meshes[0];
    EXPECT_EQ(arm.positions.size(), 4u);
    EXPECT_EQ(arm.triangles, (std::vector<uint32_t>{0, 3, 1, 1, 3, 2}));
    // Normals have their own index list, corner for corner beside the triangles. All six corners
    // point to the single normal 0.
    EXPECT_EQ(arm.normalTriangles, (std::vector<uint32_t>{0, 0, 0, 0, 0, 0}));
    // Texture coordinates are stored flat, two floats for each of the four vertices.
    EXPECT_EQ(arm.texCoords.size(), 8u);
    ASSERT_EQ(arm.skinWeights.size(), 2u);
    EXPECT_EQ(arm.skinWeights[1].boneName, "elbow");
    EXPECT_EQ(arm.skinWeights[1].vertices, (std::vector<uint32_t>{2, 3}));
    // The bone's offset of -2 cancels the elbow frame's +2, which takes vertices from the mesh
    // into the elbow's own space.
    EXPECT_FLOAT_EQ(arm.skinWeights[1].offset.m[3][0], -2.0f);
    EXPECT_EQ(document.ticksPerSecond, 100u);
    ASSERT_EQ(document.animationSets.size(), 3u);
    EXPECT_EQ(document.animationSets[0].name, "bend");
    // at() throws on an empty list, so a missing channel fails this test instead of reading past
    // the end.
    const gfx::XAnimationChannel& bend = document.animationSets[0].channels.at(0);
    EXPECT_EQ(bend.frameName, "elbow");
    ASSERT_EQ(bend.rotations.size(), 2u);
    EXPECT_EQ(bend.rotations[1].tick, 100u);
    // Written w, x, y, z.
    EXPECT_NEAR(bend.rotations[1].value.w, 0.70710678f, kTolerance);
    // The key is 0.7071, 0, 0, 0.7071. Read in the order x, y, z, w it would give the same w, so z
    // and the zero x are the values that prove the order.
    EXPECT_NEAR(bend.rotations[1].value.z, 0.70710678f, kTolerance);
    EXPECT_EQ(bend.rotations[1].value.x, 0.0f);
}

TEST(XFileParser, CutsPolygonsIntoFansAndSpreadsTheirMaterials)
{
    // The template block declares a format and adds no mesh. The mesh stands outside any frame,
    // and one of its materials is a reference to a block defined earlier while the other is
    // written in place.
    const char* text = R"(xof 0303txt 0032
template Mesh { <3D82AB44-62DA-11cf-AB39-0020AF71E433> DWORD nVertices; array Vector vertices[nVertices]; }
Material red { 1;0;0;1;; 8; 0;0;0;; 0;0;0;; TextureFilename { "palette.dds"; } }
Mesh {
  5; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 2;0;0;;
  2; 4;0,1,2,3;, 3;1,4,2;;
  MeshMaterialList { 2; 2; 1, 0;; { red } Material { 0;0;1;1;; 1; 1;1;1;; 0;0;0;; } }
}
)";
    gfx::XFileDocument document;
    std::string messages;
    ASSERT_TRUE(Parse(text, document, messages)) << messages;
    ASSERT_EQ(document.frames.size(), 1u);
    // A mesh outside any frame is put into a frame with an empty name, so readers of the document
    // can still reach it through the frames.
    EXPECT_EQ(document.frames[0].name, "");
    const gfx::XMesh& mesh = document.frames[0].meshes.at(0);
    // The square 0, 1, 2, 3 is cut from its first corner into 0, 1, 2 and 0, 2, 3. The second face
    // is a triangle already and stays 1, 4, 2.
    EXPECT_EQ(mesh.triangles, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 1, 4, 2}));
    // Materials are given per face as 1, 0. The square became two triangles, so its 1 is repeated
    // to keep one entry per triangle.
    EXPECT_EQ(mesh.triangleMaterials, (std::vector<uint32_t>{1, 1, 0}));
    ASSERT_EQ(mesh.materials.size(), 2u);
    // The reference is resolved while parsing: material 0 is a full copy of the values of "red",
    // its texture name included.
    EXPECT_EQ(mesh.materials[0].textureFilename, "palette.dds");
    EXPECT_EQ(mesh.materials[0].diffuse.x, 1.0f);
    EXPECT_EQ(mesh.materials[1].diffuse.z, 1.0f);
    EXPECT_EQ(mesh.materials[1].power, 1.0f);
}

TEST(XFileParser, ReadsMatrixKeysOptionsAndLooseAnimations)
{
    const char* text = R"(xof 0303txt 0032
Frame root { }
Animation { { root } AnimationOptions { 1; 0; }
  AnimationKey { 4; 1; 50; 16; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,3,0,1;;; } }
)";
    gfx::XFileDocument document;
    std::string messages;
    ASSERT_TRUE(Parse(text, document, messages)) << messages;
    // The text gives no tick rate, so the default of 4800 applies.
    EXPECT_EQ(document.ticksPerSecond, 4800u);
    // An animation outside any set gets a set of its own, so playback code needs to look in one
    // place only.
    ASSERT_EQ(document.animationSets.size(), 1u);
    const gfx::XAnimationChannel& channel = document.animationSets[0].channels.at(0);
    // The first number of the options, 1 here, marks the channel as open.
    EXPECT_TRUE(channel.open);
    ASSERT_EQ(channel.matrices.size(), 1u);
    EXPECT_EQ(channel.matrices[0].tick, 50u);
    // Key type 4 holds a whole matrix of 16 values. The 3 is the fourteenth, which is row 3,
    // column 1, a move along y.
    EXPECT_EQ(channel.matrices[0].value.m[3][1], 3.0f);
}

// The line is where the error must be reported, counted from 1, and the last field is a piece of
// the message rather than its full text.
struct BadFile {
    const char* what;
    std::string text;
    int line;
    const char* says;
};

const std::string kHeader = "xof 0303txt 0032\n";

std::vector<BadFile> BadFiles()
{
    const std::string frames = "Frame a { Frame b { } }\n";
    return {
        {"not a .x file", "hello world, not a mesh", 1, "does not start with"},
        {"binary form", "xof 0303bin 0032 ....", 1, "binary .x files"},
        {"compressed form", "xof 0303tzip0032 ....", 1, "compressed"},
        {"truncated inside the vertices", kHeader + "Mesh m {\n 3;\n 0;0;0;,\n 1;0;", 5, "truncated"},
        {"truncated before the closing brace", kHeader + "Frame f {\n Frame g {\n", 4, "truncated"},
        {"a vertex count beyond the data", kHeader + "Mesh m {\n 4000000000;\n 0;0;0;;\n 1; 3;0,0,0;;\n}\n", 3,
         "more than the rest of the file"},
        {"fewer vertices than counted", kHeader + "Mesh m {\n 3;\n 0;0;0;, 1;0;0;;\n 1; 3;0,1,2;;\n}\n", 4,
         "the list of vertices ends after 2 of the 3"},
        {"fewer faces than counted", kHeader + "Mesh m {\n 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 2;\n 3;0,1,2;;\n}\n", 5,
         "the list of faces ends after 1 of the 2"},
        {"a face index past the vertices", kHeader + "Mesh m {\n 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1;\n 3;0,1,3;;\n}\n",
         5, "face index 3 is out of range (3 vertices)"},
        {"a face with two corners", kHeader + "Mesh m {\n 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1;\n 2;0,1;;\n}\n", 5,
         "at least 3"},
        {"normals of another face count",
         kHeader + "Mesh m {\n 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,2;;\n MeshNormals {\n 1; 0;0;1;;\n 2; 3;0,0,0;, "
                   "3;0,0,0;;\n }\n}\n",
         7, "differs from the mesh's 1 faces"},
        {"a normal index past the normals",
         kHeader + "Mesh m {\n 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,2;;\n MeshNormals { 1; 0;0;1;;\n 1; 3;0,1,0;; }\n}\n",
         6, "face index 1 is out of range (1 normals)"},
        {"texture coordinates for other vertices",
         kHeader + "Mesh m {\n 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,2;;\n MeshTextureCoords { 2; 0;0;, 1;1;; }\n}\n", 5,
         "3 vertices but 2 texture coordinates"},
        {"a material index past the materials",
         kHeader + "Mesh m {\n 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,2;;\n MeshMaterialList { 1; 1; 1;;\n"
                   " Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }\n}\n",
         5, "material index 1 is out of range"},
        {"fewer materials than announced",
         kHeader + "Mesh m {\n 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,2;;\n MeshMaterialList { 2; 1; 1;; \n"
                   " Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }\n}\n",
         5, "announces 2 materials but holds 1"},
        {"a reference to a material never defined",
         kHeader + "Mesh m {\n 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,2;;\n MeshMaterialList { 1; 1; 0;;\n { gold } }\n}\n",
         6, "no material named \"gold\""},
        {"skin weights for a frame that does not exist",
         kHeader + frames + "Mesh m {\n 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,2;;\n SkinWeights { \"c\"; 1; 0; 1;\n"
                            " 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n}\n",
         6, "name the bone \"c\", but no frame has that name"},
        {"a skin weight on a vertex past the vertices",
         kHeader + frames + "Mesh m {\n 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,2;;\n SkinWeights { \"b\"; 1; 7; 1;\n"
                            " 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n}\n",
         6, "weighted vertex index 7 is out of range"},
        {"a skin header announcing other bones",
         kHeader + frames + "Mesh m {\n 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,2;;\n XSkinMeshHeader { 1; 1; 2; }\n}\n",
         6, "announces 2 bones but the mesh holds 0"},
        {"an animation key for a missing frame",
         kHeader + frames + "AnimationSet s {\n Animation {\n { nowhere }\n AnimationKey { 2; 1; 0;3;0,0,0;;; }\n }\n}\n",
         4, "keys the frame \"nowhere\", which the file does not hold"},
        {"an animation naming no frame",
         kHeader + frames + "AnimationSet s {\n Animation {\n AnimationKey { 2; 1; 0;3;0,0,0;;; }\n }\n}\n", 4,
         "names no frame"},
        {"an unknown key type", kHeader + frames + "Animation {\n { a }\n AnimationKey { 3; 1; 0;3;0,0,0;;; }\n}\n", 5,
         "unknown animation key type 3"},
        {"a key with the wrong value count",
         kHeader + frames + "Animation {\n { a }\n AnimationKey { 0; 1;\n 0;3;0,0,0;;; }\n}\n", 6,
         "has 4 values, not 3"},
        {"key times that go backwards",
         kHeader + frames + "Animation {\n { a }\n AnimationKey { 2; 2;\n 10;3;0,0,0;;,\n 5;3;0,0,0;;; }\n}\n", 7,
         "go backwards"},
        {"no time in ticks", kHeader + "AnimTicksPerSecond {\n 0;\n}\n", 3, "0 ticks per second"},
        {"an unterminated string", kHeader + "Frame a {\n Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;;\n"
                                             " TextureFilename { \"open.dds; } }\n}\n",
         4, "unterminated string"},
        {"a stray character", kHeader + "Frame a {\n FrameTransformMatrix { 1,0,0,0, @ }\n}\n", 3,
         "unexpected character '@'"},
        {"a number that is not one", kHeader + "Frame a {\n FrameTransformMatrix { 1,0,0,0, 1-2 }\n}\n", 3,
         "found \"1-2\""},
        {"a missing closing brace", kHeader + "Frame a {\n FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n"
                                              " Frame b { }\n",
         5, "truncated"},
    };
}

TEST(XFileParser, BadInputIsAClearErrorWithFileAndLine)
{
    for (const BadFile& bad : BadFiles()) {
        // A new document and message for each row keep one failure from satisfying the checks of
        // the next.
        gfx::XFileDocument document;
        std::string messages;
        EXPECT_FALSE(Parse(bad.text, document, messages)) << bad.what;
        const std::string where = "test.x:" + std::to_string(bad.line) + ": error: ";
        EXPECT_NE(messages.find(where), std::string::npos) << bad.what << ": " << messages;
        EXPECT_NE(messages.find(bad.says), std::string::npos) << bad.what << ": " << messages;
        // Several rows hold complete frames before the mistake. A failed parse must still leave no
        // frames behind, so a caller never sees half a file.
        EXPECT_TRUE(document.frames.empty()) << bad.what;
    }
}

TEST(XFileParser, FramesNestedTooDeeplyAreRefused)
{
    std::string text = kHeader;
    // The "<=" opens one frame more than the limit, 65 when the limit is 64. The second loop
    // closes the same number, so the text is balanced and depth is the only reason to refuse it.
    for (int i = 0; i <= gfx::XFileParser::kMaxFrameDepth; ++i)
        text += "Frame f" + std::to_string(i) + " {\n";
    for (int i = 0; i <= gfx::XFileParser::kMaxFrameDepth; ++i)
        text += "}\n";
    gfx::XFileDocument document;
    std::string messages;
    EXPECT_FALSE(Parse(text, document, messages));
    EXPECT_NE(messages.find("nest more than 64 deep"), std::string::npos) << messages;
}

// Every prefix of a good file either parses or fails with a located message; none reads past its text.
TEST(XFileParser, EveryTruncationFailsCleanly)
{
    const std::string text = kArmRig;
    // The loop starts with the empty text and stops one character short of the whole rig, which
    // another test parses.
    for (size_t length = 0; length < text.size(); ++length) {
        gfx::XFileDocument document;
        std::string messages;
        // Success is allowed, because a cut between two top-level blocks leaves a shorter but
        // complete file.
        if (!Parse(text.substr(0, length), document, messages)) {
            // rfind with position 0 can match at the very start only, so the message has to begin
            // with the file name.
            EXPECT_EQ(messages.rfind("test.x:", 0), 0u) << length << ": " << messages;
        }
    }
}

TEST(XFileParser, AMissingFileNamesTheFile)
{
    gfx::XFileDocument document;
    std::string messages;
    // A file that can't be opened is reported like a parse error, with false and a message, so
    // callers need just one way of handling failure.
    EXPECT_FALSE(gfx::XFileParser::ParseFile("/nonexistent/folder/ghost.x", document, messages));
    EXPECT_NE(messages.find("ghost.x"), std::string::npos) << messages;
}

}  // namespace
