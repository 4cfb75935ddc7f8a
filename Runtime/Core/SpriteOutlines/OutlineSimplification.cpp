// Reducing an outline to a target number of points: mode 1 removes the cheapest vertex while
// pushing its neighbours outward (so opaque pixels stay covered) and clips outer outlines to
// their bounds; the other mode keeps the farthest points of ever smaller spans.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/SpriteOutlines/SpriteOutlineSteps.h"

namespace
{
float Cross(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.y - a.y * b.x;
}

int Wrap(int i, int n)
{
    return ((i % n) + n) % n;
}

// Clamping t makes points beyond an end measure to that end. A segment of zero length leaves t at
// 0 and so measures to a.
float DistanceToSegment(const Vector2f& x, const Vector2f& a, const Vector2f& b)
{
    const Vector2f ab = b - a;
    const float lengthSquared = Dot(ab, ab);
    float t = lengthSquared > 0.0f ? Dot(x - a, ab) / lengthSquared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const Vector2f closest = a + ab * t;
    const Vector2f d = x - closest;
    return std::sqrt(Dot(d, d));
}

// Float bit patterns ordered like the values, for distances in units in the last place.
int64_t OrderedBits(float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, 4);
    // Negative floats store sign and magnitude, so their integer order runs backwards. The
    // subtraction mirrors them below zero and maps -0.0 and +0.0 both to 0.
    return bits < 0 ? (int64_t)INT32_MIN - (int64_t)bits : (int64_t)bits;
}

bool WithinUlps(float a, float b, int ulps)
{
    // The difference is taken in 64 bits because two floats of opposite sign can lie further apart
    // than 32 bits can hold.
    const int64_t distance = OrderedBits(a) - OrderedBits(b);
    return (distance < 0 ? -distance : distance) <= ulps;
}

// Array max-heap of spans keyed on length.
struct SpanHeap
{
    std::vector<OutlineSpan> items;

    // Sifts the new span up while its parent is strictly shorter, so a span equal to its parent
    // stays below it.
    void Push(const OutlineSpan& span)
    {
        items.push_back(span);
        size_t i = items.size() - 1;
        while (i > 0)
        {
            const size_t parent = (i - 1) / 2;
            if (!(items[parent].length < items[i].length))
                break;
            std::swap(items[parent], items[i]);
            i = parent;
        }
    }
    // The heap must not be empty. Lengths 5, 3, 4 return 5: the 4 moves to the root, the hole ends
    // in the last slot and dropping that slot leaves 4, 3.
    OutlineSpan Pop()
    {
        const OutlineSpan top = items[0];
        // The hole moves down along the larger child (the right one on equal keys) to a leaf, then
        // the former last element sifts up from there.
        size_t hole = 0;
        const size_t count = items.size();
        for (;;)
        {
            const size_t left = hole * 2 + 1, right = left + 1;
            if (left >= count)
                break;
            size_t child = left;
            // The choice on equal lengths decides which span is split first, and with it which
            // points survive when the budget runs out.
            if (right < count && !(items[right].length < items[left].length))
                child = right;
            items[hole] = items[child];
            hole = child;
        }
        const OutlineSpan last = items[count - 1];
        items.pop_back();
        // When the hole ended in the last slot, pop_back has already removed it and there is
        // nothing left to place.
        if (hole < items.size())
        {
            items[hole] = last;
            size_t i = hole;
            while (i > 0)
            {
                const size_t parent = (i - 1) / 2;
                if (!(items[parent].length < items[i].length))
                    break;
                std::swap(items[parent], items[i]);
                i = parent;
            }
        }
        return top;
    }
};

