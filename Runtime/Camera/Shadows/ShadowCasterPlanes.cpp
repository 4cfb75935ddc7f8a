/*
 * Turns a camera frustum and a light into culling planes whose positive side holds the frustum.
 * Each frustum face is first classed as facing the light or not; the facing ones are emitted, and
 * where a facing and a non-facing face meet, MakeShadowEdgePlane adds a plane through their shared
 * edge and along the light. Faces are addressed in ShadowFrustumPlane order throughout, so the
 * plane array, the normal table and the flag arrays must agree on it.
 */
#include "Runtime/Camera/Shadows/ShadowCasterPlanes.h"

#include <cmath>

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Vector3.h"

namespace
{
// Outward normals of the clip cube, which double as corner arithmetic: left plus bottom is (-1,
// -1, 0), the middle of their edge, and subtracting or adding far gives its ends (-1, -1, -1) and
// (-1, -1, 1).
const Vector3f kClipFaceNormals[6] = {Vector3f(-1, 0, 0), Vector3f(1, 0, 0), Vector3f(0, -1, 0),
                                      Vector3f(0, 1, 0),  Vector3f(0, 0, -1), Vector3f(0, 0, 1)};
// Side planes in cyclic order around the view axis: each is adjacent to the next.
const int kSideCycle[4] = {kShadowPlaneLeft, kShadowPlaneBottom, kShadowPlaneRight, kShadowPlaneTop};

Vector3f ClipToWorldPulled(const Matrix4x4f& clipToWorld, const Vector3f& clip, const Vector3f& eye,
                           float nearFraction, float farFraction)
{
    const float* m = clipToWorld.m_Data;
    const float x = m[0] * clip.x + m[4] * clip.y + m[8] * clip.z + m[12];
    const float y = m[1] * clip.x + m[5] * clip.y + m[9] * clip.z + m[13];
    const float z = m[2] * clip.x + m[6] * clip.y + m[10] * clip.z + m[14];
    const float w = m[3] * clip.x + m[7] * clip.y + m[11] * clip.z + m[15];
    Vector3f p(0, 0, 0);
    // A w near zero cannot be divided by, so the point stays at the world origin.
    if (std::fabs(w) > 1e-7f)
        p = Vector3f(x / w, y / w, z / w);
    // A fraction of 1 keeps the point, 0.5 puts it halfway to the eye.
    const float fraction = clip.z < 0.0f ? nearFraction : farFraction;
    return eye + (p - eye) * fraction;
}
}  // namespace

Vector3f GetShadowLightVector(const Light& light)
{
    if (light.GetType() == kLightDirectional)
    {
        const Vector3f axis = light.GetLocalToWorldMatrix().GetAxisZ();
        const float length = Magnitude(axis);
        return length > 0.0f ? axis / length : Vector3f(0, 0, 1);
    }
    return light.GetWorldPosition();
}

bool MakeShadowEdgePlane(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld, const Vector3f& eyePosition,
                         int faceA, int faceB, int faceC, float nearFraction, float farFraction, int lightType,
                         const Vector3f& lightVector, Plane& outPlane)
{
    const Vector3f edge = kClipFaceNormals[faceA] + kClipFaceNormals[faceB];
    const Vector3f p0 =
        ClipToWorldPulled(clipToWorld, edge - kClipFaceNormals[faceC], eyePosition, nearFraction, farFraction);
    const Vector3f p1 =
        ClipToWorldPulled(clipToWorld, edge + kClipFaceNormals[faceC], eyePosition, nearFraction, farFraction);

    Vector3f normal;
    if (lightType == kLightDirectional)
    {
        Vector3f direction = p1 - p0;
        const float length = Magnitude(direction);
        direction = length > 0.0f ? direction / length : Vector3f(0, 0, 0);
        normal = Cross(direction, lightVector);
        const float normalLength = Magnitude(normal);
        // With a unit light vector this length is the sine of the angle between edge and light;
        // below 0.001, about 0.06 degrees, the normal would be mostly rounding noise.
        if (normalLength < 0.001f)
            return false;
        normal = normal / normalLength;
    }
    else
    {
        // Through the light and both end points. Degenerate geometry gives a zero normal, which
        // keeps every caster rather than producing NaN planes.
        normal = Cross(p0 - lightVector, p1 - lightVector);
        const float normalLength = Magnitude(normal);
        normal = normalLength > 0.0f ? normal / normalLength : Vector3f(0, 0, 0);
    }
    outPlane = Plane(normal, -Dot(normal, p0));

    // The order of the end points decides which way the cross product points. The adjoining faces'
    // normals point into the frustum, so a negative dot product means the plane is backwards.
    const Vector3f inward = frustumPlanes[faceA].normal + frustumPlanes[faceB].normal;
    if (Dot(outPlane.normal, inward) < 0.0f)
        outPlane = Plane(-outPlane.normal, -outPlane.distance);
    return true;
}

