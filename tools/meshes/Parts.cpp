/*
 * Places solids on a skeleton in its rest pose and builds the loose rock shape. Callers pass bone
 * names; the helpers look up rest positions, bind the builder to the first bone and give it a
 * placement made by Span. No function here sets the paint, so callers choose it beforehand.
 */
#include "Parts.h"

#include <algorithm>
#include <cmath>

namespace meshgen {

math::Matrix4 Span(const math::Vector3& from, const math::Vector3& to, float width, float depth)
{
    const math::Vector3 along = to - from;
    const float length = math::Vector3Length(along);
    const math::Vector3 y = math::Vector3Normalize(along);
    // The cross product with z shrinks to nothing as y nears z, so within about 26 degrees of it x
    // becomes the reference. A limb pointing straight down gets x = (-1, 0, 0) and z = (0, 0, 1),
    // so its depth still runs front to back.
    const math::Vector3 reference = std::fabs(y.z) < 0.9f ? math::Vector3(0, 0, 1) : math::Vector3(1, 0, 0);
    const math::Vector3 x = math::Vector3Normalize(math::Vector3Cross(y, reference));
    const math::Vector3 z = math::Vector3Cross(x, y);
    const math::Vector3 middle = (from + to) * 0.5f;
    return math::Matrix4(x.x * width, x.y * width, x.z * width, 0, y.x * length, y.y * length, y.z * length, 0,
                         z.x * depth, z.y * depth, z.z * depth, 0, middle.x, middle.y, middle.z, 1);
}

math::Vector3 BoneAt(const Skeleton& skeleton, const char* bone)
{
    const int index = skeleton.Find(bone);
    return index >= 0 ? skeleton.RestPosition(index) : math::Vector3();
}

void BindTo(ModelBuilder& builder, const Skeleton& skeleton, const char* bone)
{
    // A negative index, for a name that isn't found, becomes bone 0 so the part still has a bone.
    builder.Bind(std::max(0, skeleton.Find(bone)));
}

void BoxBetween(ModelBuilder& builder, const Skeleton& skeleton, const char* from, const char* to, float width,
                float depth)
{
    BindTo(builder, skeleton, from);
    builder.Box(Span(BoneAt(skeleton, from), BoneAt(skeleton, to), width, depth));
}

void LimbBetween(ModelBuilder& builder, const Skeleton& skeleton, const char* from, const char* to, float radius,
                 float endScale, int sides)
{
    BindTo(builder, skeleton, from);
    builder.Cylinder(Span(BoneAt(skeleton, from), BoneAt(skeleton, to), 2 * radius, 2 * radius), sides, endScale);
}

void Boulder(ModelBuilder& builder, const math::Vector3& centre, const math::Vector3& radii, unsigned seed)
{
    // A squashed sphere pushed in and out by a small fixed hash, drawn with flat faces.
    const int rings = 5, segments = 7;
    std::vector<std::vector<math::Vector3>> grid(rings + 1);
    unsigned state = seed * 2654435761u + 12345u;
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return static_cast<float>((state >> 16) & 0x7FFF) / 32767.0f;
    };
    for (int r = 0; r <= rings; ++r) {
        const float polar = 3.14159265f * static_cast<float>(r) / rings;
        for (int s = 0; s < segments; ++s) {
            const float a = 2.0f * 3.14159265f * static_cast<float>(s) / segments;
            // The end rings take no bump, so their seven points meet at the pole; the others vary
            // between 0.8 and 1.15 of the radii.
            const float bump = (r == 0 || r == rings) ? 1.0f : 0.8f + 0.35f * next();
            grid[r].push_back(centre + math::Vector3(radii.x * bump * std::sin(polar) * std::cos(a),
                                                     radii.y * bump * std::cos(polar),
                                                     -radii.z * bump * std::sin(polar) * std::sin(a)));
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const int n = (s + 1) % segments;
            // At each pole one of the two triangles would have two corners in the same spot, so it
            // is left out.
            if (r < rings - 1)
                builder.Facet({grid[r][s], grid[r + 1][s], grid[r + 1][n]});
            if (r > 0)
                builder.Facet({grid[r][s], grid[r + 1][r == rings - 1 ? s : n], grid[r][n]});
        }
}

}  // namespace meshgen
