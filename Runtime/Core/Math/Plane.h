#pragma once
// Plane as a normal and a distance: the signed distance of p is dot(normal, p) + distance.

#include "Runtime/Core/Math/Vector3.h"

struct Plane
{
    Vector3f normal;
    float distance;

    Plane() = default;
    constexpr Plane(const Vector3f& n, float d) : normal(n), distance(d) {}
    constexpr Plane(float nx, float ny, float nz, float d) : normal(nx, ny, nz), distance(d) {}

    float GetDistanceToPoint(const Vector3f& p) const { return Dot(normal, p) + distance; }
};

static_assert(sizeof(Plane) == 16, "plane arrays are packed 16-byte records");
