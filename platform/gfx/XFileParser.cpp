/*
 * Turns the text of a .x file into an XFileDocument, or into an error message that names the file
 * and, for a fault in the text, the line. Parse checks the fixed header, lets Reader walk the
 * tokens by recursive descent, and then checks the names that point across the file. Reader's
 * methods share one tokenizer position, so each has to leave it just behind what it read. They
 * report a failure by throwing ParseError, which Parse catches and turns into the message.
 */
#include "platform/gfx/XFileParser.h"

#include "platform/fs.h"
#include "platform/gfx/XFileTokenizer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <stdexcept>

namespace platform {
namespace gfx {

namespace {

// The header is four fields of four characters, so the tokens begin at offset 16.
constexpr size_t kHeaderSize = 16;

// Carries the line beside the message so that Parse can print both; it does not leave this file.
struct ParseError : std::runtime_error {
    ParseError(int line_, const std::string& what) : std::runtime_error(what), line(line_) {}
    int line;
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The header "xof 0303txt 0032": magic, version, format, float size. Only the text format is read.
void CheckHeader(const std::string& text)
{
    // The length test comes first because the fields at offsets 8 and 12 are cut out below. The
    // version at offset 4 is not looked at.
    if (text.size() < kHeaderSize || text.compare(0, 4, "xof ") != 0)
        throw ParseError(1, "not a .x file (it does not start with \"xof \")");
    const std::string format = text.substr(8, 4);
    // Each field is four characters wide, hence the trailing space.
    if (format == "bin ")
        throw ParseError(1, "binary .x files are not read; write the text form (\"txt \")");
    if (format == "tzip" || format == "bzip")
        throw ParseError(1, "compressed .x files are not read; write the text form (\"txt \")");
    if (format != "txt ")
        throw ParseError(1, "unknown .x format " + Quoted(format));
    const std::string floatSize = text.substr(12, 4);
    // Both sizes are accepted alike: the numbers are decimal text, and ReadFloat reads them as
    // float either way.
    if (floatSize != "0032" && floatSize != "0064")
        throw ParseError(1, "unknown float size " + Quoted(floatSize) + " in the header");
}

// One data object's worth of reading, over the tokenizer; every failure throws ParseError with its line.
class Reader {
public:
    // Starts behind the header, so CheckHeader must have accepted the text first.
    explicit Reader(const std::string& text) : m_tokens(text, kHeaderSize, 1) {}

    // Reads the objects at the top of the file one per round until the tokens end. A Material has
    // to come before the mesh that refers to it, since NamedMaterial searches only what has been
    // read so far.
    void ReadDocument(XFileDocument& out)
    {
        XFrame looseMeshes;
        XAnimationSet looseAnimations;
        for (;;) {
            SkipSeparators();
            const XToken& token = m_tokens.Peek();
            if (token.kind == XTokenKind::End)
                break;
            if (token.kind != XTokenKind::Name)
                throw Unexpected("a data object");
            // Held as a copy, because its text and line are needed for messages after the
            // tokenizer has moved on.
            const XToken type = m_tokens.Next();
            if (type.text == "template")
                SkipObject(type, false);
            else if (type.text == "Frame")
                out.frames.push_back(ReadFrame(type, 1));
            else if (type.text == "Mesh")
                looseMeshes.meshes.push_back(ReadMesh(type));
            else if (type.text == "Material")
                m_namedMaterials.push_back(ReadMaterial(type));
            else if (type.text == "AnimTicksPerSecond")
                out.ticksPerSecond = ReadTicksPerSecond(type);
            else if (type.text == "AnimationSet")
                out.animationSets.push_back(ReadAnimationSet(type));
            else if (type.text == "Animation")
                looseAnimations.channels.push_back(ReadAnimation(type));
            else
                SkipObject(type);
        }
        // Added only when something was collected, so a file without loose meshes or animations
        // gets no empty frame or set. When present, they stand last in their lists.
        if (!looseMeshes.meshes.empty())
            out.frames.push_back(std::move(looseMeshes));
        if (!looseAnimations.channels.empty())
            out.animationSets.push_back(std::move(looseAnimations));
    }

private:
    // Builds the error for the token that is next but not yet consumed, and leaves the throw to
    // the caller. An Invalid token carries its own message as its text, so that is passed on
    // instead of what was expected.
    ParseError Unexpected(const std::string& expected)
    {
        const XToken& token = m_tokens.Peek();
        switch (token.kind) {
        case XTokenKind::End:
            return ParseError(token.line, "the file ends where " + expected + " was expected (is it truncated?)");
        case XTokenKind::Invalid:
            return ParseError(token.line, token.text);
        default:
            return ParseError(token.line, "expected " + expected + ", found " + Quoted(token.text));
        }
    }

