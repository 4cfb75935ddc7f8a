#pragma once
// The geometry carving cuts with: the 0.01 grid carved vertices live on, the usability test every
// carved polygon must pass, the hull of planes one obstacle box grown by the agent cuts, and the
// clip of a polygon by such a hull. Coordinates are relative to the centre of the tile carved.

#include "Runtime/Core/Math/Vector3.h"

class Matrix4x4f;

struct CarvePlane
{
    Vector3f normal;
    float d;
    float Distance(const Vector3f& point) const { return Dot(normal, point) + d; }
};

// A point lies inside when every plane's distance is at most 0.
struct CarveHull
{
    static constexpr int kMaxPlanes = 12;
    CarvePlane planes[kMaxPlanes];
    int count = 0;
};

// floor(v × 100 + 0.5) × 0.01: half up to the grid, negative values alike.
float CarveQuantize(float value);
Vector3f CarveQuantize(const Vector3f& point);

// A polygon wound as the tile's own (A > 0 in x-z) and not a sliver: A² > D × 1e-8, with D the
// largest squared distance from the first vertex to another.
bool IsUsableCarvePolygon(const Vector3f* vertices, int count);

// The box of the matrix's axes and extents, relative to tileCentre, grown by the agent box
// [-r, r] × [-h, 0] × [-r, r]; a pair of world-axis planes bounds the world box (grown alike) for
// each world axis no box axis lies within 10° of. False (no hull) when an axis has squared
// length below 1e-8.
bool BuildCarveHull(const Matrix4x4f& matrix, const Vector3f& extents, const Vector3f& worldMin,
                    const Vector3f& worldMax, const Vector3f& tileCentre, float radius, float height,
                    CarveHull& out);

// The largest vertex count a clip can produce from a tile polygon (each plane adds at most one).
constexpr int kCarveClipCapacity = 6 + CarveHull::kMaxPlanes + 2;

// The part of the polygon on the inner side of every plane (Sutherland-Hodgman); 0 when none is.
int ClipPolygonByHull(const Vector3f* vertices, int count, const CarveHull& hull, Vector3f* out);
