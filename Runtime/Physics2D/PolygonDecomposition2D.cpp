/*
 * Cuts the area of several contours into convex pieces in two stages. GLU first reports triangles
 * through callbacks that fill one Output, with corners held as indices into its vertices. Those
 * triangles are then merged across shared edges, found through a map of directed edges, and
 * finally turned back into points. Indices rather than coordinates identify corners throughout, so
 * two pieces are neighbours only when they use the same vertices.
 */
#include "Runtime/Physics2D/PolygonDecomposition2D.h"

#include <GL/glu.h>

#include <cstddef>
#include <deque>
#include <unordered_map>

#include "Runtime/Core/BaseTypes.h"

#ifndef CALLBACK
#define CALLBACK
#endif

namespace
{
// The address of a vertex goes through GLU and comes back in OnVertex, where index turns it into a
// position in Output's list.
struct Vertex
{
    GLdouble coords[3];
    int index;
};

struct Output
{
    // Addresses handed to the tessellator must stay put: a deque never moves its elements.
    std::deque<Vertex> vertices;
    // Three entries per triangle, in the order GLU reports them.
    std::vector<int> corners;
    bool failed = false;
};

// Since only separate triangles arrive, the primitive type tells nothing new and the corners
// simply run on in threes.
void CALLBACK OnBegin(GLenum, void*) {}
// Present only so that the tessellator emits separate triangles, never fans or strips.
void CALLBACK OnEdgeFlag(GLboolean, void*) {}
void CALLBACK OnEnd(void*) {}

void CALLBACK OnVertex(void* vertex, void* user)
{
    static_cast<Output*>(user)->corners.push_back(static_cast<Vertex*>(vertex)->index);
}

// Called where edges cross or points coincide. GLU needs a vertex from the caller there and fails
// with an error without this callback. The size is read before the push, so the new index equals
// the new position.
void CALLBACK OnCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* user)
{
    Output& output = *static_cast<Output*>(user);
    output.vertices.push_back(Vertex{{coords[0], coords[1], 0}, int(output.vertices.size())});
    *out = &output.vertices.back();
}

void CALLBACK OnError(GLenum, void* user)
{
    static_cast<Output*>(user)->failed = true;
}

using Piece = std::vector<int>;

// Twice the signed area of the triangle o, a, b, positive for a left turn: (0, 0), (1, 0), (0, 1)
// gives 1.
float Cross(const Vector2f& o, const Vector2f& a, const Vector2f& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Looks at each three consecutive corners, wrapping round at the end, and refuses a right turn.
// Corners on a straight line give 0 and pass. The piece must be counter-clockwise.
bool IsConvex(const Piece& piece, const std::vector<Vector2f>& at)
{
    const size_t n = piece.size();
    for (size_t i = 0; i < n; ++i)
    {
        if (Cross(at[size_t(piece[i])], at[size_t(piece[(i + 1) % n])], at[size_t(piece[(i + 2) % n])]) < 0)
            return false;
    }
    return true;
}

// The union of two counter-clockwise pieces across a shared edge, empty when they share none.
Piece Union(const Piece& a, const Piece& b)
{
    // Two counter-clockwise neighbours run along their common edge in opposite directions, so b is
    // searched for a's edge reversed. For {0, 1, 2} and {0, 2, 3} the edge is 2 to 0 in a and 0 to
    // 2 in b, and the union is {0, 1, 2, 3}.
    for (size_t i = 0; i < a.size(); ++i)
    {
        const int from = a[i], to = a[(i + 1) % a.size()];
        for (size_t j = 0; j < b.size(); ++j)
        {
            if (b[j] != to || b[(j + 1) % b.size()] != from)
                continue;
            Piece merged;
            // a from `to` round to `from`, then b's vertices strictly between `from` and `to`.
            for (size_t k = 0; k < a.size(); ++k)
                merged.push_back(a[(i + 1 + k) % a.size()]);
            for (size_t k = 2; k < b.size(); ++k)
                merged.push_back(b[(j + k) % b.size()]);
            return merged;
        }
    }
    return {};
}
} // namespace

