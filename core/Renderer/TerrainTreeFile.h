#pragma once
// Reads and writes a terrain's triangle tree in its binary file form (little-endian):
//   uint32 node count N, then N node records in breadth-first order, each:
//     float centre x, y, z; float radius; int32 code;
//     when code < 0, -code triangles of three corners of float x, y, z (world coordinates).
//   Codes: negative, a leaf holding -code triangles; 0, no children; 1, a left child; 2, a right child;
//   3, both. The root comes first, then the children of each node in the order the nodes were read,
//   left before right.
// The reader trusts nothing in the file: every count is checked against the bytes that remain, the file
// must describe exactly one whole tree, and (when given the ground's box) every corner must lie on it.
#include "core/Math/BoundingBox.h"
#include "core/Math/TriangleTreeNode.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessel {

class TerrainTreeFile {
public:
    // Deeper trees are refused: freeing a tree walks it recursively, and our builder's trees stay far
    // shallower even for the largest height maps.
    static constexpr int kMaxDepth = 64;

    // The tree in the bytes, or null with the reason in `error`. `ground`, when given, bounds every corner.
    static std::unique_ptr<math::TriangleTreeNode> Parse(const uint8_t* data, size_t size,
                                                         const math::BoundingBox* ground, std::string& error);
    // The same for a file; the reason names the file.
    static std::unique_ptr<math::TriangleTreeNode> Read(const std::string& path, const math::BoundingBox* ground,
                                                        std::string& error);

    // False for a tree the format cannot hold (a node with both triangles and children, or too deep).
    static bool Encode(const math::TriangleTreeNode& root, std::vector<uint8_t>& bytes, std::string& error);
    static bool Write(const std::string& path, const math::TriangleTreeNode& root, std::string& error);
};

}  // namespace tessel
