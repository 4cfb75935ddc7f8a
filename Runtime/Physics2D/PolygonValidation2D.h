#pragma once
// Whether Box2D's polygon set-up would accept the points: 3 to 8 of them, at least 3 left after
// welding near points, a convex hull of 3 to 8 points with no vanishing edge and a positive area.
// Box2D 2.4.1 welds with a smaller tolerance and makes a degenerate input a 1 x 1 box instead of
// failing, so the colliders check with this first and hand Box2D only what passes.

#include "Runtime/Core/Math/Vector2.h"

bool IsValidPolygon2D(const Vector2f* points, int count);
