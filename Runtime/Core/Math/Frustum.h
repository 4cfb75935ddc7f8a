#pragma once
// Frustum geometry for culling, light scissor rectangles and shadow focusing: frustum corners and
// planes, slices, convex polygon clipping, hull points of a frustum inside a box, bounding spheres
// and the spot light pyramid.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Vector3.h"

class Matrix4x4f;
struct MinMaxAABB;

// Corner order, as clip-cube signs (x, y, z): 0 (-,-,-), 1 (+,-,-), 2 (+,+,-), 3 (-,+,-), then the
// same four with z = + at 4-7; corners 0-3 are the near rectangle, corner i + 4 lies behind corner i.
enum
{
    kFrustumCornerCount = 8
};

// The six clip planes of a projection (or view-projection) matrix, normalised, normals pointing
// inwards, in the order left, right, bottom, top, near, far.
void ExtractFrustumPlanes(const Matrix4x4f& m, Plane outPlanes[6]);
// The clip-cube corners mapped through m (normally an inverse view-projection) with perspective
// division; a corner whose w is (nearly) zero becomes (0, 0, 0).
void ComputeFrustumCorners(const Matrix4x4f& m, Vector3f outCorners[8]);
// The part of the frustum between the depth fractions t0 and t1.
void ComputeFrustumSlice(const Vector3f corners[8], float t0, float t1, Vector3f outCorners[8]);

// Clips one convex polygon by the plane (the side with a negative distance is cut away). Every
// intersection point is also appended to newPoints, and newPointCount accumulates over calls.
// outVertices needs room for vertexCount + 1 points. True when a vertex remains.
bool ClipPolygonByPlane(int vertexCount, const Vector3f* vertices, const Plane& plane, uint8_t& outCount,
                        Vector3f* outVertices, uint8_t& newPointCount, Vector3f* newPoints);
// Clips every polygon by the plane, projects the remaining vertices through m and grows bounds,
// whose x and y are then limited to [-1, 1]. The caller initialises bounds.
void ProjectClippedPolygonsBounds(const Vector3f* vertices, const uint8_t* vertexCounts, int polygonCount,
                                  const Plane& plane, const Matrix4x4f& m, MinMaxAABB& bounds);
// The vertices of the frustum's faces clipped to the box, each followed by its exit point through
// the box travelling against direction (when the exit is found). Empty when nothing is inside.
void FrustumBoxHullPoints(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& box,
                          dynamic_array<Vector3f>& outPoints);

void BoundingSphereOfFrustumCorners(const Vector3f corners[8], Vector3f& outCenter, float& outRadius);
// The sphere through four points; undefined for coplanar points.
void CircumscribedSphere4(const Vector3f points[4], Vector3f& outCenter, float& outRadius);
// Apex and far square of a spot light: out[0] = position, out[1..4] the far corners.
void CalculateSpotLightPyramid(float range, float divisor, const Matrix4x4f& m, Vector3f outPoints[5]);
// One step of parametric line clipping against denominator * t <= numerator.
bool ClipRaySlab(float& tNear, float& tFar, float denominator, float numerator);