    // Commas and semicolons count as equal here, in any number: the counts given in the file tell
    // where a list ends, not the separators. ContinueList is the one place that looks at them more
    // closely.
    void SkipSeparators()
    {
        while (m_tokens.Peek().kind == XTokenKind::Comma || m_tokens.Peek().kind == XTokenKind::Semicolon)
            m_tokens.Next();
    }

    // Between two elements of a list the separators hold a comma; a list that closes (";;" and no comma) before its
    // count is reached has fewer elements than it announced.
    void ContinueList(const char* what, uint32_t read, uint32_t count)
    {
        // Before the first element there is no separator to judge.
        if (read == 0 || read >= count)
            return;
        int semicolons = 0;
        bool comma = false;
        // Noted before the separators are consumed, so the message points to where the list
        // stopped.
        const int line = m_tokens.Line();
        while (m_tokens.Peek().kind == XTokenKind::Comma || m_tokens.Peek().kind == XTokenKind::Semicolon) {
            comma = comma || m_tokens.Peek().kind == XTokenKind::Comma;
            semicolons += m_tokens.Next().kind == XTokenKind::Semicolon;
        }
        // With a count of 3, finding ";;" after two elements throws, while ";;," goes on to the
        // third. A single semicolon without a comma also passes.
        if (!comma && semicolons >= 2)
            throw ParseError(line, std::string("the list of ") + what + " ends after " + std::to_string(read) +
                                       " of the " + std::to_string(count) + " it announces");
    }

    // The optional object name and the opening brace after a template name.
    std::string OpenObject(const XToken& type)
    {
        // Stays empty for an object without a name. A GUID between the name and the brace is read
        // and dropped.
        std::string name;
        if (m_tokens.Peek().kind == XTokenKind::Name)
            name = m_tokens.Next().text;
        if (m_tokens.Peek().kind == XTokenKind::Guid)
            m_tokens.Next();
        if (m_tokens.Peek().kind != XTokenKind::OpenBrace)
            throw Unexpected("\"{\" to open " + type.text);
        m_tokens.Next();
        return name;
    }

    // For objects with fixed data and nothing nested: anything other than separators before the
    // brace is an error. CloseNested is the lenient counterpart.
    void CloseObject(const XToken& type)
    {
        SkipSeparators();
        if (m_tokens.Peek().kind != XTokenKind::CloseBrace)
            throw Unexpected("\"}\" to close the " + type.text + " of line " + std::to_string(type.line));
        m_tokens.Next();
    }

    // Skips an object of a template we do not read, nested objects included. Template declarations hold array
    // bounds and restrictions ("[n]", "[...]"), so they are skipped without judging their characters.
    void SkipObject(const XToken& type, bool strict = true)
    {
        OpenObject(type);
        // OpenObject has consumed the first brace, so one level is already open, and the loop ends
        // when its partner is read. Counting instead of recursing means that deep nesting costs no
        // stack here.
        int depth = 1;
        while (depth > 0) {
            const XToken token = m_tokens.Next();
            // Without this test a truncated file would leave the depth above 0 and the loop would
            // not end.
            if (token.kind == XTokenKind::End)
                throw ParseError(token.line, "the file ends inside the " + type.text + " of line " +
                                                 std::to_string(type.line) + " (is it truncated?)");
            if (strict && token.kind == XTokenKind::Invalid)
                throw ParseError(token.line, token.text);
            if (token.kind == XTokenKind::OpenBrace)
                ++depth;
            else if (token.kind == XTokenKind::CloseBrace)
                --depth;
        }
    }

    // What follows the data of an object: a nested object's template name, a { reference }, or the closing brace.
    enum class Child { Object, Reference, Close };
    // Consumes a closing brace, but only looks at a name or an opening brace, so the caller must
    // read that object or reference before asking again. Callers loop until Close and then need no
    // CloseObject.
    Child NextChild(const XToken& type)
    {
        SkipSeparators();
        switch (m_tokens.Peek().kind) {
        case XTokenKind::Name:
            return Child::Object;
        case XTokenKind::OpenBrace:
            return Child::Reference;
        case XTokenKind::CloseBrace:
            m_tokens.Next();
            return Child::Close;
        default:
            throw Unexpected("a nested object or \"}\" to close the " + type.text + " of line " +
                             std::to_string(type.line));
        }
    }