std::vector<ConvexPiece2D> DecomposeOddWinding(const std::vector<std::vector<Vector2f>>& contours, int maxVertices)
{
    Output output;
    for (const auto& contour : contours)
    {
        if (contour.size() < 3)
            continue;
        // All input points are stored before tessellation starts. Vertices that OnCombine adds
        // come after them and leave their indices alone.
        for (const Vector2f& p : contour)
            output.vertices.push_back(Vertex{{p.x, p.y, 0}, int(output.vertices.size())});
    }
    if (output.vertices.empty())
        return {};
    GLUtesselator* tess = gluNewTess();
    if (!tess)
        return {};
    // The DATA variants hand the pointer given to gluTessBeginPolygon to each callback as its last
    // argument, which is how they reach output without a global. GLU takes an untyped function
    // pointer, so the compiler does not check these signatures.
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<void(CALLBACK*)()>(&OnBegin));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<void(CALLBACK*)()>(&OnEdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<void(CALLBACK*)()>(&OnVertex));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<void(CALLBACK*)()>(&OnEnd));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<void(CALLBACK*)()>(&OnCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<void(CALLBACK*)()>(&OnError));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    // A fixed normal saves GLU from deriving one from the points and settles which way round the
    // triangles come.
    gluTessNormal(tess, 0, 0, 1);
    gluTessBeginPolygon(tess, &output);
    // Runs over the stored points across all contours, so this loop must skip the same contours as
    // the one that stored them.
    size_t next = 0;
    for (const auto& contour : contours)
    {
        if (contour.size() < 3)
            continue;
        gluTessBeginContour(tess);
        for (size_t i = 0; i < contour.size(); ++i, ++next)
            gluTessVertex(tess, output.vertices[next].coords, &output.vertices[next]);
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    // After an error the triangles may be incomplete, so none are used and the caller gets an
    // empty list.
    if (output.failed)
        return {};

    std::vector<Vector2f> at;
    at.reserve(output.vertices.size());
    for (const Vertex& v : output.vertices)
        at.push_back(Vector2f(float(v.coords[0]), float(v.coords[1])));
    std::vector<Piece> pieces;
    // Written as i + 2 so that an empty list does not wrap the unsigned size below zero.
    for (size_t i = 0; i + 2 < output.corners.size(); i += 3)
    {
        Piece triangle{output.corners[i], output.corners[i + 1], output.corners[i + 2]};
        // With the normal +z the triangles come counter-clockwise; a degenerate one may not.
        if (Cross(at[size_t(triangle[0])], at[size_t(triangle[1])], at[size_t(triangle[2])]) < 0)
            std::swap(triangle[1], triangle[2]);
        pieces.push_back(triangle);
    }
    // Greedy: each piece in turn absorbs neighbours across its edges while the union stays convex
    // and small enough. Who owns each directed edge is kept in a map, so a neighbour is found
    // without scanning the other pieces.
    std::unordered_map<UInt64, size_t> owner;
    // Packs a directed edge into one number, so 1 to 2 and 2 to 1 have different keys. The step
    // through UInt32 stops a sign from spreading into the upper half.
    auto key = [](int from, int to) { return (UInt64(UInt32(from)) << 32) | UInt32(to); };
    for (size_t p = 0; p < pieces.size(); ++p)
    {
        for (size_t k = 0; k < pieces[p].size(); ++k)
            owner[key(pieces[p][k], pieces[p][(k + 1) % pieces[p].size()])] = p;
    }
    std::vector<bool> alive(pieces.size(), true);
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        if (!alive[i])
            continue;
        // Each merge changes the boundary, so the search starts again from the first edge. It ends
        // because a merge always retires one piece.
        for (bool merged = true; merged;)
        {
            merged = false;
            const Piece& current = pieces[i];
            for (size_t k = 0; k < current.size() && !merged; ++k)
            {
                auto it = owner.find(key(current[(k + 1) % current.size()], current[k]));
                if (it == owner.end() || it->second == i || !alive[it->second])
                    continue;
                // Copied out because the map entry is erased before j is used for the last time.
                const size_t j = it->second;
                // The two ends of the shared edge are counted in both pieces, hence the 2: sizes 6
                // and 4 make 8 and fit the default limit, 6 and 5 make 9 and do not.
                if (int(current.size() + pieces[j].size()) - 2 > maxVertices)
                    continue;
                Piece u = Union(current, pieces[j]);
                if (u.empty() || !IsConvex(u, at))
                    continue;
                // The shared edge is now inside the union, so both of its directions leave the map
                // while current still holds the old corners.
                owner.erase(key(current[k], current[(k + 1) % current.size()]));
                owner.erase(it);
                // The edges taken over from j must name i, or later lookups would find a retired
                // piece and miss this neighbour.
                for (size_t m = 0; m < u.size(); ++m)
                {
                    auto edge = owner.find(key(u[m], u[(m + 1) % u.size()]));
                    if (edge != owner.end())
                        edge->second = i;
                }
                pieces[i] = std::move(u);
                alive[j] = false;
                merged = true;
            }
        }
    }
    std::vector<Piece> kept;
    for (size_t p = 0; p < pieces.size(); ++p)
    {
        if (alive[p])
            kept.push_back(std::move(pieces[p]));
    }
    pieces.swap(kept);
    std::vector<ConvexPiece2D> result;
    result.reserve(pieces.size());
    for (const Piece& piece : pieces)
    {
        ConvexPiece2D points;
        for (int index : piece)
            points.push_back(at[size_t(index)]);
        result.push_back(std::move(points));
    }
    return result;
}
