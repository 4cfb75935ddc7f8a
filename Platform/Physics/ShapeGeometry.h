#pragma once
// Closed-form geometry of the primitive shapes in their own frame: first ray crossings with the
// outward normal, and exact world bounds.

#include "Platform/Physics/PhysicsKitTypes.h"

namespace PhysicsKit
{
// Ray origin o, unit direction d, both in the shape's frame. True with the distance and the
// outward normal (shape frame) of the first crossing within maxDistance.
bool RayBox(const Vec3& o, const Vec3& d, const Vec3& halfExtents, float maxDistance, float& t, Vec3& normal);
bool RaySphere(const Vec3& o, const Vec3& d, float radius, float maxDistance, float& t, Vec3& normal);
// Capsule along Y, cap centres at ±halfHeight.
bool RayCapsule(const Vec3& o, const Vec3& d, float radius, float halfHeight, float maxDistance, float& t,
                Vec3& normal);

Vec3 Rotate(const Quat& q, const Vec3& v);
Quat Conjugate(const Quat& q);
Quat Multiply(const Quat& a, const Quat& b);
Pose Compose(const Pose& parent, const Pose& child);
Pose Inverse(const Pose& pose);
bool IsFinite(const Pose& pose);
} // namespace PhysicsKit
