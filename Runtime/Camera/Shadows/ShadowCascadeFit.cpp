/*
 * Fits an orthographic light camera around one cascade of a directional light's shadow.
 * FitDirectionalCascade cuts the cascade's slice from the camera frustum, measures it along the
 * light's axes, snaps the centre to whole texels and builds the matrices from the result. Stable
 * fit measures a sphere around the slice, the other mode the hull points of slice and receivers.
 * When there is nothing to fit, the cascade is marked disabled and gets harmless matrices.
 */
#include "Runtime/Camera/Shadows/ShadowCascadeFit.h"

#include <cmath>

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Shadows/ShadowRenderContext.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Frustum.h"
#include "Runtime/Core/Math/Matrix4x4.h"

// Halves and shifts each axis, taking clip space -1 to 1 into texture space 0 to 1: -1 becomes 0,
// 0 becomes 0.5 and 1 stays 1.
void GetShadowTextureBiasMatrix(Matrix4x4f& out)
{
    out.SetIdentity();
    out.Get(0, 0) = 0.5f;
    out.Get(1, 1) = 0.5f;
    out.Get(2, 2) = 0.5f;
    out.Get(0, 3) = 0.5f;
    out.Get(1, 3) = 0.5f;
    out.Get(2, 3) = 0.5f;
}

namespace
{
// A zero-length axis, as from a zero scale, gives the fallback and avoids a division by zero.
Vector3f Unit(const Vector3f& v, const Vector3f& fallback)
{
    const float length = Magnitude(v);
    return length > 0.0f ? v / length : fallback;
}

// Resets only the flag and these two matrices; callers must test enabled before using the other
// fields.
void SetInvalid(ShadowCascadeInfo& cascade)
{
    cascade.enabled = false;
    cascade.lightMatrix.SetIdentity();
    cascade.projection.SetOrtho(-1, 1, -1, 1, 0.1f, 10.0f);
}

// Starts inverted, so the first Add sets both ends. A range that got no value has a negative size
// and fails the extent test later.
struct Range
{
    float lo = INFINITY;
    float hi = -INFINITY;
    void Add(float v)
    {
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
    }
};
}  // namespace

