/*
 * Solves first ray crossings with a box, sphere and capsule centred at the origin, and supplies
 * the quaternion and pose algebra that carries values between frames. The sphere and capsule share
 * one quadratic solver, which the capsule runs once for each cap. A ray that starts inside gives
 * distance 0 and the reversed direction as its normal, and the outputs are written only on a hit.
 * Ray work is in double and narrowed at the end; pose work is in float and expects unit rotations.
 * Nothing keeps state between calls.
 */
#include "Platform/Physics/ShapeGeometry.h"

#include <cmath>
#include <initializer_list>

namespace PhysicsKit
{
namespace
{
// Worked in double: the answers are exact to float precision, which the simulation library's own
// convex casts are not.
struct D3
{
    double x, y, z;
};

D3 ToD(const Vec3& v)
{
    return D3{v.x, v.y, v.z};
}

double Dot(const D3& a, const D3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 Negated(const Vec3& v)
{
    return Vec3{-v.x, -v.y, -v.z};
}

// Solves a*t*t + 2*b*t + c = 0, so b is half the usual linear coefficient and the factors 4 and 2
// drop out. From (0, 0, -5) along +Z with radius 2: a = 1, b = -5, c = 21, disc = 4, t = 3, normal
// (0, 0, -1). When inside is set, normal is left unwritten and the caller must supply one.
bool RaySphereD(const D3& o, const D3& d, double radius, double& t, D3& normal, bool& inside)
{
    // The direction is unit only to float precision; far from the sphere b * b - c cancels, so
    // the quadratic keeps its leading coefficient.
    double a = Dot(d, d);
    double b = Dot(o, d);
    double c = Dot(o, o) - radius * radius;
    inside = c <= 0;
    if (inside)
    {
        t = 0;
        return true;
    }
    double disc = b * b - a * c;
    if (disc < 0)
        return false;
    t = (-b - std::sqrt(disc)) / a;
    // With the origin outside, both roots share a sign, so a negative one means the sphere lies
    // behind the ray.
    if (t < 0)
        return false;
    normal = D3{(o.x + t * d.x) / radius, (o.y + t * d.y) / radius, (o.z + t * d.z) / radius};
    return true;
}
} // namespace

// Clips the ray against three slabs: it is in the box from the latest entry to the earliest exit.
// From (-5, 0, 0) along +X with half extents 1, X gives 4 to 6 and the other axes are skipped, so
// t = 4 with normal (-1, 0, 0).
bool RayBox(const Vec3& origin, const Vec3& direction, const Vec3& halfExtents, float maxDistance, float& t,
            Vec3& normal)
{
    const double o[3] = {origin.x, origin.y, origin.z};
    const double d[3] = {direction.x, direction.y, direction.z};
    const double h[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    double tNear = -INFINITY, tFar = INFINITY;
    int nearAxis = -1;
    double nearSign = 0;
    for (int axis = 0; axis < 3; ++axis)
    {
        // A ray parallel to a slab never crosses its faces, so dividing is pointless: it misses if
        // it starts outside the slab, otherwise this axis sets no limit.
        if (std::fabs(d[axis]) < 1e-12)
        {
            if (o[axis] < -h[axis] || o[axis] > h[axis])
                return false;
            continue;
        }
        double t1 = (-h[axis] - o[axis]) / d[axis];
        double t2 = (h[axis] - o[axis]) / d[axis];
        double sign = -1;  // entering through the -h face
        if (t1 > t2)
        {
            std::swap(t1, t2);
            sign = 1;
        }
        // Strictly greater, so a ray through an edge or corner takes the normal of the lowest axis
        // among the tied ones.
        if (t1 > tNear)
        {
            tNear = t1;
            nearAxis = axis;
            nearSign = sign;
        }
        tFar = std::fmin(tFar, t2);
    }
    if (tNear > tFar || tFar < 0)
        return false;
    // A negative entry with a non-negative exit means the origin is inside; nearAxis stays -1 when
    // no axis had a usable direction component.
    if (tNear < 0 || nearAxis < 0)
    {
        t = 0;
        normal = Negated(direction);
        return true;
    }
    if (tNear > maxDistance)
        return false;
    t = float(tNear);
    normal = Vec3{};
    (&normal.x)[nearAxis] = float(nearSign);
    return true;
}

bool RaySphere(const Vec3& origin, const Vec3& direction, float radius, float maxDistance, float& t, Vec3& normal)
{
    double td;
    D3 n{};
    bool inside;
    if (!RaySphereD(ToD(origin), ToD(direction), radius, td, n, inside))
        return false;
    if (inside)
    {
        t = 0;
        normal = Negated(direction);
        return true;
    }
    if (td > maxDistance)
        return false;
    t = float(td);
    // The point lies on the sphere only to the precision of the ray's float inputs: renormalised.
    double length = std::sqrt(Dot(n, n));
    normal = Vec3{float(n.x / length), float(n.y / length), float(n.z / length)};
    return true;
}

bool RayCapsule(const Vec3& origin, const Vec3& direction, float radius, float halfHeight, float maxDistance,
                float& t, Vec3& normal)
{
    D3 o = ToD(origin), d = ToD(direction);
    double r = radius, hh = halfHeight;
    // Clamping Y to the segment between the cap centres gives the nearest axis point, so one
    // distance test covers cylinder and caps.
    double clampedY = std::fmax(-hh, std::fmin(hh, o.y));
    double dy = o.y - clampedY;
    if (o.x * o.x + dy * dy + o.z * o.z <= r * r)
    {
        t = 0;
        normal = Negated(direction);
        return true;
    }
    double best = INFINITY;
    D3 bestNormal{};
    double a = d.x * d.x + d.z * d.z;
    // A ray along the axis cannot enter through the side wall, and a would be a near-zero divisor;
    // the caps alone decide.
    if (a > 1e-12)
    {
        double b = o.x * d.x + o.z * d.z;
        double c = o.x * o.x + o.z * o.z - r * r;
        double disc = b * b - a * c;
        if (disc >= 0)
        {
            double tc = (-b - std::sqrt(disc)) / a;
            double y = o.y + tc * d.y;
            // The quadratic describes an endless cylinder, so crossings beyond the cap centres are
            // dropped.
            if (tc >= 0 && y >= -hh && y <= hh)
            {
                best = tc;
                bestNormal = D3{(o.x + tc * d.x) / r, 0, (o.z + tc * d.z) / r};
            }
        }
    }
    // Whole spheres can be tested because a ray from outside reaches a sphere's buried half only
    // after entering the capsule elsewhere, at a smaller distance. With radius 1 and halfHeight 2,
    // a ray from (0, 5, 0) straight down gets 2 from the upper cap and 6 from the lower, and keeps
    // 2.
    for (double capY : {hh, -hh})
    {
        double ts;
        D3 n{};
        bool inside;
        D3 local{o.x, o.y - capY, o.z};
        if (RaySphereD(local, d, r, ts, n, inside) && !inside && ts < best)
        {
            best = ts;
            bestNormal = n;
        }
    }
    if (!(best <= maxDistance))
        return false;
    t = float(best);
    double length = std::sqrt(Dot(bestNormal, bestNormal));
    normal = Vec3{float(bestNormal.x / length), float(bestNormal.y / length), float(bestNormal.z / length)};
    return true;
}

// Holds for a unit q only; any other length also distorts the result.
Vec3 Rotate(const Quat& q, const Vec3& v)
{
    // v + 2w(u × v) + 2u × (u × v), u the vector part.
    float cx = q.y * v.z - q.z * v.y, cy = q.z * v.x - q.x * v.z, cz = q.x * v.y - q.y * v.x;
    float ccx = q.y * cz - q.z * cy, ccy = q.z * cx - q.x * cz, ccz = q.x * cy - q.y * cx;
    return Vec3{v.x + 2 * (q.w * cx + ccx), v.y + 2 * (q.w * cy + ccy), v.z + 2 * (q.w * cz + ccz)};
}

// Equals the inverse rotation only while q has unit length.
Quat Conjugate(const Quat& q)
{
    return Quat{-q.x, -q.y, -q.z, q.w};
}

// The product rotates by b first and then by a, so the operands cannot be swapped.
Quat Multiply(const Quat& a, const Quat& b)
{
    return Quat{a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Takes child from parent's frame into the frame parent is given in. With parent at (1, 0, 0)
// turned 90 degrees about Y, a child at (0, 0, 1) lands at (2, 0, 0).
Pose Compose(const Pose& parent, const Pose& child)
{
    Vec3 p = Rotate(parent.rotation, child.position);
    // Renormalised: long chains of products (body frames, principal axes) must stay rotations.
    Quat q = Multiply(parent.rotation, child.rotation);
    float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // An all-zero product is passed on as it is instead of being divided into NaNs.
    if (length > 0)
        q = Quat{q.x / length, q.y / length, q.z / length, q.w / length};
    return Pose{q,
                Vec3{parent.position.x + p.x, parent.position.y + p.y, parent.position.z + p.z}};
}

// Undoes the rotation first, so the position must be turned by the inverse rotation before it is
// negated.
Pose Inverse(const Pose& pose)
{
    Quat inverse = Conjugate(pose.rotation);
    Vec3 p = Rotate(inverse, pose.position);
    return Pose{inverse, Vec3{-p.x, -p.y, -p.z}};
}

// Rejects NaN and infinity in all seven components, but does not check that the rotation has unit
// length.
bool IsFinite(const Pose& pose)
{
    const float values[] = {pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w,
                            pose.position.x, pose.position.y, pose.position.z};
    for (float v : values)
    {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}
} // namespace PhysicsKit