// Starts from two points far apart, then repeatedly splits the span with the most steps at its
// farthest point until the budget is used. Points are only selected, never moved.
void SimplifyBySpans(SpriteOutline& outline, int target)
{
    std::vector<OutlinePoint>& points = outline.points;
    const int n = (int)points.size();
    std::vector<char> retained((size_t)n, 0);
    // The point farthest from point 0, and then the point farthest from that one, serve as fixed
    // anchors that cut the loop into two spans.
    const int h = FarthestPointIndex(points, 0);
    const int l = FarthestPointIndex(points, h);
    retained[(size_t)h] = 1;
    retained[(size_t)l] = 1;
    SpanHeap heap;
    for (const OutlineSpan& span : {MakeOutlineSpan(points, h, l), MakeOutlineSpan(points, l, h)})
    {
        // A split of -1 marks a span whose ends coincide, which has nothing to divide.
        if (span.split >= 0)
            heap.Push(span);
    }
    if (!heap.items.empty())
    {
        // The two anchors are already kept, so a target of 10 allows 8 splits. Targets below 5
        // allow 2, which leaves four points.
        int remaining = target < 5 ? 2 : target - 2;
        while (!heap.items.empty())
        {
            // Longest first also means that a span of a single step, whose split is its own start,
            // comes up only when no longer span is left.
            const OutlineSpan span = heap.Pop();
            retained[(size_t)span.split] = 1;
            if (--remaining == 0)
                break;
            for (const OutlineSpan& part :
                 {MakeOutlineSpan(points, span.from, span.split), MakeOutlineSpan(points, span.split, span.to)})
            {
                if (part.split >= 0)
                    heap.Push(part);
            }
        }
    }
    std::vector<OutlinePoint> kept;
    // Copying in index order restores the walking order, which the heap does not follow.
    for (int i = 0; i < n; ++i)
    {
        if (retained[(size_t)i])
            kept.push_back(points[(size_t)i]);
    }
    points.swap(kept);
}

// Alternates between refreshing the costs of the vertices touched last and removing the cheapest
// one. A vertex refused earlier keeps its cost of -1 until a removal nearby marks it dirty again.
void SimplifyByRemoval(SpriteOutline& outline, int target)
{
    std::vector<OutlinePoint>& points = outline.points;
    const int n = (int)points.size();
    // A round that starts with five points may still remove one, so at least four remain.
    // RemoveCheapestVertex refuses anything smaller.
    target = std::max(target, 5);
    outline.dirtyIndices.clear();
    for (int i = 0; i < n; ++i)
        outline.dirtyIndices.push_back(i);
    // Each accepted removal takes one point, so this ends within n rounds.
    for (;;)
    {
        const int count = (int)points.size();
        // This pass must finish before the costs are computed: the convex cost reads the normals
        // of both neighbours, and side selects the cost function.
        for (int index : outline.dirtyIndices)
        {
            ComputeVertexNormal(points, index);
            ComputeVertexSide(points, index);
        }
        for (int index : outline.dirtyIndices)
        {
            if (points[(size_t)index].side < 1)
                ComputeConvexRemovalCost(points, index);
            else
                ComputeReflexRemovalCost(points, index);
        }
        outline.dirtyIndices.clear();
        const bool removed = RemoveCheapestVertex(outline);
        if (!(removed && target < count))
            break;
    }
}
} // namespace

bool IsPointNearSegment(const Vector2f& x, const Vector2f& a, const Vector2f& b)
{
    return DistanceToSegment(x, a, b) <= 1e-4f;
}

// On equal distances the later index wins. Point i itself takes part with distance 0, so a
// non-empty list of finite points gives a valid index.
int FarthestPointIndex(const std::vector<OutlinePoint>& points, int i)
{
    if (points.empty())
        return -1;
    const Vector2f& from = points[(size_t)i].position;
    float largest = -1.0f;
    int farthest = -1;
    for (int j = 0; j < (int)points.size(); ++j)
    {
        const Vector2f d = points[(size_t)j].position - from;
        const float distance = std::sqrt(Dot(d, d));
        if (distance >= largest)
        {
            largest = distance;
            farthest = j;
        }
    }
    return farthest;
}

// Walks from one end up to, but not including, the other, counting steps and remembering the point
// farthest from the segment between them. On the square (0,0), (2,0), (2,2), (0,2), the span from
// 0 to 2 has length 2 and split 1.
OutlineSpan MakeOutlineSpan(const std::vector<OutlinePoint>& points, int from, int to)
{
    OutlineSpan span = {from, to, -1, 0};
    if (from == to)
        return span;
    const int n = (int)points.size();
    const Vector2f& a = points[(size_t)from].position;
    const Vector2f& b = points[(size_t)to].position;
    float largest = -1.0f;
    for (int i = from; i != to; i = Wrap(i + 1, n))
    {
        ++span.length;
        const float distance = DistanceToSegment(points[(size_t)i].position, a, b);
        // Taking the later point on ties keeps split away from the start, whose distance is 0, in
        // every span of two or more steps, even when all its points are collinear.
        if (distance >= largest)
        {
            largest = distance;
            span.split = i;
        }
    }
    return span;
}

