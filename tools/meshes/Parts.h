#pragma once
// Placements shared by the models: solids that span two points (a limb between two bones), the rest positions of
// bones, and a rough boulder. Every solid goes to the builder's current paint and bone.
#include "ModelBuilder.h"
#include "Skeleton.h"

namespace meshgen {

// The placement of a unit solid stretched from `from` to `to` (its y axis), `width` across x and `depth` across z.
math::Matrix4 Span(const math::Vector3& from, const math::Vector3& to, float width, float depth);
// The rest position of a bone by name (the origin for a name the skeleton lacks).
math::Vector3 BoneAt(const Skeleton& skeleton, const char* bone);
// Binds the builder to a bone by name.
void BindTo(ModelBuilder& builder, const Skeleton& skeleton, const char* bone);
// A box or a cylinder from one bone's rest position to another's, moving with the first.
void BoxBetween(ModelBuilder& builder, const Skeleton& skeleton, const char* from, const char* to, float width,
                float depth);
void LimbBetween(ModelBuilder& builder, const Skeleton& skeleton, const char* from, const char* to, float radius,
                 float endScale = 1.0f, int sides = 6);
// A faceted rock of about that radius; `seed` makes each one its own shape.
void Boulder(ModelBuilder& builder, const math::Vector3& centre, const math::Vector3& radii, unsigned seed);

}  // namespace meshgen
