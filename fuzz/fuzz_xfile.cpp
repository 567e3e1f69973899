// Parses the input as a text .x file. A document the parser accepts must keep every index inside the arrays it
// points into (the builders rely on it), and its animation sets are played through a controller over its frames.
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/gfx/AnimationController.h"
#include "platform/gfx/XFileParser.h"

namespace {

namespace gfx = platform::gfx;

void CheckMesh(const gfx::XMesh& mesh) {
  for (uint32_t index : mesh.triangles)
    if (index >= mesh.positions.size()) std::abort();
  for (uint32_t index : mesh.normalTriangles)
    if (index >= mesh.normals.size()) std::abort();
  if (!mesh.normalTriangles.empty() && mesh.normalTriangles.size() != mesh.triangles.size()) std::abort();
  if (!mesh.texCoords.empty() && mesh.texCoords.size() != 2 * mesh.positions.size()) std::abort();
  if (mesh.triangleMaterials.size() * 3 != mesh.triangles.size()) std::abort();
  for (uint32_t material : mesh.triangleMaterials)
    if (!mesh.materials.empty() && material >= mesh.materials.size()) std::abort();
  for (const gfx::XSkinWeights& skin : mesh.skinWeights) {
    if (skin.weights.size() != skin.vertices.size()) std::abort();
    for (uint32_t vertex : skin.vertices)
      if (vertex >= mesh.positions.size()) std::abort();
  }
}

void Visit(const gfx::XFrame& frame, std::vector<math::Matrix4>& outputs, std::vector<std::string>& names) {
  for (const gfx::XMesh& mesh : frame.meshes) CheckMesh(mesh);
  if (!frame.name.empty()) {
    outputs.push_back(frame.transform);
    names.push_back(frame.name);
  }
  for (const gfx::XFrame& child : frame.children) Visit(child, outputs, names);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  gfx::XFileDocument document;
  std::string messages;
  if (!gfx::XFileParser::Parse(text, "fuzz.x", document, messages)) {
    if (messages.rfind("fuzz.x", 0) != 0) std::abort();  // every refusal names the file
    return 0;
  }
  std::vector<math::Matrix4> outputs;
  std::vector<std::string> names;
  for (const gfx::XFrame& frame : document.frames) Visit(frame, outputs, names);
  // Filled; from here on the controller keeps pointers into it.
  gfx::AnimationController controller(static_cast<uint32_t>(outputs.size()), 255, 2, 8);
  for (size_t i = 0; i < outputs.size(); ++i) controller.RegisterAnimationOutput(names[i], &outputs[i]);
  for (const gfx::XAnimationSet& set : document.animationSets)
    controller.RegisterAnimationSet(std::make_shared<gfx::AnimationSet>(set, document.ticksPerSecond));
  if (controller.NumAnimationSets() > 0) {
    controller.SetTrackAnimationSet(0, controller.GetAnimationSet(0));
    controller.SetTrackAnimationSet(1, controller.GetAnimationSet(controller.NumAnimationSets() - 1));
    controller.SetTrackEnable(1, true);
    for (int step = 0; step < 8; ++step) controller.AdvanceTime(0.37);
  }
  return 0;
}
