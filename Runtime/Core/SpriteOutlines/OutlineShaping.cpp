// Straightening traced outlines into segments, pushing them out along their normals, and the
// whole generation: trace, keep, simplify, snap.

#include <algorithm>
#include <cmath>

#include "Runtime/Core/SpriteOutlines/SpriteOutlineSteps.h"

namespace
{
// Positive when b points counter-clockwise of a, with y up. The side test and the deviation test
// below both build on this.
float Cross(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.y - a.y * b.x;
}

float Length(const Vector2f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The second modulo brings negative indices back into range: Wrap(-1, 5) gives (-1 + 5) % 5 = 4. n
// must not be zero.
int Wrap(int i, int n)
{
    return ((i % n) + n) % n;
}

// Codes form a ring of eight, so for d = 0 the accepted codes are 0, 1 and 7.
bool IsAdjacentCode(int code, int d)
{
    return code == d || code == (d + 1) % 8 || code == (d + 7) % 8;
}
} // namespace

// Averages the unit normals of the two edges that meet at i, each taken on the right of the
// walking direction. That is outward for counter-clockwise outer outlines and into the gap for
// clockwise holes. For (0,0), (2,0), (2,2) the edge normals are (0,-1) and (1,0), so the corner
// gets about (0.71,-0.71).
void ComputeVertexNormal(std::vector<OutlinePoint>& points, int i)
{
    const int n = (int)points.size();
    if (n < 3)
        return;
    const Vector2f& p = points[(size_t)Wrap(i - 1, n)].position;
    const Vector2f& v = points[(size_t)i].position;
    const Vector2f& nx = points[(size_t)Wrap(i + 1, n)].position;
    Vector2f e1(0.0f, 0.0f), e2(0.0f, 0.0f);
    // An edge of almost no length adds nothing, so repeated points neither divide by zero nor tilt
    // the result.
    const float l1 = Length(v - p);
    if (l1 > 1e-5f)
        e1 = Vector2f(v.y - p.y, p.x - v.x) * (1.0f / l1);
    const float l2 = Length(nx - v);
    if (l2 > 1e-5f)
        e2 = Vector2f(nx.y - v.y, v.x - nx.x) * (1.0f / l2);
    const Vector2f sum = e1 + e2;
    const float length = Length(sum);
    // Edges that double back on each other cancel out. Such a vertex gets a zero normal and stays
    // where it is when points are pushed outward.
    points[(size_t)i].normal = length > 1e-5f ? sum * (1.0f / length) : Vector2f(0.0f, 0.0f);
}

// Sets side to 1 when the vertex lies left of the line from its predecessor to its successor (a
// dent in the solid area) and to -1 when it sticks out. For (0,0), (2,0), (2,2) the cross product
// is -4, hence -1.
void ComputeVertexSide(std::vector<OutlinePoint>& points, int i)
{
    const int n = (int)points.size();
    if (n < 3)
        return;
    const Vector2f& p = points[(size_t)Wrap(i - 1, n)].position;
    const Vector2f& v = points[(size_t)i].position;
    const Vector2f& nx = points[(size_t)Wrap(i + 1, n)].position;
    const float s = Cross(nx - p, v - p);
    // A vertex exactly on the line still needs one of the two values, so the direction of the line
    // decides: upward, or leftward when level, counts as positive.
    const bool positive = s > 0.0f || (s == 0.0f && (p.y != nx.y ? nx.y > p.y : nx.x < p.x));
    points[(size_t)i].side = positive ? 1 : -1;
}

// Appends the points to keep after a, up to and including b. Leaving a out lets consecutive spans
// be chained without duplicates.
void SplitSpanByDeviation(const std::vector<OutlinePoint>& points, int a, int b, std::vector<int>& kept)
{
    const int n = (int)points.size();
    if (b == a || b == Wrap(a + 1, n))
    {
        kept.push_back(b);
        return;
    }
    const Vector2f& pa = points[(size_t)a].position;
    const Vector2f chord = points[(size_t)b].position - pa;
    float largest = -1.0f;
    int farthest = a;
    for (int i = a;; i = Wrap(i + 1, n))
    {
        // The cross product is the distance from the chord times the chord's length, which saves a
        // square root for each point.
        const float deviation = std::fabs(Cross(chord, points[(size_t)i].position - pa));
        if (deviation > largest)
        {
            largest = deviation;
            farthest = i;
        }
        if (i == b)
            break;
    }
    // Scaled this way, the limit is half a pixel measured along the chord's minor axis. With chord
    // (4,0) and a point at (2,1) the deviation is 4 against a limit of 2, so the span splits.
    // Because the split point is neither end, both halves are shorter and the recursion ends.
    if (largest > 0.5f * std::max(std::fabs(chord.x), std::fabs(chord.y)) && farthest != a && farthest != b)
    {
        SplitSpanByDeviation(points, a, farthest, kept);
        SplitSpanByDeviation(points, farthest, b, kept);
    }
    else
        kept.push_back(b);
}

// Cuts the outline into runs of nearly constant direction, refines each run by deviation, then
// moves the surviving points by offset along their normals. Fewer than three points are left
// untouched.
void StraightenOutline(std::vector<OutlinePoint>& points, float offset)
{
    const int n = (int)points.size();
    if (n < 3)
        return;
    // Runs of steps whose directions stay within one neighbour of the first.
    std::vector<int> keys = {0};
    bool inRun = false;
    int d = 0;
    unsigned codes = 0;
    for (int c = 0; c + 1 < n; ++c)
    {
        // The arguments run from the next point back to this one, which shifts all codes by the
        // same amount. That is harmless, since codes are only compared with each other.
        const int code = ContourDirectionIndex(points[(size_t)c + 1].position, points[(size_t)c].position);
        if (code < 0)
            continue;
        if (!inRun)
        {
            inRun = true;
            d = code;
            codes = 0;
        }
        codes |= 1u << code;
        // A run may use its first code and one neighbour. A third distinct code ends it even when
        // adjacent, because d-1, d and d+1 together form a curve.
        if (!IsAdjacentCode(code, d) || __builtin_popcount(codes) >= 3)
        {
            if (keys.back() != c)
                keys.push_back(c);
            inRun = false;
        }
    }
    std::vector<int> kept;
    for (size_t k = 0; k + 1 < keys.size(); ++k)
        SplitSpanByDeviation(points, keys[k], keys[k + 1], kept);
    // The last span wraps round to point 0 and appends it, so the result starts after point 0 and
    // ends with it, in the same cyclic order.
    SplitSpanByDeviation(points, keys.back(), 0, kept);

    std::vector<OutlinePoint> straightened;
    straightened.reserve(kept.size());
    for (int index : kept)
        straightened.push_back(points[(size_t)index]);
    points.swap(straightened);
    // All normals are computed before any point moves, since each one depends on the positions of
    // both neighbours.
    for (int i = 0; i < (int)points.size(); ++i)
        ComputeVertexNormal(points, i);
    for (OutlinePoint& point : points)
        point.position = point.position + point.normal * offset;
}

void UpdateOutlineBounds(SpriteOutline& outline)
{
    if (outline.points.empty())
    {
        outline.minX = outline.minY = outline.maxX = outline.maxY = 0.0f;
        return;
    }
    float minX = outline.points[0].position.x, maxX = minX;
    float minY = outline.points[0].position.y, maxY = minY;
    for (const OutlinePoint& point : outline.points)
    {
        minX = std::min(minX, point.position.x);
        maxX = std::max(maxX, point.position.x);
        minY = std::min(minY, point.position.y);
        maxY = std::max(maxY, point.position.y);
    }
    // The offset can push points outside the sprite, while the stored bounds must stay within it
    // because clipping uses them later.
    const float width = (float)outline.width, height = (float)outline.height;
    outline.minX = std::clamp(minX, 0.0f, width);
    outline.maxX = std::clamp(maxX, 0.0f, width);
    outline.minY = std::clamp(minY, 0.0f, height);
    outline.maxY = std::clamp(maxY, 0.0f, height);
}

void MakeOutline(SpriteOutline& outline, std::vector<OutlinePoint> points, int width, int height, int kind, float area,
                 float offset)
{
    outline.points = std::move(points);
    outline.width = width;
    outline.height = height;
    outline.kind = kind;
    outline.area = area;
    StraightenOutline(outline.points, offset);
    UpdateOutlineBounds(outline);
    // Saved after straightening and offsetting, so SimplifyOutline can start again from the same
    // points for any detail.
    outline.savedPoints = outline.points;
}

// Turns area per estimated triangle into a detail from 0 to 1, where a larger area keeps more
// points. With k = 4.069e-4, an area of 10000 and n = 8 the result is 1 - 4.069 / 8, about 0.49.
float ComputeAutoDetail(const SpriteOutlineSet& set, float k, float areaSum)
{
    float n = 0.0f;
    for (const SpriteOutline& outline : set.outlines)
        n += outline.kind == kOutlineHole ? 2.0f : (float)outline.points.size() - 2.0f;
    if (!(n > 0.0f))
        return 0.0f;
    const float x = 1.0f - k * areaSum / n;
    return x < 0.0f ? 0.0f : std::min(1.0f, x);
}

void GenerateSpriteOutlines(SpriteOutlineSet& set, const UInt8* pixels, int width, int height, float detail,
                            unsigned alphaTolerance, bool holeDetection, unsigned extrude, float offset, int mode)
{
    if (!pixels || width <= 0 || height <= 0)
        return;
    set.solidGrid = BuildCornerGrid(pixels, width, height, alphaTolerance, extrude);
    set.workGrid = set.solidGrid;

    float areaSum = 0.0f;
    std::vector<OutlinePoint> points;
    int kind = kOutlineOuter;
    float area = 0.0f;
    while (TraceNextOutline(set, points, kind, area))
    {
        // A skipped hole has already been erased from workGrid by the tracer, so the loop still
        // advances and islands inside the hole are still found.
        if (kind == kOutlineHole && !holeDetection)
            continue;
        // With automatic detail, holes under a quarter of the sprite are dropped: below 1024 for a
        // 64 by 64 sprite.
        if (kind == kOutlineHole && detail < 0.0f && area < (float)width * (float)height * 0.25f)
            continue;
        set.outlines.emplace_back();
        MakeOutline(set.outlines.back(), points, width, height, kind, area, offset);
        areaSum += kind == kOutlineOuter ? area : -area;
    }
    // This has to wait until tracing is done, as it needs the point counts and the net area of the
    // whole set.
    if (detail < 0.0f)
        detail = ComputeAutoDetail(set, 4.0690103e-4f, areaSum);
    for (SpriteOutline& outline : set.outlines)
    {
        SimplifyOutline(outline, detail, mode);
        // Halves round up, for negative values too: 2.5 becomes 3 and -2.5 becomes -2. savedPoints
        // keep their fractions.
        for (OutlinePoint& point : outline.points)
            point.position = Vector2f(std::floor(point.position.x + 0.5f), std::floor(point.position.y + 0.5f));
    }
}

// Works on a copy, so the stored outline keeps its degenerate points. An index out of range yields
// a default outline.
SpriteOutline GetOutlinePath(const SpriteOutlineSet& set, int index)
{
    if (index < 0 || index >= (int)set.outlines.size())
        return SpriteOutline();
    SpriteOutline copy = set.outlines[(size_t)index];
    RemoveDegenerateOutlinePoints(copy.points);
    return copy;
}

// Unites the bounds stored with each outline, without looking at the points again. bounds is left
// unwritten when the set is empty.
bool GetOutlinesBounds(const SpriteOutlineSet& set, Rectf& bounds)
{
    if (set.outlines.empty())
        return false;
    float minX = set.outlines[0].minX, minY = set.outlines[0].minY;
    float maxX = set.outlines[0].maxX, maxY = set.outlines[0].maxY;
    for (const SpriteOutline& outline : set.outlines)
    {
        minX = std::min(minX, outline.minX);
        minY = std::min(minY, outline.minY);
        maxX = std::max(maxX, outline.maxX);
        maxY = std::max(maxY, outline.maxY);
    }
    bounds = Rectf(minX, minY, maxX - minX, maxY - minY);
    return true;
}
