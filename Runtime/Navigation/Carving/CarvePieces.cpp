/*
 * Cuts a convex area out of a convex polygon by covering the ring between them with triangles,
 * then joins these into larger convex pieces. SubtractConvex first puts a triangle on the edges of
 * Q, then fans from the vertices of Q over the edges of P, sending each through EmitTriangle.
 * MergePieces afterwards tries pairs with MergeCarvePieces, which relies on shared corners being
 * exactly equal; that holds because corners from Q are output on the grid and corners from P
 * unchanged.
 */
#include "Runtime/Navigation/Carving/CarvePieces.h"

#include "Runtime/Navigation/Carving/CarveGeometry.h"

namespace
{
// The x-z cross product of the corner a-b-c, positive where the tile's own polygons turn (the
// sign of the usability test's area).
float Turn(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    // For the x-z points (0,0), (0,1), (1,1) this gives 1 × 1 - 0 × 1 = 1, a proper corner; the
    // reverse order gives -1, and a straight line gives 0.
    return (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
}

bool EmitTriangle(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& qa, const Vector3f& qb,
                  const Vector3f& qc, dynamic_array<CarvePiece>& out)
{
    const Vector3f raw[3] = {a, b, c};
    // The unrounded shape is tested as well, since rounding can give area to a triangle that had
    // none.
    if (!IsUsableCarvePolygon(raw, 3))
        return false;
    CarvePiece piece;
    piece.vertices[0] = qa;
    piece.vertices[1] = qb;
    piece.vertices[2] = qc;
    piece.count = 3;
    if (!IsUsableCarvePolygon(piece.vertices, 3))
        return false;
    out.push_back(piece);
    return true;
}

bool SameVertex(const Vector3f& a, const Vector3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
} // namespace

void SubtractConvex(const Vector3f* p, int m, const Vector3f* q, int k, dynamic_array<CarvePiece>& out)
{
    // With no inside part nothing is output, not even P itself.
    if (m < 3 || k < 1)
        return;
    dynamic_array<Vector3f> grid(kMemTempAlloc);
    grid.resize_uninitialized((size_t)k);
    for (int i = 0; i < k; ++i)
        grid[(size_t)i] = CarveQuantize(q[i]);
    if (k == 1)
    {
        // A single point has no edges to face, so it fans over every edge of P.
        for (int i = 0; i < m; ++i)
        {
            const int next = (i + 1) % m;
            EmitTriangle(p[i], p[next], q[0], p[i], p[next], grid[0], out);
        }
        return;
    }
    dynamic_array<int> first(kMemTempAlloc), second(kMemTempAlloc);
    first.resize_initialized((size_t)k, -1);
    second.resize_initialized((size_t)k, -1);
    dynamic_array<UInt8> used(kMemTempAlloc);
    used.resize_initialized((size_t)m, 0);
    // Each edge of Q, walked backwards, faces the vertex of P farthest beyond it.
    for (int w = 0; w < k; ++w)
    {
        const int before = (w + k - 1) % k;
        const Vector3f& a = q[w];
        const Vector3f& b = q[before];
        int best = -1;
        float bestValue = 0;
        for (int i = 0; i < m; ++i)
        {
            const float value = (b.z - a.z) * (p[i].x - a.x) - (b.x - a.x) * (p[i].z - a.z);
            // This is Turn(a, b, p[i]), positive only outside Q. For Q from (4,4) to (6,6) in a
            // square P from (0,0) to (10,10), the edge at x = 4 gives 8 for vertices at x = 0 and
            // -12 at x = 10. On a tie the lower index wins.
            if (value > bestValue)
            {
                bestValue = value;
                best = i;
            }
        }
        // An edge of Q lying on the border of P has nothing beyond it, so it gets no triangle and
        // its entries stay -1.
        if (best < 0)
            continue;
        // first[v] is the vertex faced by the edge arriving at q[v], second[v] the one faced by
        // the edge leaving it.
        first[(size_t)w] = best;
        second[(size_t)before] = best;
        EmitTriangle(a, b, p[best], grid[(size_t)w], grid[(size_t)before], p[best], out);
    }
    // Each vertex of Q fans over the edges of P between the vertices its two edges faced.
    for (int v = 0; v < k; ++v)
    {
        const int from = first[(size_t)v];
        const int to = second[(size_t)v];
        if (from >= 0)
        {
            int i = from;
            // The step limit ends the walk when the other end is -1. An edge already used is
            // stepped over, while an unusable triangle stops the walk and leaves its edge free for
            // another vertex of Q.
            for (int steps = 0; i != to && steps < m; ++steps)
            {
                const int next = (i + 1) % m;
                if (!used[(size_t)i])
                {
                    if (!EmitTriangle(p[i], p[next], q[v], p[i], p[next], grid[(size_t)v], out))
                        break;
                    used[(size_t)i] = 1;
                }
                i = next;
            }
        }
        // The walk back from the other end reaches edges the forward walk stopped short of; used
        // keeps an edge from being covered twice.
        if (to >= 0)
        {
            int i = to;
            for (int steps = 0; i != from && steps < m; ++steps)
            {
                const int previous = (i + m - 1) % m;
                if (!used[(size_t)previous])
                {
                    if (!EmitTriangle(p[previous], p[i], q[v], p[previous], p[i], grid[(size_t)v], out))
                        break;
                    used[(size_t)previous] = 1;
                }
                i = previous;
            }
        }
    }
}

bool MergeCarvePieces(const CarvePiece& a, const CarvePiece& b, CarvePiece& merged)
{
    const int na = a.count, nb = b.count;
    // The shared edge's two ends are counted once: two quads give 4 + 4 - 2 = 6 and may merge, a
    // quad and a pentagon give 7 and may not.
    if (na < 3 || nb < 3 || na + nb - 2 > CarvePiece::kMaxVertices)
        return false;
    for (int i = 0; i < na; ++i)
    {
        const Vector3f& ai = a.vertices[i];
        const Vector3f& ai1 = a.vertices[(i + 1) % na];
        for (int c = 0; c < nb; ++c)
        {
            const int cb = (c + nb - 1) % nb;
            // Both pieces wind the same way, so B runs the shared edge in the opposite direction.
            if (!SameVertex(ai, b.vertices[c]) || !SameVertex(ai1, b.vertices[cb]))
                continue;
            // The joints: at Ai the corner (A[i-1], Ai, B[c+1]) and at Ai+1 (B[c-2], Ai+1, A[i+2]).
            const Vector3f& aBefore = a.vertices[(i + na - 1) % na];
            const Vector3f& aAfter = a.vertices[(i + 2) % na];
            const Vector3f& bAfter = b.vertices[(c + 1) % nb];
            const Vector3f& bBefore = b.vertices[(c + nb - 2) % nb];
            // The first shared edge found decides; a joint that is straight or bends inwards ends
            // the attempt.
            if (!(Turn(aBefore, ai, bAfter) > 0) || !(Turn(bBefore, ai1, aAfter) > 0))
                return false;
            CarvePiece result;
            // A gives all its corners but Ai, starting at Ai+1; B then gives all but its copy of
            // Ai+1, starting with Ai.
            for (int j = 0; j < na - 1; ++j)
                result.vertices[result.count++] = a.vertices[(i + 1 + j) % na];
            for (int j = 0; j < nb - 1; ++j)
                result.vertices[result.count++] = b.vertices[(c + j) % nb];
            for (int j = 0; j < result.count; ++j)
            {
                const Vector3f& p0 = result.vertices[(j + result.count - 1) % result.count];
                const Vector3f& p1 = result.vertices[j];
                const Vector3f& p2 = result.vertices[(j + 1) % result.count];
                if (!(Turn(p0, p1, p2) > 0))
                    return false;
            }
            merged = result;
            return true;
        }
    }
    return false;
}

void MergePieces(dynamic_array<CarvePiece>& pieces)
{
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        // Counting down keeps the remaining indices valid after an erase. A piece refused earlier
        // is not tried again when piece i grows.
        for (size_t j = pieces.size() - 1; j > i; --j)
        {
            CarvePiece merged;
            if (!MergeCarvePieces(pieces[i], pieces[j], merged))
                continue;
            pieces[i] = merged;
            pieces.erase(pieces.begin() + (std::ptrdiff_t)j);
        }
    }
}
