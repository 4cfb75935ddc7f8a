#pragma once
// Queries against the 2D world, filtered by layer mask and by depth (the z of a collider's
// transform) and honouring the settings' trigger switches: every collider along a segment (each
// once, at its nearest fixture), the colliders containing a point, and a 3D ray (a camera's)
// against colliders lying at different depths.

#include <vector>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Physics2D/RaycastHit2D.h"

int Raycast2D(const Vector2f& start, const Vector2f& end, int layerMask, float minDepth, float maxDepth,
              std::vector<RaycastHit2D>& out);
int OverlapPoint2D(const Vector2f& point, int layerMask, float minDepth, float maxDepth, std::vector<Collider2D*>& out);
// The ray from origin along direction (normalised here), nearest collider first whichever way
// along z it runs; distance may be +infinity.
int GetRayIntersection2D(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask,
                         std::vector<RaycastHit2D>& out);
// The first min(count, capacity) hits of GetRayIntersection2D into results.
int GetRayIntersectionNonAlloc2D(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask,
                                 RaycastHit2D* results, int capacity);