// Dropping a dent joins its neighbours directly and only adds area, so nothing has to move and t
// is 0. The cost is twice the triangle's area: (0,0), (2,1), (4,0) gives 4. A negative cross
// product marks the vertex as not removable.
void ComputeReflexRemovalCost(std::vector<OutlinePoint>& points, int i)
{
    const int n = (int)points.size();
    if (n < 3)
        return;
    const Vector2f& p = points[(size_t)Wrap(i - 1, n)].position;
    const Vector2f& v = points[(size_t)i].position;
    const Vector2f& nx = points[(size_t)Wrap(i + 1, n)].position;
    const float s = Cross(nx - p, v - p);
    points[(size_t)i].removalCost = s >= 0.0f ? s : -1.0f;
    points[(size_t)i].t = 0.0f;
}

// Finds the distance t by which both neighbours must move along their normals so that the line
// between them passes through the vertex. The cost is twice the area this adds. Normals of the
// neighbours must be up to date.
void ComputeConvexRemovalCost(std::vector<OutlinePoint>& points, int i)
{
    const int n = (int)points.size();
    // The formula needs two distinct points on each side of the vertex.
    if (n < 5)
        return;
    OutlinePoint& vertex = points[(size_t)i];
    const OutlinePoint& prev = points[(size_t)Wrap(i - 1, n)];
    const OutlinePoint& next = points[(size_t)Wrap(i + 1, n)];
    const Vector2f& pp = points[(size_t)Wrap(i - 2, n)].position;
    const Vector2f& nn = points[(size_t)Wrap(i + 2, n)].position;
    const Vector2f& p = prev.position;
    const Vector2f& v = vertex.position;
    const Vector2f& nx = next.position;
    const Vector2f& np = prev.normal;
    const Vector2f& nn2 = next.normal;
    // Set first, so that each early return below leaves the vertex marked as not removable.
    vertex.removalCost = -1.0f;
    vertex.t = 0.0f;

    const float dot = Dot(np, nn2);
    // Neighbour normals at a right angle or wider, or practically parallel, are refused.
    if (dot < 0.0f || WithinUlps(dot, 0.0f, 10) || WithinUlps(dot, 1.0f, 10))
        return;
    // V on the line through P + t nP and N + t nN: a t^2 - b t + c = 0.
    const float a = Cross(nn2, np);
    const float b = Cross(nn2 - np, v - p) - Cross(nx - p, np);
    const float c = -Cross(nx - p, v - p);
    float t;
    if (std::fabs(a) >= 1e-5f)
    {
        const float disc = b * b - 4.0f * a * c;
        if (disc < 0.0f)
            return;
        const float root = std::sqrt(disc);
        const float r1 = (b + root) * 0.5f / a;
        const float r2 = (b - root) * 0.5f / a;
        // The smaller positive root is the shortest push. For P (0,0), V (2,-1), N (4,0) with
        // normals (-0.6,-0.8) and (0.6,-0.8), a = -0.96, b = 2 and c = 4. The roots are about
        // -3.33 and 1.25, and 1.25 moves both neighbours down to y = -1, level with V.
        t = (r1 > 0.0f && r2 > 0.0f) ? std::min(r1, r2) : std::max(r1, r2);
    }
    else
    {
        // With a near zero the equation is linear, and with b near zero as well there is no usable
        // solution.
        if (std::fabs(b) <= 1e-5f)
            return;
        t = c / b;
    }
    // Written as a negation so that NaN is rejected along with negative distances.
    if (!(t >= 0.0f))
        return;
    const Vector2f p2 = p + np * t;
    const Vector2f n2 = nx + nn2 * t;
    // Four triangles between the old and the new boundary: two beside the edges next to the vertex
    // and two beside the outer edges, which swing along with the moved neighbours.
    vertex.removalCost = Cross(v - p2, p - p2) + Cross(p2 - pp, p - pp) + Cross(n2 - v, nx - v) + Cross(nn - n2, nx - n2);
    vertex.t = t;
}