void CalculateShadowCasterCullingPlanes(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld,
                                        const Vector3f& eyePosition, float nearFraction, float farFraction,
                                        int lightType, const Vector3f& lightVector,
                                        Plane outPlanes[kMaxShadowCasterPlanes], int& outPlaneCount,
                                        const bool excluded[6])
{
    bool facing[6];
    bool usable[6];
    int count = 0;
    for (int i = 0; i < 6; ++i)
    {
        Plane plane = frustumPlanes[i];
        if (lightType == kLightDirectional)
        {
            // Light travelling down, (0, -1, 0), against a bottom plane with normal (0, 1, 0)
            // gives -1: the plane is kept, since nothing below it can shade the frustum. The top
            // plane gives 1 and is dropped, which keeps casters above.
            facing[i] = Dot(plane.normal, lightVector) < 0.0f;
            usable[i] = true;
        }
        else
        {
            const float s = plane.GetDistanceToPoint(lightVector);
            facing[i] = s > -0.01f;
            // Within 0.01 of the plane the light is almost coplanar with the face, too close for
            // its edges to give a dependable plane.
            usable[i] = !(s > -0.01f && s < 0.01f);
            // A light just behind the plane: move the plane back onto the light so that casters
            // between the light and the plane survive.
            if (facing[i] && s < 0.0f)
                plane.distance -= s;
        }
        if (facing[i] && !excluded[i] && count < kMaxShadowCasterPlanes)
            outPlanes[count++] = plane;
    }

    for (int k = 0; k < 4 && count < kMaxShadowCasterPlanes; ++k)
    {
        const int p = kSideCycle[k];
        const int q = kSideCycle[(k + 1) % 4];
        if (excluded[p] || facing[p] == facing[q] || !usable[p] || !usable[q])
            continue;
        // A rejected edge leaves count alone, so the next plane overwrites its slot.
        if (MakeShadowEdgePlane(frustumPlanes, clipToWorld, eyePosition, p, q, kShadowPlaneFar, nearFraction,
                                farFraction, lightType, lightVector, outPlanes[count]))
            ++count;
    }

    const int ends[2] = {kShadowPlaneNear, kShadowPlaneFar};
    for (int e = 0; e < 2; ++e)
    {
        const int n = ends[e];
        if (excluded[n])
            continue;
        for (int k = 0; k < 4 && count < kMaxShadowCasterPlanes; ++k)
        {
            const int s = kSideCycle[k];
            // The neighbour t is at right angles to s, so its axis runs along the edge of n and s;
            // its sign merely swaps the end points.
            const int t = kSideCycle[(k + 1) % 4];
            if (facing[n] == facing[s] || !usable[n] || !usable[s])
                continue;
            if (MakeShadowEdgePlane(frustumPlanes, clipToWorld, eyePosition, n, s, t, nearFraction, farFraction,
                                    lightType, lightVector, outPlanes[count]))
                ++count;
        }
    }
    outPlaneCount = count;
}

void SetupShadowCasterCullingPlanes(const Plane rangePlanes[6], const Matrix4x4f& clipToWorld,
                                    const Vector3f& eyePosition, float nearFraction, float farFraction,
                                    const Light& light, Plane outPlanes[kMaxShadowCasterPlanes], int& outPlaneCount)
{
    const bool none[6] = {};
    CalculateShadowCasterCullingPlanes(rangePlanes, clipToWorld, eyePosition, nearFraction, farFraction,
                                       light.GetType(), GetShadowLightVector(light), outPlanes, outPlaneCount, none);
}