    // "{ Name }" (optionally with a GUID): the name of an object defined elsewhere.
    std::string ReadReference()
    {
        // This is the opening brace, which the caller has only peeked at.
        m_tokens.Next();
        if (m_tokens.Peek().kind != XTokenKind::Name)
            throw Unexpected("a name inside { }");
        std::string name = m_tokens.Next().text;
        if (m_tokens.Peek().kind == XTokenKind::Guid)
            m_tokens.Next();
        if (m_tokens.Peek().kind != XTokenKind::CloseBrace)
            throw Unexpected("\"}\" after the name " + Quoted(name));
        m_tokens.Next();
        return name;
    }

    // The token is kept in m_current, so the returned reference holds its value until the next
    // number is read, and range checks made after the conversion can still report the line.
    const XToken& NextNumber(const char* what)
    {
        SkipSeparators();
        if (m_tokens.Peek().kind != XTokenKind::Number)
            throw Unexpected(what);
        m_current = m_tokens.Next();
        return m_current;
    }

    uint32_t ReadUnsigned(const char* what)
    {
        const XToken& token = NextNumber(what);
        // Parsed in 64 bits so that 4294967296 is read in full and then refused by the range test.
        // A sign or a fraction fails as well: "3.0" stops at the point, short of the end.
        uint64_t value = 0;
        const char* begin = token.text.data();
        const char* end = begin + token.text.size();
        auto [stop, error] = std::from_chars(begin, end, value);
        if (error != std::errc() || stop != end || value > UINT32_MAX)
            throw ParseError(token.line, "expected " + std::string(what) + ", found " + Quoted(token.text));
        return static_cast<uint32_t>(value);
    }

    // A count of items of `valuesPerItem` numbers each, refused when the rest of the file is too short to hold them.
    uint32_t ReadCount(const char* what, uint32_t valuesPerItem)
    {
        const uint32_t count = ReadUnsigned(what);
        // A number takes at least one character, so the rest of the text bounds the count. With 30
        // remaining and 3 values per item, 11 passes and 12 is refused. This stops a corrupt count
        // before a reserve acts on it.
        const uint64_t atMost = m_tokens.Remaining() / valuesPerItem + 1;
        if (count > atMost)
            throw ParseError(m_current.line, std::string(what) + " " + std::to_string(count) +
                                                 " is more than the rest of the file can hold");
        return count;
    }

    uint32_t ReadIndex(const char* what, uint32_t limit, const char* limitName)
    {
        const uint32_t index = ReadUnsigned(what);
        // A limit of 0 refuses every index, so nothing can point into an empty array.
        if (index >= limit)
            throw ParseError(m_current.line, std::string(what) + " " + std::to_string(index) + " is out of range (" +
                                                 std::to_string(limit) + " " + limitName + ")");
        return index;
    }

    float ReadFloat(const char* what)
    {
        const XToken& token = NextNumber(what);
        const char* begin = token.text.data();
        const char* end = begin + token.text.size();
        // std::from_chars does not accept a leading plus.
        if (begin != end && *begin == '+')
            ++begin;
        float value = 0.0f;
        auto [stop, error] = std::from_chars(begin, end, value);
        // std::from_chars also reads "inf" and "nan"; the isfinite test keeps those out of the
        // document.
        if (error != std::errc() || stop != end || !std::isfinite(value))
            throw ParseError(token.line, "expected " + std::string(what) + ", found " + Quoted(token.text));
        return value;
    }

    math::Vector3 ReadVector(const char* what)
    {
        // x and y are read in statements of their own because C++ does not fix the order in which
        // function arguments are evaluated. Three calls inside the constructor could swap the
        // coordinates.
        const float x = ReadFloat(what);
        const float y = ReadFloat(what);
        return math::Vector3(x, y, ReadFloat(what));
    }

    math::Matrix4 ReadMatrix(const char* what)
    {
        math::Matrix4 matrix;
        // Stores the numbers in file order, without transposing.
        for (int i = 0; i < 16; ++i)
            matrix.Data()[i] = ReadFloat(what);
        return matrix;
    }

    std::string ReadString(const char* what)
    {
        SkipSeparators();
        if (m_tokens.Peek().kind != XTokenKind::String)
            throw Unexpected(what);
        return m_tokens.Next().text;
    }

