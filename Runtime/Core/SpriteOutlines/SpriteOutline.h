#pragma once
// Polygon outlines of the opaque regions of a block of sprite pixels (outer boundaries and holes),
// simplified to a chosen detail, and a triangle mesh covering them.

#include <vector>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/SpriteOutlines/CornerGrid.h"

struct OutlinePoint
{
    Vector2f position;
    Vector2f normal;
    // +1: a notch whose removal only adds area; -1: a vertex bulging towards the transparent side.
    int side;
    float accumulatedCost;
    // -1: not removable.
    float removalCost;
    // How far the neighbours are pushed along their normals when this vertex is removed.
    float t;
};
static_assert(sizeof(OutlinePoint) == 32, "the tessellator reads positions with a 32-byte stride");

OutlinePoint MakeOutlinePoint(float x, float y);

enum OutlineKind
{
    kOutlineOuter = '+',
    kOutlineHole = '-',
};

struct SpriteOutline
{
    std::vector<OutlinePoint> points;
    int width = 0;
    int height = 0;
    int kind = kOutlineOuter;
    float area = 0.0f;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    // The straightened, offset outline every simplification starts from.
    std::vector<OutlinePoint> savedPoints;
    std::vector<int> dirtyIndices;
};

struct SpriteOutlineSet
{
    std::vector<SpriteOutline> outlines;
    CornerGrid solidGrid;
    CornerGrid workGrid;
};

// pixels: width x height RGBA pixels, row 0 first. detail: the fraction of points to remove
// (0..1), negative for automatic. mode 1 grows outlines outward while removing vertices; any
// other mode refines by spans.
void GenerateSpriteOutlines(SpriteOutlineSet& set, const UInt8* pixels, int width, int height, float detail,
                            unsigned alphaTolerance, bool holeDetection, unsigned extrude, float offset, int mode);
// A copy of the outline without its degenerate points; an empty outline for an index out of range.
SpriteOutline GetOutlinePath(const SpriteOutlineSet& set, int index);
// Triangles covering every outline, three indices per triangle; outputs untouched without outlines.
void TessellateOutlines(const SpriteOutlineSet& set, std::vector<Vector2f>& vertices, std::vector<int>& indices);
bool GetOutlinesBounds(const SpriteOutlineSet& set, Rectf& bounds);
