/*
 * Converts a triangle tree to and from a little-endian byte stream: a node count, then one record
 * per node, level by level. No offsets are stored; each record's code says which children exist,
 * so reader and writer must walk the same queue order, left before right. Reading takes the whole
 * file into memory and parses it from there, while writing encodes the whole tree before the file
 * is opened. Failures give null or false with a reason in the error string.
 */
#include "core/Renderer/TerrainTreeFile.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>

namespace tessel {

namespace {

using math::TriangleTreeNode;

constexpr size_t kRecordHeadBytes = 20;  // sphere centre and radius, code
constexpr size_t kTriangleBytes = 36;    // three corners of three floats

// Little-endian fields taken from the front of a byte range that never reads past its end.
class ByteCursor {
public:
    ByteCursor(const uint8_t* data, size_t size) : m_data(data), m_left(size) {}

    size_t Left() const { return m_left; }
    bool Word(uint32_t& value)
    {
        // A failed read moves nothing, so the cursor and the value stay as they were.
        if (m_left < 4)
            return false;
        value = uint32_t(m_data[0]) | uint32_t(m_data[1]) << 8 | uint32_t(m_data[2]) << 16 | uint32_t(m_data[3]) << 24;
        m_data += 4;
        m_left -= 4;
        return true;
    }
    bool Float(float& value)
    {
        uint32_t bits;
        if (!Word(bits))
            return false;
        // The bits are copied, not converted: the word 0x3F800000 becomes 1.0.
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    bool Vector(math::Vector3& v) { return Float(v.x) && Float(v.y) && Float(v.z); }

private:
    const uint8_t* m_data;
    size_t m_left;
};

void PutWord(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

void PutFloat(std::vector<uint8_t>& bytes, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutWord(bytes, bits);
}

void PutVector(std::vector<uint8_t>& bytes, const math::Vector3& v)
{
    PutFloat(bytes, v.x);
    PutFloat(bytes, v.y);
    PutFloat(bytes, v.z);
}

bool IsFinite(const math::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The faces count as inside, so a corner lying exactly on the box passes.
bool Inside(const math::Vector3& p, const math::BoundingBox& box)
{
    return p.x >= box.min.x && p.x <= box.max.x && p.y >= box.min.y && p.y <= box.max.y && p.z >= box.min.z &&
           p.z <= box.max.z;
}

std::string RecordName(uint32_t index) { return "node record " + std::to_string(index); }

// The children a code announces: bit 0 the left, bit 1 the right; leaves (negative codes) and 0 have none.
bool HasLeft(int32_t code) { return code == 1 || code == 3; }
bool HasRight(int32_t code) { return code == 2 || code == 3; }

bool ReadTriangles(ByteCursor& in, uint32_t index, uint32_t count, const math::BoundingBox* ground,
                   TriangleTreeNode& node, std::string& error)
{
    // Dividing the bytes left avoids the overflow that multiplying a huge count could cause, and
    // it bounds the resize below by the data present. With 100 bytes left, 2 triangles fit and a
    // count of 3 is refused.
    if (count > in.Left() / kTriangleBytes) {
        error = RecordName(index) + " announces " + std::to_string(count) + " triangles but only " +
                std::to_string(in.Left() / kTriangleBytes) + " fit in the rest of the file";
        return false;
    }
    node.triangles.resize(count);
    for (math::Triangle& t : node.triangles) {
        // The results need no test, since the check above has made sure of 36 bytes for each
        // triangle.
        in.Vector(t.a);
        in.Vector(t.b);
        in.Vector(t.c);
        if (!IsFinite(t.a) || !IsFinite(t.b) || !IsFinite(t.c)) {
            error = RecordName(index) + " holds a triangle corner that is not a finite number";
            return false;
        }
        // With a null ground the corners are tested only for being finite.
        if (ground && (!Inside(t.a, *ground) || !Inside(t.b, *ground) || !Inside(t.c, *ground))) {
            error = RecordName(index) + " holds a triangle outside the terrain";
            return false;
        }
    }
    return true;
}

// One record into the node; the code says which children follow.
bool ReadRecord(ByteCursor& in, uint32_t index, const math::BoundingBox* ground, TriangleTreeNode& node,
                int32_t& code, std::string& error)
{
    uint32_t rawCode = 0;
    if (!in.Vector(node.bounds.center) || !in.Float(node.bounds.radius) || !in.Word(rawCode)) {
        error = RecordName(index) + " is cut short";
        return false;
    }
    // A radius of zero is accepted; a negative one is not.
    if (!IsFinite(node.bounds.center) || !std::isfinite(node.bounds.radius) || node.bounds.radius < 0.0f) {
        error = RecordName(index) + " has a bounding sphere that is not a finite centre and radius";
        return false;
    }
    // The word is reinterpreted as signed: 0xFFFFFFFD becomes -3, a leaf with three triangles.
    std::memcpy(&code, &rawCode, sizeof code);
    if (code > 3) {
        error = RecordName(index) + " has the unknown code " + std::to_string(code);
        return false;
    }
    // Codes 1 to 3 carry no triangles, and 0 is a leaf without any, so the record ends here.
    if (code >= 0)
        return true;
    // Negated in 64 bits: the most negative code has no 32-bit opposite.
    const int64_t count = -static_cast<int64_t>(code);
    return ReadTriangles(in, index, static_cast<uint32_t>(count), ground, node, error);
}

}  // namespace

std::unique_ptr<TriangleTreeNode> TerrainTreeFile::Parse(const uint8_t* data, size_t size,
                                                         const math::BoundingBox* ground, std::string& error)
{
    ByteCursor in(data, size);
    uint32_t count = 0;
    if (!in.Word(count)) {
        error = "is too short to hold its node count";
        return nullptr;
    }
    if (count == 0) {
        error = "holds no nodes";
        return nullptr;
    }
    // A record takes at least 20 bytes, so a count that cannot fit is refused before any node is
    // made. This is only an upper limit, because leaves with triangles take more.
    if (count > in.Left() / kRecordHeadBytes) {
        error = "announces " + std::to_string(count) + " nodes but has room for at most " +
                std::to_string(in.Left() / kRecordHeadBytes);
        return nullptr;
    }
    struct Pending {
        TriangleTreeNode* node;
        int depth;
    };
    auto root = std::make_unique<TriangleTreeNode>();
    // The queue holds plain pointers to nodes that still await their record. Each node is owned by
    // its parent, and in the end by root, so an early return frees the partial tree.
    std::deque<Pending> queue{{root.get(), 1}};
    for (uint32_t index = 0; index < count; ++index) {
        // For a count of 3, a root with code 3 queues two children; if both are leaves, the queue
        // is empty just as the loop ends. A count of 4 would fail here at index 3.
        if (queue.empty()) {
            error = "announces " + std::to_string(count) + " nodes but its tree is complete after " +
                    std::to_string(index);
            return nullptr;
        }
        // Copied before the pop, which would leave a reference dangling.
        const Pending next = queue.front();
        queue.pop_front();
        int32_t code = 0;
        if (!ReadRecord(in, index, ground, *next.node, code, error))
            return nullptr;
        // Only a node with children is refused at the depth limit; a leaf may sit on the last
        // level.
        if (code > 0 && next.depth >= kMaxDepth) {
            error = "holds a tree deeper than " + std::to_string(kMaxDepth) + " levels";
            return nullptr;
        }
        // The left child is queued first because its record comes first in the stream.
        if (HasLeft(code)) {
            next.node->left = std::make_unique<TriangleTreeNode>();
            queue.push_back({next.node->left.get(), next.depth + 1});
        }
        if (HasRight(code)) {
            next.node->right = std::make_unique<TriangleTreeNode>();
            queue.push_back({next.node->right.get(), next.depth + 1});
        }
    }
    // Nodes still queued were announced but have no record. A count of 1 with root code 3 leaves
    // two, so at least 3 are needed; their own children could raise that.
    if (!queue.empty()) {
        error = "announces " + std::to_string(count) + " nodes but its tree needs " +
                std::to_string(count + queue.size()) + " or more";
        return nullptr;
    }
    if (in.Left() != 0) {
        error = "has " + std::to_string(in.Left()) + " bytes after its last node record";
        return nullptr;
    }
    return root;
}

std::unique_ptr<TriangleTreeNode> TerrainTreeFile::Read(const std::string& path, const math::BoundingBox* ground,
                                                        std::string& error)
{
    const std::string shown = "terrain tree file \"" + path + "\"";
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = shown + " cannot be opened";
        return nullptr;
    }
    // The stream-buffer iterators take every byte, whitespace included. The extra parentheses keep
    // the line from being parsed as a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = shown + " cannot be read";
        return nullptr;
    }
    std::string reason;
    auto root = Parse(bytes.data(), bytes.size(), ground, reason);
    // Parse words its reasons to follow a subject, so the file's name goes in front.
    if (!root)
        error = shown + " " + reason;
    return root;
}

// Visits nodes in the order in which Parse fills them. On failure the bytes hold an unfinished
// stream with a zero count, not to be used.
bool TerrainTreeFile::Encode(const TriangleTreeNode& root, std::vector<uint8_t>& bytes, std::string& error)
{
    bytes.clear();
    PutWord(bytes, 0);  // the count, filled in at the end
    uint32_t count = 0;
    std::deque<std::pair<const TriangleTreeNode*, int>> queue{{&root, 1}};
    while (!queue.empty()) {
        const auto [node, depth] = queue.front();
        queue.pop_front();
        const bool hasChildren = node->left || node->right;
        if (hasChildren && !node->triangles.empty()) {
            error = "a tree node holds both triangles and children, which the file cannot describe";
            return false;
        }
        if (hasChildren && depth >= kMaxDepth) {
            error = "the tree is deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        // Keeps the negated count below within a signed 32-bit code.
        if (node->triangles.size() > static_cast<size_t>(INT32_MAX)) {
            error = "a tree node holds more triangles than the file can count";
            return false;
        }
        // A left child alone gives 1, a right one alone 2, both 3; a leaf with 12 triangles gives
        // -12 and an empty leaf 0.
        const int32_t code = hasChildren ? (node->left ? 1 : 0) + (node->right ? 2 : 0)
                                         : -static_cast<int32_t>(node->triangles.size());
        PutVector(bytes, node->bounds.center);
        PutFloat(bytes, node->bounds.radius);
        PutWord(bytes, static_cast<uint32_t>(code));
        for (const math::Triangle& t : node->triangles) {
            PutVector(bytes, t.a);
            PutVector(bytes, t.b);
            PutVector(bytes, t.c);
        }
        if (node->left)
            queue.push_back({node->left.get(), depth + 1});
        if (node->right)
            queue.push_back({node->right.get(), depth + 1});
        ++count;
    }
    // Overwrites the placeholder, low byte first as in PutWord: 258 nodes give the bytes 2, 1, 0,
    // 0.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(count >> (8 * i));
    return true;
}

bool TerrainTreeFile::Write(const std::string& path, const TriangleTreeNode& root, std::string& error)
{
    std::vector<uint8_t> bytes;
    // Encoding comes before the truncating open, so a tree that cannot be encoded leaves an
    // existing file untouched.
    if (!Encode(root, bytes, error))
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the single test below covers a failed open, write
    // or flush.
    file.close();
    if (!file) {
        error = "terrain tree file \"" + path + "\" cannot be written";
        return false;
    }
    return true;
}

}  // namespace tessel
