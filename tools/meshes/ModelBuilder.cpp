/*
 * Turns simple solids into one growing list of vertices and faces. Boxes, cylinders and panels
 * pass their corners to FlatFace, while Sphere stores its own faces because neighbouring ones
 * share vertices. Each vertex takes the paint and bones current when it is added, so these must be
 * set before the shape is made.
 */
#include "ModelBuilder.h"

#include <cmath>

namespace meshgen {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDegrees = kPi / 180.0f;

math::Vector3 At(const math::Matrix4& place, float x, float y, float z)
{
    return math::Vector3TransformCoord(math::Vector3(x, y, z), place);
}

}  // namespace

// The left factor acts first. Scaling leads so that `size` is measured along the solid's own axes,
// and the translation ends the chain so that `centre` is not turned or scaled.
math::Matrix4 Place(const math::Vector3& centre, const math::Vector3& size, float pitch, float yaw, float roll)
{
    math::Matrix4 m = math::Matrix4Scaling(size.x, size.y, size.z);
    m = math::Matrix4Multiply(m, math::Matrix4RotationX(pitch * kDegrees));
    m = math::Matrix4Multiply(m, math::Matrix4RotationY(yaw * kDegrees));
    m = math::Matrix4Multiply(m, math::Matrix4RotationZ(roll * kDegrees));
    return math::Matrix4Multiply(m, math::Matrix4Translation(centre.x, centre.y, centre.z));
}

// A share of 0.3 leaves 0.7 to `bone`. The setting holds until the next Bind or BindShared.
void ModelBuilder::BindShared(int bone, int other, float share)
{
    m_bone = bone;
    m_otherBone = other;
    m_otherWeight = share;
}

uint32_t ModelBuilder::AddVertex(const math::Vector3& position, const math::Vector3& normal)
{
    ModelVertex vertex;
    vertex.position = position;
    vertex.normal = normal;
    PaintTexCoord(m_paint, vertex.u, vertex.v);
    vertex.bone = m_bone;
    vertex.otherBone = m_otherBone;
    vertex.otherWeight = m_otherWeight;
    m_vertices.push_back(vertex);
    return static_cast<uint32_t>(m_vertices.size() - 1);
}

// Adds up the cross products of a fan of triangles from the first point, so larger triangles weigh
// more and a collapsed one does no harm. It needs at least three points that are not all in line,
// or there is no normal. The face gets vertices of its own, which keeps its edges hard.
void ModelBuilder::FlatFace(const std::vector<math::Vector3>& points)
{
    math::Vector3 normal;
    for (size_t i = 1; i + 1 < points.size(); ++i)
        normal += math::Vector3Cross(points[i] - points[0], points[i + 1] - points[0]);
    normal = math::Vector3Normalize(normal);
    std::vector<uint32_t> face;
    for (auto p = points.rbegin(); p != points.rend(); ++p)
        face.push_back(AddVertex(*p, normal));
    m_faces.push_back(face);
}

void ModelBuilder::Box(const math::Matrix4& place)
{
    // Corner i has x = bit 0, y = bit 1, z = bit 2.
    math::Vector3 c[8];
    for (int i = 0; i < 8; ++i)
        c[i] = At(place, (i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    // The faces look along +x, -x, +y, -y, +z and -z. Corner 5, binary 101, is at +x, -y, +z.
    const int faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    for (const auto& f : faces)
        FlatFace({c[f[0]], c[f[1]], c[f[2]], c[f[3]]});
}

void ModelBuilder::Cylinder(const math::Matrix4& place, int sides, float topScale)
{
    std::vector<math::Vector3> bottom, top;
    for (int s = 0; s < sides; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sides);
        // The minus on z makes the points run counter-clockwise seen from above, as the top cap
        // needs; the underside takes them reversed.
        const float x = 0.5f * std::cos(a), z = -0.5f * std::sin(a);
        bottom.push_back(At(place, x, -0.5f, z));
        top.push_back(At(place, x * topScale, 0.5f, z * topScale));
    }
    for (int s = 0; s < sides; ++s) {
        const int n = (s + 1) % sides;
        // With a top scale of 0 the top points coincide, so the sides become triangles and the top
        // cap is left out.
        if (topScale > 0.0f)
            FlatFace({bottom[s], bottom[n], top[n], top[s]});
        else
            FlatFace({bottom[s], bottom[n], top[s]});
    }
    std::vector<math::Vector3> underside(bottom.rbegin(), bottom.rend());
    FlatFace(underside);
    if (topScale > 0.0f)
        FlatFace(top);
}

// Makes rings + 1 rows of vertices, each pole being one point repeated for every segment: 8 rings
// and 12 segments give 108 vertices and 96 faces. It needs at least two rings.
void ModelBuilder::Sphere(const math::Matrix4& place, int rings, int segments)
{
    math::Matrix4 inverse, normals;
    math::Matrix4Inverse(place, inverse);
    // The transposed inverse keeps normals square to the surface when the sizes differ by axis.
    // The matrix must have an inverse, so no size may be 0.
    math::Matrix4Transpose(inverse, normals);
    std::vector<std::vector<uint32_t>> grid(rings + 1);
    for (int r = 0; r <= rings; ++r) {
        const float polar = kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s < segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const math::Vector3 unit(std::sin(polar) * std::cos(a), std::cos(polar), -std::sin(polar) * std::sin(a));
            const math::Vector3 normal = math::Vector3Normalize(math::Vector3TransformNormal(unit, normals));
            grid[r].push_back(AddVertex(At(place, 0.5f * unit.x, 0.5f * unit.y, 0.5f * unit.z), normal));
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const int n = (s + 1) % segments;
            // At a pole one edge of the quad shrinks to a point, so a triangle is stored. These
            // lists are already clockwise, as they do not pass through FlatFace.
            if (r == 0)
                m_faces.push_back({grid[r + 1][n], grid[r + 1][s], grid[r][s]});
            else if (r == rings - 1)
                m_faces.push_back({grid[r][n], grid[r + 1][s], grid[r][s]});
            else
                m_faces.push_back({grid[r][n], grid[r + 1][n], grid[r + 1][s], grid[r][s]});
        }
}

void ModelBuilder::Panel(const std::vector<math::Vector3>& points)
{
    FlatFace(points);
    // The back has its own vertices, with the normal turned round.
    FlatFace(std::vector<math::Vector3>(points.rbegin(), points.rend()));
}

}  // namespace meshgen