// Ranks by own cost plus the cost inherited from removed neighbours, so removals spread out: cost
// 1 with 3 inherited loses to cost 2 with none. The lowest index wins ties, and -1 means nothing
// can be removed.
int CheapestRemovableVertex(const std::vector<OutlinePoint>& points)
{
    int cheapest = -1;
    float best = 0.0f;
    for (int i = 0; i < (int)points.size(); ++i)
    {
        const OutlinePoint& point = points[(size_t)i];
        if (!(point.removalCost >= 0.0f))
            continue;
        const float total = point.removalCost + point.accumulatedCost;
        if (cheapest < 0 || total < best)
        {
            cheapest = i;
            best = total;
        }
    }
    return cheapest;
}

// Solves a + s ab = q + u qr for each edge. For (0,0) to (4,0) against the edge (2,-1) to (2,1),
// the denominator is 8 and s = u = 0.5, a crossing. Near-parallel edges are passed over.
bool SegmentCrossesOutline(const std::vector<OutlinePoint>& points, const Vector2f& a, const Vector2f& b)
{
    const size_t n = points.size();
    const Vector2f ab = b - a;
    for (size_t i = 0; i < n; ++i)
    {
        const Vector2f& q = points[i].position;
        const Vector2f& r = points[(i + 1) % n].position;
        // Edges that share an endpoint with the segment meet it there anyway and would otherwise
        // be reported each time.
        if (q == a || q == b || r == a || r == b)
            continue;
        const Vector2f qr = r - q;
        const float denominator = Cross(ab, qr);
        if (std::fabs(denominator) < 1e-5f)
            continue;
        const double s = (double)Cross(q - a, qr) / (double)denominator;
        const double u = (double)Cross(q - a, ab) / (double)denominator;
        if (s >= 0.0 && s <= 1.0 && u >= 0.0 && u <= 1.0)
            return true;
    }
    return false;
}

bool RemoveCheapestVertex(SpriteOutline& outline)
{
    std::vector<OutlinePoint>& points = outline.points;
    const int n = (int)points.size();
    if (n < 5)
        return false;
    // Every refusal makes one more vertex unremovable, so this ends.
    for (;;)
    {
        const int i = CheapestRemovableVertex(points);
        if (i < 0)
            return false;
        const int ip = Wrap(i - 1, n), in = Wrap(i + 1, n), ipp = Wrap(i - 2, n), inn = Wrap(i + 2, n);
        OutlinePoint& vertex = points[(size_t)i];
        OutlinePoint& prev = points[(size_t)ip];
        OutlinePoint& next = points[(size_t)in];
        if (vertex.side < 1)
        {
            // The three replacement edges are tested while the outline is still unchanged, so a
            // refusal has nothing to undo.
            const Vector2f p2 = prev.position + prev.normal * vertex.t;
            const Vector2f n2 = next.position + next.normal * vertex.t;
            const Vector2f& pp = points[(size_t)ipp].position;
            const Vector2f& nn = points[(size_t)inn].position;
            if (SegmentCrossesOutline(points, pp, p2) || SegmentCrossesOutline(points, p2, n2) ||
                SegmentCrossesOutline(points, n2, nn))
            {
                vertex.removalCost = -1.0f;
                continue;
            }
            prev.position = p2;
            next.position = n2;
            prev.accumulatedCost += vertex.removalCost;
            next.accumulatedCost += vertex.removalCost;
            // Both neighbours have moved, which changes the edges of the next points out as well,
            // so four vertices need new values. The other branch moves nothing and marks only two.
            for (int index : {ipp, ip, in, inn})
                outline.dirtyIndices.push_back(index);
        }
        else
        {
            if (SegmentCrossesOutline(points, prev.position, next.position))
            {
                vertex.removalCost = -1.0f;
                continue;
            }
            prev.accumulatedCost += vertex.removalCost;
            next.accumulatedCost += vertex.removalCost;
            outline.dirtyIndices.push_back(ip);
            outline.dirtyIndices.push_back(in);
        }
        // The erase comes last because the references above point into this vector.
        points.erase(points.begin() + i);
        for (int& index : outline.dirtyIndices)
        {
            // Indices behind the erased point shift down by one. Removing point 0 of 8 marks 6, 7,
            // 1, 2, which become 5, 6, 0, 1.
            if (index > i)
                --index;
        }
        return true;
    }
}

