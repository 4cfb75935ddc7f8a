/*
 * Tests a point list in stages that each can refuse it: count and finiteness, welding, a
 * gift-wrapped hull, then edge lengths and area. The hull is built only to be judged; the caller's
 * points are neither changed nor reordered.
 */
#include "Runtime/Physics2D/PolygonValidation2D.h"

#include <cmath>

namespace
{
constexpr int kMaxPolygonVertices = 8;
// Squared, so points less than 0.05 apart count as one.
constexpr float kWeldDistanceSquared = 0.0025f;
constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kEpsilonSquared = 1.4210855e-14f;

float Cross(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.y - a.y * b.x;
}
} // namespace

bool IsValidPolygon2D(const Vector2f* points, int count)
{
    if (!points || count < 3 || count > kMaxPolygonVertices)
        return false;
    Vector2f kept[kMaxPolygonVertices];
    int keptCount = 0;
    for (int i = 0; i < count; ++i)
    {
        const Vector2f& p = points[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
        bool unique = true;
        // A point is compared with all kept points, not just its neighbour, so a later return to
        // an earlier spot is dropped too.
        for (int j = 0; j < keptCount; ++j)
        {
            Vector2f d = p - kept[j];
            if (Dot(d, d) < kWeldDistanceSquared)
            {
                unique = false;
                break;
            }
        }
        if (unique)
            kept[keptCount++] = p;
    }
    if (keptCount < 3)
        return false;

    // Gift wrapping from the rightmost point (the lower one on a tie).
    int start = 0;
    for (int i = 1; i < keptCount; ++i)
    {
        if (kept[i].x > kept[start].x || (kept[i].x == kept[start].x && kept[i].y < kept[start].y))
            start = i;
    }
    int hull[kMaxPolygonVertices + 1];
    int hullCount = 0;
    int current = start;
    for (;;)
    {
        // Rounding could keep the walk from returning to its start. This ends it before the
        // nine-entry array overflows.
        if (hullCount > kMaxPolygonVertices)
            return false;
        hull[hullCount++] = current;
        int next = 0;
        for (int j = 1; j < keptCount; ++j)
        {
            // A candidate equal to the current point gives no direction, so the next index
            // replaces it untested.
            if (next == current)
            {
                next = j;
                continue;
            }
            Vector2f r = kept[next] - kept[current];
            Vector2f v = kept[j] - kept[current];
            // For the unit square the walk starts at (1, 0) with candidate (0, 0). Point (1, 1)
            // gives -1 and replaces it, (0, 1) then gives 1 and does not, so the hull runs
            // counter-clockwise.
            float c = Cross(r, v);
            // Clockwise of the candidate, or on its line and farther: the better candidate.
            if (c < 0 || (c == 0 && Dot(v, v) > Dot(r, r)))
                next = j;
        }
        current = next;
        if (next == start)
            break;
    }
    if (hullCount < 3 || hullCount > kMaxPolygonVertices)
        return false;
    float area = 0;
    for (int i = 0; i < hullCount; ++i)
    {
        const Vector2f& a = kept[hull[i]];
        const Vector2f& b = kept[hull[(i + 1) % hullCount]];
        Vector2f edge = b - a;
        if (Dot(edge, edge) <= kEpsilonSquared)
            return false;
        // Sums the cross products of successive corners, which is twice the area and positive for
        // a counter-clockwise hull.
        area += Cross(a, b);
    }
    area *= 0.5f;
    return std::isfinite(area) && area > kEpsilon;
}
