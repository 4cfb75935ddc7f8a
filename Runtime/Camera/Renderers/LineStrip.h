#pragma once
// A camera-facing band through points: each point gives two vertices in view space, spread
// across the screen by half the width interpolated along the line, perpendicular to the segment
// that leaves the point (the last point keeps the one that arrives). Joints are not mitred.

#include <cstddef>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"

struct LineStripVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(LineStripVertex) == 24, "a strip vertex is position, colour and one uv");

inline Matrix4x4f IdentityMatrix()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

struct LineParameters
{
    // The draw's vertex memory while one strip is built.
    LineStripVertex* outVertices = nullptr;
    ColorRGBA32 startColor{0, 0, 0, 0};
    ColorRGBA32 endColor{0, 0, 0, 0};
    Matrix4x4f viewMatrix = IdentityMatrix();
    float startWidth = 1.0f;
    float endWidth = 1.0f;
};

// Writes 2 x count vertices at parameters.outVertices; count is at least 2.
void BuildLineStrip(const LineParameters& parameters, const Vector3f* points, size_t count);
