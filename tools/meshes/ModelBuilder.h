#pragma once
// Builds the surface of a generated model from simple solids (boxes, cylinders and cones, spheres), each placed
// by a matrix, painted with one palette colour and bound to one bone (or shared by two). Normals point outward
// (flat on boxes and cylinder sides, smooth on spheres). Faces are stored clockwise seen from outside, the winding
// the content's effects keep when they cull counter-clockwise faces; the shapes below are described counter-clockwise
// and reversed as they are stored.
#include "Palette.h"

#include "core/Math/Matrix4.h"
#include "core/Math/Vector3.h"

#include <cstdint>
#include <vector>

namespace meshgen {

struct ModelVertex {
    math::Vector3 position;
    math::Vector3 normal;
    float u = 0.0f, v = 0.0f;
    int bone = 0;
    int otherBone = -1;       // a second bone sharing the vertex, or -1
    float otherWeight = 0.0f;  // its share (the first bone has the rest)
};

// The matrix that takes a unit solid (centred on the origin, 1 across) to `size`, turned by pitch (about x), yaw
// (about y) and roll (about z) in degrees, applied in that order, and moved to `centre`.
math::Matrix4 Place(const math::Vector3& centre, const math::Vector3& size, float pitch = 0.0f, float yaw = 0.0f,
                    float roll = 0.0f);

class ModelBuilder {
public:
    void Paint(meshgen::Paint paint) { m_paint = paint; }
    void Bind(int bone) { m_bone = bone; m_otherBone = -1; m_otherWeight = 0.0f; }
    // Vertices made from now on follow `bone`, with `share` of them following `other`.
    void BindShared(int bone, int other, float share);

    // A cube from -0.5 to 0.5.
    void Box(const math::Matrix4& place);
    // Along y from -0.5 to 0.5, radius 0.5 at the bottom and 0.5 x topScale at the top (0 makes a cone), capped.
    void Cylinder(const math::Matrix4& place, int sides, float topScale = 1.0f);
    // Radius 0.5, smooth.
    void Sphere(const math::Matrix4& place, int rings, int segments);
    // One flat face of model-space points, given counter-clockwise seen from its front.
    void Facet(const std::vector<math::Vector3>& points) { FlatFace(points); }
    // A facet and its back face (a sheet seen from both sides).
    void Panel(const std::vector<math::Vector3>& points);

    const std::vector<ModelVertex>& Vertices() const { return m_vertices; }
    const std::vector<std::vector<uint32_t>>& Faces() const { return m_faces; }

private:
    uint32_t AddVertex(const math::Vector3& position, const math::Vector3& normal);
    void FlatFace(const std::vector<math::Vector3>& points);

    meshgen::Paint m_paint = meshgen::Paint::White;
    int m_bone = 0;
    int m_otherBone = -1;
    float m_otherWeight = 0.0f;
    std::vector<ModelVertex> m_vertices;
    std::vector<std::vector<uint32_t>> m_faces;
};

}  // namespace meshgen