    XFrame ReadFrame(const XToken& type, int depth)
    {
        // ReadFrame calls itself for each nested frame, so this limit bounds the stack here and in
        // the later walks over the frame tree. Frames at the top of the file have depth 1.
        if (depth > XFileParser::kMaxFrameDepth)
            throw ParseError(type.line, "frames nest more than " + std::to_string(XFileParser::kMaxFrameDepth) +
                                            " deep");
        XFrame frame;
        frame.line = type.line;
        frame.name = OpenObject(type);
        while (NextChild(type) != Child::Close) {
            if (m_tokens.Peek().kind == XTokenKind::OpenBrace) {
                ReadReference();  // a frame holding a reference to a mesh elsewhere: not used by us
                continue;
            }
            const XToken child = m_tokens.Next();
            if (child.text == "FrameTransformMatrix") {
                OpenObject(child);
                // If a frame holds several matrices, the last one stays.
                frame.transform = ReadMatrix("a matrix element");
                CloseObject(child);
            } else if (child.text == "Frame") {
                frame.children.push_back(ReadFrame(child, depth + 1));
            } else if (child.text == "Mesh") {
                frame.meshes.push_back(ReadMesh(child));
            } else {
                SkipObject(child);
            }
        }
        return frame;
    }

    // The corner count of each face as the file gives them, for the lists that must match the faces one by one.
    struct FaceShape {
        // One entry per face in file order, each at least 3 because ReadFaces refuses less.
        std::vector<uint32_t> corners;
        // The sum of corners - 2 over the faces, which is the number of index triples ReadFaces
        // returns.
        uint32_t triangleCount = 0;
    };

    // n corners of one face (already read) become n - 2 triangles of a fan around the first corner.
    static void AddFan(const std::vector<uint32_t>& face, std::vector<uint32_t>& triangles)
    {
        // A face 4, 5, 6, 7 gives the triangles 4, 5, 6 and 4, 6, 7, so the winding is kept.
        // Writing the bound as i + 1 < size avoids an unsigned underflow for an empty face.
        for (size_t i = 1; i + 1 < face.size(); ++i) {
            triangles.push_back(face[0]);
            triangles.push_back(face[i]);
            triangles.push_back(face[i + 1]);
        }
    }

    // A face list: per face its corner count and that many indices below `limit`, cut into fans.
    std::vector<uint32_t> ReadFaces(const char* what, uint32_t limit, const char* limitName,
                                    const FaceShape* mustMatch, FaceShape* shape)
    {
        // A face is at least a corner count and three indices, hence 4 numbers per item.
        const uint32_t faceCount = ReadCount(what, 4);
        // ReadMesh reads its own faces with `shape` to be filled in, and ReadNormals then passes
        // that shape as mustMatch. Equal face and corner counts give equal fans, so entry i of
        // normalTriangles belongs to the same corner as entry i of triangles.
        if (mustMatch != nullptr && faceCount != mustMatch->corners.size())
            throw ParseError(m_current.line, std::string(what) + " " + std::to_string(faceCount) +
                                                 " differs from the mesh's " +
                                                 std::to_string(mustMatch->corners.size()) + " faces");
        std::vector<uint32_t> triangles;
        std::vector<uint32_t> face;
        for (uint32_t f = 0; f < faceCount; ++f) {
            ContinueList("faces", f, faceCount);
            const uint32_t corners = ReadCount("a face's corner count", 1);
            // This also keeps corners - 2 below from wrapping.
            if (corners < 3)
                throw ParseError(m_current.line, "face " + std::to_string(f) + " has " + std::to_string(corners) +
                                                     " corners; a face needs at least 3");
            if (mustMatch != nullptr && corners != mustMatch->corners[f])
                throw ParseError(m_current.line, "face " + std::to_string(f) + " has " + std::to_string(corners) +
                                                     " corners here but " + std::to_string(mustMatch->corners[f]) +
                                                     " in the mesh");
            // One buffer serves all faces, so it has to be emptied for each.
            face.clear();
            for (uint32_t c = 0; c < corners; ++c)
                face.push_back(ReadIndex("a face index", limit, limitName));
            AddFan(face, triangles);
            if (shape != nullptr) {
                shape->corners.push_back(corners);
                shape->triangleCount += corners - 2;
            }
        }
        return triangles;
    }

