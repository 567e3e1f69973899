/*
 * Turns a Model into .x text by streaming nested blocks into one string, which can then be saved
 * to disk. Both kinds of model share the mesh code; a skinned one reaches it from inside the root
 * bone's frame and adds its weights before the mesh block closes. The Model links bones by index,
 * but the text links frames, weights and animations by bone name, so names must be unique and
 * usable as .x identifiers. The indent handed down is layout only, while the separators between
 * list items are syntax.
 */
#include "XFileWriter.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace meshgen {

namespace {

// Values smaller than 1e-6 become plain 0, which removes rounding noise from sines and cosines and
// keeps negative zero from printing as -0. Others keep six significant digits: 1.2345678 gives
// 1.23457.
std::string Number(float value)
{
    if (std::fabs(value) < 1e-6f)
        value = 0.0f;
    std::ostringstream out;
    out.precision(6);
    out << value;
    return out.str();
}

// The matrix is in row order with the translation in its last row, as .x files expect. It has no
// room for rotation, which suffices because bones carry only offsets.
std::string Translation(const math::Vector3& t)
{
    return "1,0,0,0, 0,1,0,0, 0,0,1,0, " + Number(t.x) + "," + Number(t.y) + "," + Number(t.z) + ",1;;";
}

unsigned Ticks(double seconds)
{
    return static_cast<unsigned>(std::lround(seconds * kTicksPerSecond));
}

// Declared ahead because WriteMesh calls it while the mesh block is still open.
void WriteSkin(std::ostream& out, const Model& model, const std::string& indent);

// A face list: the count, then per face its corner count and corners.
void WriteFaces(std::ostream& out, const std::vector<std::vector<uint32_t>>& faces, const std::string& indent)
{
    out << indent << faces.size() << ";\n";
    for (size_t f = 0; f < faces.size(); ++f) {
        out << indent << faces[f].size() << ";";
        // Faces 0,1,2 and 0,2,3 come out as 3;0,1,2;, and 3;0,2,3;; where the comma separates
        // faces and the doubled semicolon ends the list.
        for (size_t c = 0; c < faces[f].size(); ++c)
            out << faces[f][c] << (c + 1 < faces[f].size() ? "," : ";");
        out << (f + 1 < faces.size() ? ",\n" : ";\n");
    }
}

// The mesh with its normals, texture coordinates and the one palette material (and its skin when it has one).
void WriteMesh(std::ostream& out, const Model& model, const std::string& indent)
{
    const std::vector<ModelVertex>& vertices = model.surface.Vertices();
    const auto& faces = model.surface.Faces();
    out << indent << "Mesh body {\n" << indent << "  " << vertices.size() << ";\n";
    for (size_t i = 0; i < vertices.size(); ++i) {
        const math::Vector3& p = vertices[i].position;
        out << indent << "  " << Number(p.x) << ";" << Number(p.y) << ";" << Number(p.z) << ";"
            << (i + 1 < vertices.size() ? ",\n" : ";\n");
    }
    WriteFaces(out, faces, indent + "  ");
    // One normal per vertex, so the normal faces are the faces.
    out << indent << "  MeshNormals {\n" << indent << "    " << vertices.size() << ";\n";
    for (size_t i = 0; i < vertices.size(); ++i) {
        const math::Vector3& n = vertices[i].normal;
        out << indent << "    " << Number(n.x) << ";" << Number(n.y) << ";" << Number(n.z) << ";"
            << (i + 1 < vertices.size() ? ",\n" : ";\n");
    }
    WriteFaces(out, faces, indent + "    ");
    out << indent << "  }\n";
    out << indent << "  MeshTextureCoords {\n" << indent << "    " << vertices.size() << ";\n";
    for (size_t i = 0; i < vertices.size(); ++i)
        out << indent << "    " << Number(vertices[i].u) << ";" << Number(vertices[i].v) << ";"
            << (i + 1 < vertices.size() ? ",\n" : ";\n");
    out << indent << "  }\n";
    // One material, then an index for each face, all 0: colour differences come from the texture
    // coordinates, not from separate materials.
    out << indent << "  MeshMaterialList {\n" << indent << "    1;\n" << indent << "    " << faces.size() << ";\n";
    for (size_t f = 0; f < faces.size(); ++f)
        out << indent << "    0" << (f + 1 < faces.size() ? ",\n" : ";\n");
    // The white face colour leaves the palette's colours as they are; after it come the specular
    // power, a weak grey specular colour and no emission.
    out << indent << "    Material palette {\n" << indent << "      1.0;1.0;1.0;1.0;;\n" << indent << "      8.0;\n"
        << indent << "      0.2;0.2;0.2;;\n" << indent << "      0.0;0.0;0.0;;\n" << indent
        << "      TextureFilename { \"" << kPaletteFile << "\"; }\n" << indent << "    }\n" << indent << "  }\n";
    // Has to come before the closing brace below, as the skin blocks are children of the mesh.
    if (model.Skinned())
        WriteSkin(out, model, indent);
    out << indent << "}\n";
}

// Turns the links round: a vertex names its bones, but the file wants a vertex list for each bone,
// so all vertices are scanned once per bone.
void WriteSkin(std::ostream& out, const Model& model, const std::string& indent)
{
    const std::vector<SkeletonBone>& bones = model.skeleton.Bones();
    const std::vector<ModelVertex>& vertices = model.surface.Vertices();
    // The first number is the most bones that can move one vertex, which matches the pair bone and
    // otherBone.
    out << indent << "  XSkinMeshHeader { 2; 4; " << bones.size() << "; }\n";
    for (int b = 0; b < static_cast<int>(bones.size()); ++b) {
        std::vector<std::pair<size_t, float>> weights;
        for (size_t v = 0; v < vertices.size(); ++v) {
            const ModelVertex& vertex = vertices[v];
            // The two shares add up to 1: an otherWeight of 0.25 gives the main bone 0.75 and the
            // other bone 0.25.
            if (vertex.bone == b)
                weights.emplace_back(v, 1.0f - vertex.otherWeight);
            else if (vertex.otherBone == b)
                weights.emplace_back(v, vertex.otherWeight);
        }
        // A bone that moves no vertices still gets a block, so the number of blocks agrees with
        // the header.
        out << indent << "  SkinWeights {\n" << indent << "    \"" << bones[b].name << "\";\n"
            << indent << "    " << weights.size() << ";\n" << indent << "    ";
        for (size_t i = 0; i < weights.size(); ++i)
            out << weights[i].first << (i + 1 < weights.size() ? "," : "");
        out << ";\n" << indent << "    ";
        for (size_t i = 0; i < weights.size(); ++i)
            out << Number(weights[i].second) << (i + 1 < weights.size() ? "," : "");
        // With no rotation in the rest pose, its inverse is simply the negated position.
        out << ";\n" << indent << "    " << Translation(-model.skeleton.RestPosition(b)) << "\n" << indent << "  }\n";
    }
}

// Writes a bone and, by recursion, its children inside its braces, so the parent links must form a
// tree. Starting from bone 0 reaches all that descend from the root.
void WriteBone(std::ostream& out, const Model& model, int bone, const std::string& indent)
{
    const std::vector<SkeletonBone>& bones = model.skeleton.Bones();
    out << indent << "Frame " << bones[bone].name << " {\n"
        << indent << "  FrameTransformMatrix { " << Translation(bones[bone].offset) << " }\n";
    // Limited to the root so that the mesh is written once.
    if (bone == 0) {
        // The skinned mesh sits in model space, in a frame of its own that the skeleton does not move.
        out << indent << "  Frame skin {\n" << indent << "    FrameTransformMatrix { " << Translation(math::Vector3())
            << " }\n";
        WriteMesh(out, model, indent + "    ");
        out << indent << "  }\n";
    }
    for (int child = 0; child < static_cast<int>(bones.size()); ++child)
        if (bones[child].parent == bone)
            WriteBone(out, model, child, indent + "  ");
    out << indent << "}\n";
}

void WriteClip(std::ostream& out, const Model& model, const AnimationClip& clip)
{
    const std::vector<SkeletonBone>& bones = model.skeleton.Bones();
    out << "AnimationSet " << clip.name << " {\n";
    for (int b = 0; b < static_cast<int>(bones.size()); ++b) {
        out << "  Animation {\n    { " << bones[b].name << " }\n";
        auto rotations = clip.rotations.find(b);
        std::vector<RotationKey> turns = rotations != clip.rotations.end() ? rotations->second
                                                                           : std::vector<RotationKey>{};
        // A bone the clip does not turn gets identity keys at both ends, which hold its rest
        // rotation for the whole clip.
        if (turns.empty())
            turns = {{0.0, math::Quaternion()}, {clip.seconds, math::Quaternion()}};
        out << "    AnimationKey { 0; " << turns.size() << ";\n";
        for (size_t k = 0; k < turns.size(); ++k) {
            const math::Quaternion& q = turns[k].rotation;
            out << "      " << Ticks(turns[k].seconds) << ";4;" << Number(q.w) << "," << Number(q.x) << ","
                << Number(q.y) << "," << Number(q.z) << ";;" << (k + 1 < turns.size() ? ",\n" : ";\n");
        }
        out << "    }\n";
        auto moves = clip.moves.find(b);
        std::vector<MoveKey> shifts = moves != clip.moves.end() ? moves->second : std::vector<MoveKey>{};
        if (shifts.empty())
            shifts = {{0.0, math::Vector3()}, {clip.seconds, math::Vector3()}};
        out << "    AnimationKey { 2; " << shifts.size() << ";\n";
        for (size_t k = 0; k < shifts.size(); ++k) {
            // Position keys replace the frame's translation instead of adding to it, so the rest
            // offset must be included. Without it, a bone with no move would jump to its parent's
            // origin.
            const math::Vector3 p = bones[b].offset + shifts[k].move;
            out << "      " << Ticks(shifts[k].seconds) << ";3;" << Number(p.x) << "," << Number(p.y) << ","
                << Number(p.z) << ";;" << (k + 1 < shifts.size() ? ",\n" : ";\n");
        }
        out << "    }\n    AnimationOptions { 0; 1; }\n  }\n";
    }
    out << "}\n";
}

}  // namespace

std::string WriteXFile(const Model& model)
{
    std::ostringstream out;
    out << "xof 0303txt 0032\n// " << model.fileName << ": made by the Gravelmarch mesh generator.\n";
    // A static model returns here with no bones and no animation, so the code below can rely on a
    // root at index 0.
    if (!model.Skinned()) {
        out << "Frame model {\n  FrameTransformMatrix { " << Translation(math::Vector3()) << " }\n";
        WriteMesh(out, model, "  ");
        out << "}\n";
        return out.str();
    }
    WriteBone(out, model, 0, "");
    out << "AnimTicksPerSecond { " << kTicksPerSecond << "; }\n";
    for (const AnimationClip& clip : model.clips)
        WriteClip(out, model, clip);
    return out.str();
}

bool WriteXFileTo(const Model& model, const std::string& path, std::string& error)
{
    // Binary mode keeps line ends as written on every platform.
    std::ofstream file(path, std::ios::binary);
    file << WriteXFile(model);
    // A failed open makes the write fail too, so this one test also covers a bad path. The error
    // text is left alone on success.
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace meshgen