// Clips against one bound after another, feeding the result of each pass to the next. Every point
// is rebuilt, so normals and costs are reset to zero.
void ClipOutlineToBounds(SpriteOutline& outline)
{
    struct Edge
    {
        bool vertical;  // a line x = value, else y = value
        bool keepAbove; // inside when the coordinate is >= value, else <=
        double value;
    };
    const Edge edges[4] = {{true, true, outline.minX}, {true, false, outline.maxX}, {false, true, outline.minY},
                           {false, false, outline.maxY}};
    std::vector<OutlinePoint> points = outline.points;
    for (const Edge& edge : edges)
    {
        if (points.empty())
            break;
        auto inside = [&](const Vector2f& p) {
            const double c = edge.vertical ? p.x : p.y;
            return edge.keepAbove ? c >= edge.value : c <= edge.value;
        };
        // Expects the inside point first. From (1,1) to (5,3) with a limit of x = 3, the slope k
        // is 0.5 and q is 0.5, so the crossing is (3,2).
        auto crossing = [&](const Vector2f& in, const Vector2f& out) {
            const double k = ((double)out.y - in.y) / ((double)out.x - in.x);
            const double q = (double)in.y - (double)in.x * k;
            if (edge.vertical)
                return MakeOutlinePoint((float)edge.value, (float)(q + k * edge.value));
            // A vertical segment has no finite slope, and its crossing simply keeps x.
            if (std::isinf(k) || std::isnan(k))
                return MakeOutlinePoint(in.x, (float)edge.value);
            return MakeOutlinePoint((float)((edge.value - q) / k), (float)edge.value);
        };
        std::vector<OutlinePoint> clipped;
        for (size_t i = 0; i < points.size(); ++i)
        {
            const Vector2f& current = points[i].position;
            const Vector2f& next = points[(i + 1) % points.size()].position;
            const bool currentInside = inside(current), nextInside = inside(next);
            // Each step emits its end point when that lies inside, plus the crossing when the
            // bound is passed. A step wholly outside emits nothing, so the result can be empty.
            if (currentInside && nextInside)
                clipped.push_back(MakeOutlinePoint(next.x, next.y));
            else if (currentInside)
                clipped.push_back(crossing(current, next));
            else if (nextInside)
            {
                clipped.push_back(crossing(next, current));
                clipped.push_back(MakeOutlinePoint(next.x, next.y));
            }
        }
        points.swap(clipped);
    }
    outline.points.swap(points);
}

// Drops points that lie on the segment between their neighbours. From (0,0), (1,0), (2,0), (2,2)
// the point (1,0) goes. At least two points remain.
void RemoveDegenerateOutlinePoints(std::vector<OutlinePoint>& points)
{
    if (points.size() <= 2)
        return;
    size_t i = 0;
    while (i + 2 < points.size())
    {
        // After an erase i stays put, because its new successor has to be tested against the same
        // start.
        if (IsPointNearSegment(points[i + 1].position, points[i].position, points[i + 2].position))
            points.erase(points.begin() + (ptrdiff_t)i + 1);
        else
            ++i;
    }
    // The loop never tests the first or last point as a middle one, so both are checked here
    // across the seam.
    if (points.size() >= 3 && IsPointNearSegment(points[0].position, points.back().position, points[1].position))
        points.erase(points.begin());
    if (points.size() >= 3 &&
        IsPointNearSegment(points.back().position, points[points.size() - 2].position, points[0].position))
        points.pop_back();
}

// Starts from savedPoints each time, so calls with different details do not build on each other.
// Detail 0.25 on 20 points gives a target of 15, and negative or NaN detail counts as 0.
void SimplifyOutline(SpriteOutline& outline, float detail, int mode)
{
    outline.points = outline.savedPoints;
    const int n = (int)outline.points.size();
    const float d = detail >= 0.0f ? std::min(detail, 1.0f) : 0.0f;
    const int target = (int)((float)n * (1.0f - d));
    if (n >= 5)
    {
        if (mode == 1)
            SimplifyByRemoval(outline, target);
        else
            SimplifyBySpans(outline, target);
    }
    // Pushing vertices outward can carry them past the stored bounds. Outlines too small to
    // simplify are clipped too.
    if (outline.kind == kOutlineOuter && mode == 1)
        ClipOutlineToBounds(outline);
}