    // Vertices and faces stand first, in this order. The nested objects may follow in any order,
    // as each needs only the vertices and the face shape, which are known by then.
    XMesh ReadMesh(const XToken& type)
    {
        XMesh mesh;
        mesh.line = type.line;
        mesh.name = OpenObject(type);
        const uint32_t vertexCount = ReadCount("the vertex count", 3);
        mesh.positions.reserve(vertexCount);
        for (uint32_t i = 0; i < vertexCount; ++i) {
            ContinueList("vertices", i, vertexCount);
            mesh.positions.push_back(ReadVector("a vertex coordinate"));
        }
        FaceShape shape;
        mesh.triangles = ReadFaces("the face count", vertexCount, "vertices", nullptr, &shape);
        // Sized here, one entry per triangle, so that ReadMaterialList can write by triangle
        // index.
        mesh.triangleMaterials.assign(shape.triangleCount, 0);
        // -1 means that no XSkinMeshHeader was seen, in which case the number of SkinWeights is
        // not checked.
        int skinHeaderBones = -1;
        int skinHeaderLine = 0;
        while (NextChild(type) != Child::Close) {
            if (m_tokens.Peek().kind == XTokenKind::OpenBrace)
                throw Unexpected("a nested object of the Mesh");
            const XToken child = m_tokens.Next();
            if (child.text == "MeshNormals") {
                ReadNormals(child, mesh, shape);
            } else if (child.text == "MeshTextureCoords") {
                ReadTexCoords(child, mesh);
            } else if (child.text == "MeshMaterialList") {
                ReadMaterialList(child, mesh, shape);
            } else if (child.text == "XSkinMeshHeader") {
                OpenObject(child);
                // This number and the next are read only to reach the bone count behind them.
                ReadUnsigned("the weights per vertex");
                ReadUnsigned("the weights per face");
                skinHeaderBones = static_cast<int>(ReadUnsigned("the bone count"));
                skinHeaderLine = child.line;
                CloseObject(child);
            } else if (child.text == "SkinWeights") {
                mesh.skinWeights.push_back(ReadSkinWeights(child, vertexCount));
            } else {
                SkipObject(child);
            }
        }
        // Compared only after the last nested object, because the header may stand before or after
        // the SkinWeights it counts.
        if (skinHeaderBones >= 0 && static_cast<size_t>(skinHeaderBones) != mesh.skinWeights.size())
            throw ParseError(skinHeaderLine, "the skin header announces " + std::to_string(skinHeaderBones) +
                                                 " bones but the mesh holds " +
                                                 std::to_string(mesh.skinWeights.size()) + " SkinWeights");
        return mesh;
    }

    void ReadNormals(const XToken& type, XMesh& mesh, const FaceShape& shape)
    {
        OpenObject(type);
        const uint32_t normalCount = ReadCount("the normal count", 3);
        // Clearing first lets a second MeshNormals replace the first instead of adding to it.
        mesh.normals.clear();
        mesh.normals.reserve(normalCount);
        for (uint32_t i = 0; i < normalCount; ++i) {
            ContinueList("normals", i, normalCount);
            mesh.normals.push_back(ReadVector("a normal coordinate"));
        }
        // The limit is the normal count, not the vertex count: normals have their own indices, so
        // several corners can share one normal, or one vertex can have several.
        mesh.normalTriangles = ReadFaces("the normal face count", normalCount, "normals", &shape, nullptr);
        CloseNested(type);
    }

    void ReadTexCoords(const XToken& type, XMesh& mesh)
    {
        OpenObject(type);
        const uint32_t count = ReadCount("the texture coordinate count", 2);
        // Texture coordinates have no indices of their own. The pair at 2 * i and 2 * i + 1
        // belongs to vertex i, so the two counts must agree.
        if (count != mesh.positions.size())
            throw ParseError(m_current.line, "the mesh has " + std::to_string(mesh.positions.size()) +
                                                 " vertices but " + std::to_string(count) + " texture coordinates");
        mesh.texCoords.clear();
        mesh.texCoords.reserve(2 * size_t(count));
        for (uint32_t i = 0; i < count; ++i) {
            ContinueList("texture coordinates", i, count);
            mesh.texCoords.push_back(ReadFloat("a texture coordinate"));
            mesh.texCoords.push_back(ReadFloat("a texture coordinate"));
        }
        CloseNested(type);
    }

