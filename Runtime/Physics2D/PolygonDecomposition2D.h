#pragma once
// The area that closed contours enclose under the odd winding rule, as convex pieces of at most
// eight vertices: GLU's tessellator makes triangles, which are merged greedily while the union
// stays convex and small enough. The pieces differ from another tessellator's but cover the same
// area.

#include <vector>

#include "Runtime/Core/Math/Vector2.h"

using ConvexPiece2D = std::vector<Vector2f>;

// Each piece counter-clockwise. Contours with fewer than 3 points are left out.
std::vector<ConvexPiece2D> DecomposeOddWinding(const std::vector<std::vector<Vector2f>>& contours, int maxVertices = 8);