// Reads splitFractions at cascadeIndex and the entry after it, so the array needs one entry more
// than there are cascades. The tile sizes are divisors and must not be zero.
void FitDirectionalCascade(const ShadowRenderContext& context, const Light& light, int cascadeIndex,
                           const MinMaxAABB& casterBounds, const MinMaxAABB& receiverBounds, int tileWidth,
                           int tileHeight, ShadowCascadeInfo& cascade)
{
    const ShadowCullData& data = context.cullData;
    const QualitySetting& quality = GetShadowQuality(context);
    const bool stableFit = quality.shadowProjection == 1;
    const float nearDistance = data.projectionNear;
    const float farDistance = data.projectionFar;

    Vector3f corners[kFrustumCornerCount];
    ComputeFrustumCorners(data.clipToWorld, corners);

    // With stable fit the range reaches where the frustum's corner rays leave the shadow sphere.
    float scale = 1.0f;
    if (stableFit)
    {
        const float k = GetShadowSphereOffset(context.camera);
        // Distance travelled along a corner ray per unit of view depth. One far corner stands for
        // all four, as they are equally far from the eye in a symmetric frustum.
        const float r = Magnitude(corners[4] - data.eyePosition) / farDistance;
        const float r2 = r * r;
        if (r2 > 0.0f)
            scale = (k + std::sqrt(k * k + r2 * ((1.0f - k) * (1.0f - k) - k * k))) / r2;
    }
    // Shadow range as a share of the near to far range: near 0.3, far 200, distance 100 and scale
    // 1 give about 0.499.
    const float rangeFraction = (data.shadowDistance * scale - nearDistance) / (farDistance - nearDistance);
    // Written as a negated test so that NaN is rejected too.
    if (!(rangeFraction > 0.00001f))
    {
        SetInvalid(cascade);
        return;
    }

    // Split fractions are relative to the shadow range, so they are rescaled to the whole frustum.
    // With the numbers above, a split at 0.5 becomes about 0.25 and ends at view distance 50.15.
    const float f0 = context.splitFractions[cascadeIndex] * rangeFraction;
    const float f1 = context.splitFractions[cascadeIndex + 1] * rangeFraction;
    Vector3f slice[kFrustumCornerCount];
    ComputeFrustumSlice(corners, f0, f1, slice);
    cascade.minViewDistance = nearDistance + (farDistance - nearDistance) * f0;
    cascade.maxViewDistance = nearDistance + (farDistance - nearDistance) * f1;

    const Matrix4x4f& lightToWorldNoScale = light.GetLocalToWorldMatrix();
    const Vector3f right = Unit(lightToWorldNoScale.GetAxisX(), Vector3f(1, 0, 0));
    const Vector3f up = Unit(lightToWorldNoScale.GetAxisY(), Vector3f(0, 1, 0));
    const Vector3f forward = Unit(lightToWorldNoScale.GetAxisZ(), Vector3f(0, 0, 1));

    // Depth extent over casters and receivers, around a provisional position behind the casters.
    const MinMaxAABB both = AABBUnion(casterBounds, receiverBounds);
    const Vector3f lightPosition =
        casterBounds.GetCenter() - forward * (1.2f * Magnitude(casterBounds.GetExtent()));
    Range depth;
    for (int i = 0; i < 8; ++i)
    {
        // The three bits of i choose max or min per axis: i = 5 takes max x, min y and max z.
        const Vector3f corner((i & 1) ? both.m_Max.x : both.m_Min.x, (i & 2) ? both.m_Max.y : both.m_Min.y,
                              (i & 4) ? both.m_Max.z : both.m_Min.z);
        depth.Add(Dot(corner - lightPosition, forward));
    }

    Range across, along;
    float width = 0.0f, height = 0.0f;
    if (stableFit)
    {
        Vector3f center;
        float radius = 0.0f;
        // The sphere does not change size when the camera turns, so the map's width and its texel
        // size stay constant.
        BoundingSphereOfFrustumCorners(slice, center, radius);
        const float sphereDepth = std::fabs(Dot(center - data.eyePosition, data.viewDirection));
        // Replaces the slice's own end: the sphere bulges past it, so this cascade can serve
        // farther pixels, up to the shadow distance.
        cascade.maxViewDistance = std::min(data.shadowDistance, sphereDepth + radius);
        const Vector3f local = center - lightPosition;
        across.Add(Dot(local, right) - radius);
        across.Add(Dot(local, right) + radius);
        along.Add(Dot(local, up) - radius);
        along.Add(Dot(local, up) + radius);
        depth.Add(Dot(local, forward) - radius);
        depth.Add(Dot(local, forward) + radius);
        cascade.outerSphereCenter = center;
        cascade.outerSphereRadius = radius;
    }
    else
    {
        dynamic_array<Vector3f> hull(kMemTempAlloc);
        FrustumBoxHullPoints(slice, forward, receiverBounds, hull);
        // Without hull points there are no receivers to shadow in this slice.
        if (hull.empty())
        {
            SetInvalid(cascade);
            return;
        }
        for (const Vector3f& p : hull)
        {
            const Vector3f local = p - lightPosition;
            across.Add(Dot(local, right));
            along.Add(Dot(local, up));
            depth.Add(Dot(local, forward));
        }
    }
    width = across.hi - across.lo;
    height = along.hi - along.lo;
    // Half the depth range the light camera must hold. Taken after the range has grown to the
    // stable-fit sphere: the casters' and receivers' range alone, around a centre that the sphere
    // has moved, would leave them outside the light camera's near and far planes.
    const float halfDepth = (depth.hi - depth.lo) * 0.5f;
    // A light camera without extent (a single hull point, everything in one plane across the light)
    // has no projection.
    if (!(width > 0.0f) || !(height > 0.0f) || !(halfDepth > 0.0f))
    {
        SetInvalid(cascade);
        return;
    }

    // The ranges were measured from lightPosition, so adding it back gives a world position.
    Vector3f center = lightPosition + right * ((across.lo + across.hi) * 0.5f) +
                      up * ((along.lo + along.hi) * 0.5f) + forward * ((depth.lo + depth.hi) * 0.5f);
    // Moving the centre by whole texels keeps the map's texels fixed in the world while the camera
    // moves, so shadow edges do not crawl.
    const double texelX = (double)width / (double)tileWidth;
    const double texelY = (double)height / (double)tileHeight;
    // Measured from the world origin, since lightPosition moves with the casters and would give a
    // moving grid. Doubles keep the small remainder exact when coordinates are large.
    const double x = (double)center.x * right.x + (double)center.y * right.y + (double)center.z * right.z;
    const double y = (double)center.x * up.x + (double)center.y * up.y + (double)center.z * up.z;
    // With width 20 and 1024 texels a texel is 0.01953; x = 3.05 leaves a remainder of 0.003125
    // and moves back to texel 156.
    if (texelX > 0.0)
        center = center - right * (float)std::fmod(x, texelX);
    if (texelY > 0.0)
        center = center - up * (float)std::fmod(y, texelY);

    // For halfDepth 10 the light sits 11 behind the centre with near plane 1 and far plane 22,
    // which covers 10 in front of the centre to 11 behind it.
    const Vector3f position = center - forward * (1.1f * halfDepth);
    cascade.lightToWorld.SetPositionAndOrthoNormalBasis(position, right, up, forward);
    InvertMatrix4x4Full(cascade.lightToWorld.m_Data, cascade.worldToLight.m_Data);
    Matrix4x4f flip;
    // The light faces along its positive z, while the projection expects a view down negative z.
    flip.SetScale(Vector3f(1, 1, -1));
    MultiplyMatrices4x4(&flip, &cascade.worldToLight, &cascade.lightMatrix);
    cascade.nearPlane = 0.1f * halfDepth;
    cascade.farPlane = 2.2f * halfDepth;
    cascade.projection.SetOrtho(-width * 0.5f, width * 0.5f, -height * 0.5f, height * 0.5f, cascade.nearPlane,
                                cascade.farPlane);
    Matrix4x4f bias, biasProjection;
    GetShadowTextureBiasMatrix(bias);
    MultiplyMatrices4x4(&bias, &cascade.projection, &biasProjection);
    // Applied to a world point from right to left: light view, projection, then the shift to
    // texture space.
    MultiplyMatrices4x4(&biasProjection, &cascade.lightMatrix, &cascade.worldToShadow);
    cascade.enabled = true;
}