    void ReadMaterialList(const XToken& type, XMesh& mesh, const FaceShape& shape)
    {
        OpenObject(type);
        const uint32_t materialCount = ReadCount("the material count", 1);
        const uint32_t indexCount = ReadCount("the face material count", 1);
        if (indexCount > shape.corners.size())
            throw ParseError(m_current.line, "the material list names " + std::to_string(indexCount) +
                                                 " faces but the mesh has " +
                                                 std::to_string(shape.corners.size()));
        // Faces past the list take the last index the list gives (as short lists are written).
        std::vector<uint32_t> faceMaterials;
        // The indices are checked against the announced material count, before the materials
        // themselves are read. The comparison at the end of the method makes them valid for the
        // real list too.
        for (uint32_t i = 0; i < indexCount; ++i)
            faceMaterials.push_back(ReadIndex("a face's material index", materialCount, "materials"));
        // Spreads the face materials over the triangles in the order AddFan made them. With faces
        // of 4, 3 and 5 corners and the list 1, 0, there are 2, 1 and 3 triangles, which get 1, 1,
        // 0, 0, 0, 0: the third face lies past the list and takes its last index.
        size_t triangle = 0;
        for (size_t f = 0; f < shape.corners.size(); ++f) {
            const uint32_t material = faceMaterials.empty() ? 0 : faceMaterials[std::min(f, faceMaterials.size() - 1)];
            for (uint32_t t = 0; t + 2 < shape.corners[f]; ++t)
                mesh.triangleMaterials[triangle++] = material;
        }
        mesh.materials.clear();
        while (NextChild(type) != Child::Close) {
            // References and materials written in place may be mixed; their order of appearance
            // gives the index that the faces use.
            if (m_tokens.Peek().kind == XTokenKind::OpenBrace) {
                // Taken in a statement of its own, since ReadReference moves the tokenizer and
                // could be evaluated before the other argument.
                const int line = m_tokens.Line();
                mesh.materials.push_back(NamedMaterial(ReadReference(), line));
                continue;
            }
            const XToken child = m_tokens.Next();
            if (child.text == "Material")
                mesh.materials.push_back(ReadMaterial(child));
            else
                SkipObject(child);
        }
        if (mesh.materials.size() != materialCount)
            throw ParseError(type.line, "the material list announces " + std::to_string(materialCount) +
                                            " materials but holds " + std::to_string(mesh.materials.size()));
    }

    // Returns a copy, so each mesh owns its materials. Of two materials with the same name the
    // first wins. Those written inside a material list are not found here, because only
    // ReadDocument fills m_namedMaterials.
    XMaterial NamedMaterial(const std::string& name, int line) const
    {
        for (const XMaterial& material : m_namedMaterials)
            if (material.name == name)
                return material;
        throw ParseError(line, "no material named " + Quoted(name) + " is defined before this reference");
    }

    XMaterial ReadMaterial(const XToken& type)
    {
        XMaterial material;
        material.name = OpenObject(type);
        // One statement per component fixes the reading order, as in ReadVector.
        const float r = ReadFloat("a colour component");
        const float g = ReadFloat("a colour component");
        const float b = ReadFloat("a colour component");
        material.diffuse = math::Vector4(r, g, b, ReadFloat("a colour component"));
        material.power = ReadFloat("the specular power");
        const math::Vector3 specular = ReadVector("a colour component");
        // Specular and emissive have three components in the file, so w is set to 1. Ambient is
        // not read and keeps its default.
        material.specular = math::Vector4(specular.x, specular.y, specular.z, 1.0f);
        const math::Vector3 emissive = ReadVector("a colour component");
        material.emissive = math::Vector4(emissive.x, emissive.y, emissive.z, 1.0f);
        while (NextChild(type) != Child::Close) {
            if (m_tokens.Peek().kind == XTokenKind::OpenBrace)
                throw Unexpected("a nested object of the Material");
            const XToken child = m_tokens.Next();
            // Both spellings are accepted; if several names are given, the last one stays.
            if (child.text == "TextureFilename" || child.text == "TextureFileName") {
                OpenObject(child);
                material.textureFilename = ReadString("a quoted texture file name");
                CloseObject(child);
            } else {
                SkipObject(child);
            }
        }
        return material;
    }

    // The vertex indices come as one list and the weights as a second list of the same length, so
    // weights[i] belongs to vertices[i]. The bone name is not checked here, because its frame may
    // come later in the file; CheckSkinBones does that.
    XSkinWeights ReadSkinWeights(const XToken& type, uint32_t vertexCount)
    {
        XSkinWeights skin;
        skin.line = type.line;
        OpenObject(type);
        skin.boneName = ReadString("the quoted name of the bone's frame");
        const uint32_t count = ReadCount("the weight count", 2);
        skin.vertices.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
            skin.vertices.push_back(ReadIndex("a weighted vertex index", vertexCount, "vertices"));
        skin.weights.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
            skin.weights.push_back(ReadFloat("a weight"));
        skin.offset = ReadMatrix("an offset matrix element");
        CloseNested(type);
        return skin;
    }

