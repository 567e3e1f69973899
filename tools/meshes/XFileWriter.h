#pragma once
// Writes a generated model as a text .x file. A static model is one frame holding the mesh. A skinned model is
// its skeleton as nested frames (each frame's matrix its rest offset), the mesh in a frame of its own under the
// root, SkinWeights for every bone (offset matrix: back from the bone's rest position), and one AnimationSet per
// clip at 4800 ticks per second, with rotation keys (written w, x, y, z) and position keys for every bone.
#include "Model.h"

#include <string>

namespace meshgen {

constexpr unsigned kTicksPerSecond = 4800;

std::string WriteXFile(const Model& model);
bool WriteXFileTo(const Model& model, const std::string& path, std::string& error);

}  // namespace meshgen
