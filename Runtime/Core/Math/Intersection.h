#pragma once
// Intersection tests between boxes, spheres, planes, rays and segments. Stateless; 32-bit floats.

#include <cstdint>

struct AABB;
struct Plane;
struct Vector3f;

// Touching boxes do not intersect.
bool IntersectAABBAABB(const AABB& a, const AABB& b);
// Touching boxes intersect.
bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b);
// A sphere just touching the box does not intersect it.
bool IntersectAABBSphere(const AABB& box, const Vector3f& center, float radius);
// False when the box lies entirely behind one of the planes; touching a plane counts as inside.
bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int planeCount);
// The same for the six culling planes of a camera (vectorised; same results as the scalar test).
bool IntersectAABBFrustum(const AABB& box, const Plane planes[6]);
// Tests plane i only for each set bit i of the mask; mask 0 gives true.
bool IntersectAABBPlaneBoundsMasked(const AABB& box, const Plane* planes, uint32_t planeMask);
// The ray (origin, direction) meets the plane at t > 0; t is written whenever the ray is not parallel.
bool IntersectRayPlane(const Vector3f& origin, const Vector3f& direction, const Plane& plane, float* outT);
// The segment a-b meets the plane at 0 <= t <= 1; both ends count.
bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f* outPoint);
// The smallest depth of the point behind any of the planes it is behind; 0 when behind none.
float MinPenetrationBehindPlanes(const Vector3f& point, const Plane* planes, int planeCount);