    uint32_t ReadTicksPerSecond(const XToken& type)
    {
        OpenObject(type);
        const uint32_t ticks = ReadUnsigned("the ticks per second");
        // Key times are counted in ticks, so a rate of 0 could not be turned into seconds.
        if (ticks == 0)
            throw ParseError(m_current.line, "an animation cannot run at 0 ticks per second");
        CloseObject(type);
        return ticks;
    }

    XAnimationSet ReadAnimationSet(const XToken& type)
    {
        XAnimationSet set;
        set.line = type.line;
        set.name = OpenObject(type);
        while (NextChild(type) != Child::Close) {
            // Animations have to be written out inside the set; a reference to one is refused.
            if (m_tokens.Peek().kind == XTokenKind::OpenBrace)
                throw Unexpected("an Animation");
            const XToken child = m_tokens.Next();
            if (child.text == "Animation")
                set.channels.push_back(ReadAnimation(child));
            else
                SkipObject(child);
        }
        return set;
    }

    // The frame reference and the keys may come in any order, so a missing name is noticed only
    // after the closing brace. Whether the frame exists is left to CheckReferences.
    XAnimationChannel ReadAnimation(const XToken& type)
    {
        XAnimationChannel channel;
        channel.line = type.line;
        OpenObject(type);
        while (NextChild(type) != Child::Close) {
            if (m_tokens.Peek().kind == XTokenKind::OpenBrace) {
                if (!channel.frameName.empty())
                    throw ParseError(m_tokens.Line(), "the animation names a second frame");
                channel.frameName = ReadReference();
                continue;
            }
            const XToken child = m_tokens.Next();
            if (child.text == "AnimationKey") {
                ReadKeys(child, channel);
            } else if (child.text == "AnimationOptions") {
                OpenObject(child);
                // Only 1 means open; any other number counts as closed.
                channel.open = ReadUnsigned("the open/closed option") == 1;
                // Read to move past it, but not stored.
                ReadUnsigned("the position quality");
                CloseObject(child);
            } else {
                SkipObject(child);
            }
        }
        if (channel.frameName.empty())
            throw ParseError(type.line, "the animation names no frame (add { FrameName })");
        return channel;
    }

    void ReadKeys(const XToken& type, XAnimationChannel& channel)
    {
        OpenObject(type);
        const uint32_t keyType = ReadUnsigned("the key type");
        // Looked up before any key is read, so an unknown type throws here and ReadKeyValues sees
        // only types 0, 1, 2 and 4.
        const uint32_t values = KeyValueCount(keyType);
        // Besides its values a key holds a time and a value count: a rotation key takes 4 + 2 = 6
        // numbers.
        const uint32_t count = ReadCount("the key count", values + 2);
        uint32_t previous = 0;
        for (uint32_t k = 0; k < count; ++k) {
            ContinueList("keys", k, count);
            const uint32_t tick = ReadUnsigned("a key time");
            // Equal times are let through; only a step back is an error.
            if (k > 0 && tick < previous)
                throw ParseError(m_current.line, "key times go backwards (" + std::to_string(tick) + " after " +
                                                     std::to_string(previous) + ")");
            previous = tick;
            // The key type already fixes this number. It is still compared, because with a
            // different count the numbers that follow would be read as the wrong fields.
            const uint32_t given = ReadUnsigned("the key's value count");
            if (given != values)
                throw ParseError(m_current.line, "a key of type " + std::to_string(keyType) + " has " +
                                                     std::to_string(values) + " values, not " +
                                                     std::to_string(given));
            ReadKeyValues(keyType, tick, channel);
        }
        CloseNested(type);
    }

    uint32_t KeyValueCount(uint32_t keyType)
    {
        switch (keyType) {
        case 0:
            return 4;
        case 1:
        case 2:
            return 3;
        case 4:
            return 16;
        default:
            // The key type was the last number read, so m_current gives its line.
            throw ParseError(m_current.line, "unknown animation key type " + std::to_string(keyType) +
                                                 " (0 rotation, 1 scale, 2 position, 4 matrix)");
        }
    }

