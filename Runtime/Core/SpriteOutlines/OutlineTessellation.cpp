// Triangles covering the outlines, from GLU's tessellator (non-zero winding, triangles only),
// with nearby vertices merged and every vertex snapped to whole pixels.

#include <GL/glu.h>

#include <cmath>
#include <deque>

#include "Runtime/Core/SpriteOutlines/SpriteOutlineSteps.h"

#ifndef CALLBACK
#define CALLBACK
#endif

namespace
{
// Passed to every callback as user data. It must outlive gluTessEndPolygon, since the tessellator
// holds pointers into vertexStore until then.
struct TessellationOutput
{
    // Addresses handed to the tessellator must stay put: a deque never moves its elements.
    std::deque<Vector2f> vertexStore;
    std::vector<Vector2f> triangleCorners;
    bool failed = false;
};

void CALLBACK OnBegin(GLenum, void*)
{
}

void CALLBACK OnEdgeFlag(GLboolean, void*)
{
    // Present only so that the tessellator emits separate triangles, never fans or strips.
}

// The pointer is one given to gluTessVertex or produced by OnCombine. The position is copied, and
// each three consecutive corners form one triangle.
void CALLBACK OnVertex(void* vertex, void* user)
{
    static_cast<TessellationOutput*>(user)->triangleCorners.push_back(*static_cast<const Vector2f*>(vertex));
}

void CALLBACK OnEnd(void*)
{
}

// Called where edges cross or vertices coincide. The new point goes into the store that holds the
// input vertices, which keeps its address valid, and the blend weights are not needed for a bare
// position.
void CALLBACK OnCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* user)
{
    TessellationOutput& output = *static_cast<TessellationOutput*>(user);
    output.vertexStore.push_back(Vector2f((float)coords[0], (float)coords[1]));
    *out = &output.vertexStore.back();
}

void CALLBACK OnError(GLenum, void* user)
{
    static_cast<TessellationOutput*>(user)->failed = true;
}

// Returns the first vertex within 1e-5 on both axes, so corners shared by triangles get one index.
// The search is linear in the number of vertices.
int FindOrAddVertex(std::vector<Vector2f>& vertices, const Vector2f& position)
{
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        if (std::fabs(vertices[i].x - position.x) <= 1e-5f && std::fabs(vertices[i].y - position.y) <= 1e-5f)
            return (int)i;
    }
    vertices.push_back(position);
    return (int)vertices.size() - 1;
}
} // namespace

// An empty set leaves both vectors as they were passed in. Otherwise they are cleared first, and a
// tessellation error leaves them empty.
void TessellateOutlines(const SpriteOutlineSet& set, std::vector<Vector2f>& vertices, std::vector<int>& indices)
{
    if (set.outlines.empty())
        return;
    vertices.clear();
    indices.clear();
    GLUtesselator* tessellator = gluNewTess();
    if (!tessellator)
        return;
    typedef void(CALLBACK * Callback)();
    gluTessCallback(tessellator, GLU_TESS_BEGIN_DATA, (Callback)&OnBegin);
    gluTessCallback(tessellator, GLU_TESS_EDGE_FLAG_DATA, (Callback)&OnEdgeFlag);
    gluTessCallback(tessellator, GLU_TESS_VERTEX_DATA, (Callback)&OnVertex);
    gluTessCallback(tessellator, GLU_TESS_END_DATA, (Callback)&OnEnd);
    gluTessCallback(tessellator, GLU_TESS_COMBINE_DATA, (Callback)&OnCombine);
    gluTessCallback(tessellator, GLU_TESS_ERROR_DATA, (Callback)&OnError);
    // Relies on the orientation set by the tracer: an outer outline counts +1 and a hole inside it
    // -1, so the hole sums to zero and stays open, while an island within it is filled again.
    gluTessProperty(tessellator, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    // Giving the normal keeps the tessellator from estimating one and fixes which way the
    // triangles turn.
    gluTessNormal(tessellator, 0.0, 0.0, 1.0);

    TessellationOutput output;
    std::vector<std::vector<OutlinePoint>> contours;
    for (const SpriteOutline& outline : set.outlines)
    {
        std::vector<OutlinePoint> points = outline.points;
        // Cleans a copy, so the outlines in the set stay unchanged.
        RemoveDegenerateOutlinePoints(points);
        if (!points.empty())
            contours.push_back(std::move(points));
    }
    // The tessellator keeps the coordinate arrays' addresses until it has finished.
    std::vector<std::vector<GLdouble>> coordinates;
    coordinates.reserve(contours.size());
    gluTessBeginPolygon(tessellator, &output);
    for (const std::vector<OutlinePoint>& contour : contours)
    {
        // Sized once for three doubles per point and never resized, because the tessellator is
        // given addresses inside it.
        coordinates.emplace_back(contour.size() * 3);
        std::vector<GLdouble>& xyz = coordinates.back();
        gluTessBeginContour(tessellator);
        for (size_t i = 0; i < contour.size(); ++i)
        {
            output.vertexStore.push_back(contour[i].position);
            xyz[i * 3] = contour[i].position.x;
            xyz[i * 3 + 1] = contour[i].position.y;
            xyz[i * 3 + 2] = 0.0;
            gluTessVertex(tessellator, &xyz[i * 3], &output.vertexStore.back());
        }
        gluTessEndContour(tessellator);
    }
    gluTessEndPolygon(tessellator);
    gluDeleteTess(tessellator);

    if (!output.failed)
    {
        // Only whole triangles are used: 11 corners would count as 9.
        const size_t corners = output.triangleCorners.size() / 3 * 3;
        for (size_t i = 0; i < corners; ++i)
            indices.push_back(FindOrAddVertex(vertices, output.triangleCorners[i]));
    }
    // Rounding comes after indexing, so the indices stay valid. Vertices at 1.6 and 2.4 both move
    // to 2 yet remain separate entries.
    for (Vector2f& vertex : vertices)
        vertex = Vector2f(std::floor(vertex.x + 0.5f), std::floor(vertex.y + 0.5f));
}
