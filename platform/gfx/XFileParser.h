#pragma once
// Reads the text form of the .x mesh format into an XFileDocument: the "xof 0303txt 0032" header, template
// declarations (skipped), Frame, FrameTransformMatrix, Mesh (n-gon faces cut into triangle fans), MeshNormals,
// MeshTextureCoords, MeshMaterialList, Material, TextureFilename, XSkinMeshHeader, SkinWeights,
// AnimTicksPerSecond, AnimationSet, Animation with its { FrameName } reference, AnimationKey (0 rotation, 1 scale,
// 2 position, 4 matrix) and AnimationOptions. Data objects of other templates are skipped whole.
//
// Commas and semicolons separate values; the parser reads values by position and does not insist on the exact
// separators an exporter wrote. Rotation keys are written w, x, y, z of a quaternion in the engine's own
// convention (math::QuaternionRotationAxis), so a key turns the frame the way that quaternion turns a row vector.
//
// Bad input never reads past an array: a truncated file, a count larger than the data that follows, a face
// index past the vertices, a skin weight naming a frame that does not exist, an animation key for a missing frame
// are each an error "<path>:<line>: error: <what>".
#include "platform/gfx/XFileDocument.h"

#include <string>

namespace platform {
namespace gfx {

class XFileParser {
public:
    // Frames may nest this deep at most (deeper files are refused rather than read by deep recursion).
    static constexpr int kMaxFrameDepth = 64;

    // False on the first error; messages (appended to) then holds "<path>:<line>: error: <what>".
    static bool Parse(const std::string& text, const std::string& path, XFileDocument& out, std::string& messages);
    // Reads the file (its name resolved without regard to case) and parses it.
    static bool ParseFile(const std::string& path, XFileDocument& out, std::string& messages);
};

}  // namespace gfx
}  // namespace platform