    void ReadKeyValues(uint32_t keyType, uint32_t tick, XAnimationChannel& channel)
    {
        if (keyType == 0) {
            // The file gives w first, while the Quaternion constructor takes it last: 1, 0, 0, 0
            // in the file becomes (0, 0, 0, 1), which is no rotation.
            const float w = ReadFloat("a rotation component");
            const math::Vector3 v = ReadVector("a rotation component");
            channel.rotations.push_back({tick, math::Quaternion(v.x, v.y, v.z, w)});
        } else if (keyType == 1) {
            channel.scales.push_back({tick, ReadVector("a scale component")});
        } else if (keyType == 2) {
            channel.positions.push_back({tick, ReadVector("a position component")});
        } else {
            // Type 4, the one remaining type that KeyValueCount lets through.
            channel.matrices.push_back({tick, ReadMatrix("a matrix element")});
        }
    }

    // Closes an object whose data may be followed by nested objects we do not read.
    void CloseNested(const XToken& type)
    {
        // References are read and dropped, nested objects are skipped, and NextChild takes the
        // closing brace itself.
        while (NextChild(type) != Child::Close) {
            if (m_tokens.Peek().kind == XTokenKind::OpenBrace) {
                ReadReference();
                continue;
            }
            SkipObject(m_tokens.Next());
        }
    }

    XFileTokenizer m_tokens;
    // The last number read; checks that fail after its conversion take their line from here.
    XToken m_current;
    // The materials at the top of the file, in file order, for the references in material lists.
    std::vector<XMaterial> m_namedMaterials;
};

void CollectFrameNames(const XFrame& frame, std::set<std::string>& names)
{
    // Unnamed frames are left out, so an empty bone name cannot match one of them.
    if (!frame.name.empty())
        names.insert(frame.name);
    for (const XFrame& child : frame.children)
        CollectFrameNames(child, names);
}

// Walks the frames with their children and stops at the first bone without a frame. `names` must
// already hold the names of the whole document, not just of this branch.
void CheckSkinBones(const XFrame& frame, const std::set<std::string>& names)
{
    for (const XMesh& mesh : frame.meshes)
        for (const XSkinWeights& skin : mesh.skinWeights)
            if (names.count(skin.boneName) == 0)
                throw ParseError(skin.line, "the skin weights name the bone " + Quoted(skin.boneName) +
                                                ", but no frame has that name");
    for (const XFrame& child : frame.children)
        CheckSkinBones(child, names);
}

// Names that point across the file (bones, animated frames) must name frames the file holds.
void CheckReferences(const XFileDocument& document)
{
    // Gathered from all frames before anything is checked, so a bone or an animation may name a
    // frame that is defined later or under another top frame.
    std::set<std::string> names;
    for (const XFrame& frame : document.frames)
        CollectFrameNames(frame, names);
    for (const XFrame& frame : document.frames)
        CheckSkinBones(frame, names);
    for (const XAnimationSet& set : document.animationSets)
        for (const XAnimationChannel& channel : set.channels)
            if (names.count(channel.frameName) == 0)
                throw ParseError(channel.line, "an animation keys the frame " + Quoted(channel.frameName) +
                                                   ", which the file does not hold");
}

}  // namespace

bool XFileParser::Parse(const std::string& text, const std::string& path, XFileDocument& out, std::string& messages)
{
    // Starts from an empty document, so nothing from an earlier use of `out` is mixed in.
    out = XFileDocument{};
    try {
        CheckHeader(text);
        Reader reader(text);
        reader.ReadDocument(out);
        CheckReferences(out);
        return true;
    } catch (const ParseError& error) {
        messages += path + ":" + std::to_string(error.line) + ": error: " + error.what() + "\n";
    } catch (const std::bad_alloc&) {
        // No line is given, since this exception, unlike ParseError, does not carry one.
        messages += path + ": error: the file asks for more memory than there is\n";
    }
    // Drops what was read before the failure, so the caller gets either a whole document or an
    // empty one.
    out = XFileDocument{};
    return false;
}

bool XFileParser::ParseFile(const std::string& path, XFileDocument& out, std::string& messages)
{
    std::string text;
    std::string error;
    // When the file cannot be read, the method returns before Parse, so `out` keeps what it held.
    // The reader's own reason is added in brackets if it gave one.
    if (!ReadFile(path, text, &error)) {
        messages += path + ": error: cannot read the mesh file" + (error.empty() ? "" : " (" + error + ")") + "\n";
        return false;
    }
    return Parse(text, path, out, messages);
}

}  // namespace gfx
}  // namespace platform
