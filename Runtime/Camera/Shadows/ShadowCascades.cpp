/*
 * Cuts a shadow range into one, two or four slices along the view and marks on each caster which
 * slices its shadow can reach. SetupShadowCascades is handed a quality level and writes the count,
 * splits, reset spheres and resolution shift into the context. CullShadowCastersPerCascade looks
 * its quality up through GetShadowQuality and clears bits in the casters' masks; the cascade
 * records it reads must already hold their distances and outer spheres.
 */
#include "Runtime/Camera/Shadows/ShadowCascades.h"

#include <limits>

#include "Runtime/Camera/Culling/SceneNode.h"
#include "Runtime/Camera/Shadows/ShadowMapSize.h"
#include "Runtime/Camera/Shadows/ShadowCasterPlanes.h"
#include "Runtime/Camera/Shadows/ShadowRenderContext.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/GfxDevice/VertexLightParams.h"

// The context's own quality wins, then the manager's current level, then a default-constructed
// one, so a reference comes back even when there is no manager.
const QualitySetting& GetShadowQuality(const ShadowRenderContext& context)
{
    if (context.quality)
        return *context.quality;
    static const QualitySetting kDefault;
    QualitySettings* settings = GetQualitySettingsPtr();
    return settings ? settings->GetCurrent() : kDefault;
}

void CalculateCascadeSplits(float nearDistance, float farDistance, int count, float* outDistances,
                            float* outFractions)
{
    if (count != 2 && count != 4)
        count = 1;
    outDistances[0] = nearDistance;
    outFractions[0] = 0.0f;
    outDistances[count] = farDistance;
    outFractions[count] = 1.0f;
    if (count == 4)
    {
        // Each slice is twice as long as the one before: 1, 2, 4 and 8 fifteenths of the range.
        // With near 1 and far 151 the distances are 1, 11, 31, 71 and 151.
        outFractions[1] = 1.0f / 15.0f;
        outFractions[2] = 3.0f / 15.0f;
        outFractions[3] = 7.0f / 15.0f;
    }
    else if (count == 2)
        outFractions[1] = 1.0f / 3.0f;
    for (int i = 1; i < count; ++i)
        outDistances[i] = nearDistance + (farDistance - nearDistance) * outFractions[i];
}

void CullShadowCastersPerCascade(ShadowCasters& casters, const ShadowCascadeInfo* cascades, int cascadeCount,
                                 const Matrix4x4f& lightRotation, const ShadowRenderContext& context)
{
    const QualitySetting& quality = GetShadowQuality(context);
    const bool stableFit = quality.shadowProjection == 1;
    // The masks are left as they came in here; a fresh caster's mask of 1 already names the single
    // cascade.
    if (!stableFit && cascadeCount == 1)
        return;
    const uint32_t all = (1u << cascadeCount) - 1u;
    for (ShadowCaster& caster : casters)
        caster.cascadeMask = all;

    // The stable fit tests a cylinder around the cascade's outer sphere, running along the light.
    // The offset along the light's z is ignored, because a caster far up the light can still throw
    // its shadow into the sphere.
    if (stableFit)
    {
        const Vector3f right = lightRotation.GetAxisX();
        const Vector3f up = lightRotation.GetAxisY();
        for (int c = 0; c < cascadeCount; ++c)
        {
            const ShadowCascadeInfo& cascade = cascades[c];
            // A disabled cascade is skipped, so its bit stays set in the masks.
            if (!cascade.enabled)
                continue;
            for (ShadowCaster& caster : casters)
            {
                const Vector3f delta = caster.worldAABB->GetCenter() - cascade.outerSphereCenter;
                const float x = Dot(delta, right);
                const float y = Dot(delta, up);
                const float reach = Magnitude(caster.worldAABB->GetExtent()) + cascade.outerSphereRadius;
                if (x * x + y * y > reach * reach)
                    caster.cascadeMask &= ~(1u << c);
            }
        }
    }

    if (cascadeCount > 1)
    {
        const ShadowCullData& data = context.cullData;
        const Vector3f lightDirection = lightRotation.GetAxisZ();
        for (int c = 0; c < cascadeCount; ++c)
        {
            const ShadowCascadeInfo& cascade = cascades[c];
            if (!cascade.enabled)
                continue;
            // The range planes moved onto this cascade's slice: the near plane (normal along the
            // view) to the slice's near distance, the far plane (normal against it) to its far one.
            Plane slicePlanes[6];
            for (int i = 0; i < 6; ++i)
                slicePlanes[i] = data.shadowRangePlanes[i];
            // Moving a plane along its normal by s lowers its distance by s. With projectionNear 1
            // and a slice from 11 to 31, the near distance drops by 10; with shadowDistance 151
            // the far distance changes by 31 - 151 = -120, which pulls that plane in.
            slicePlanes[kShadowPlaneNear].distance -= cascade.minViewDistance - data.projectionNear;
            slicePlanes[kShadowPlaneFar].distance += cascade.maxViewDistance - data.shadowDistance;
            // The four side planes are the same for all slices, so they cannot tell one cascade
            // from another.
            const bool excluded[6] = {true, true, true, true, c == 0, c == cascadeCount - 1};
            Plane planes[kMaxShadowCasterPlanes];
            int planeCount = 0;
            CalculateShadowCasterCullingPlanes(slicePlanes, data.clipToWorld, data.eyePosition,
                                               cascade.minViewDistance / data.projectionNear,
                                               cascade.maxViewDistance / data.projectionFar, kLightDirectional,
                                               lightDirection, planes, planeCount, excluded);
            const uint32_t bit = 1u << c;
            for (ShadowCaster& caster : casters)
                if ((caster.cascadeMask & bit) && !IntersectAABBPlaneBounds(*caster.worldAABB, planes, planeCount))
                    caster.cascadeMask &= ~bit;
        }
    }
}

namespace
{
// Renderer types of the OpenGL ES devices, which render a single cascade.
const int kRendererGLES20 = 8;
const int kRendererGLES30 = 11;
const int kRendererGLES30Other = 12;

bool IsOrthographic(const ShadowRenderContext& context)
{
    // A bottom row ending in 0, 1 gives w = 1 at any depth, which a perspective projection does
    // not.
    return context.camera.projection.Get(3, 3) == 1.0f && context.camera.projection.Get(3, 2) == 0.0f;
}
}  // namespace

void SetupShadowCascades(ShadowRenderContext& context, int lightType, int lightResolution,
                         const QualitySetting& quality, int rendererType)
{
    int count = 1;
    if (lightType == kLightDirectional && !IsOrthographic(context))
    {
        // A count read from a file other than 1, 2 or 4 would index past the cascade records.
        count = quality.shadowCascades;
        if (count != 2 && count != 4)
            count = 1;
        if (rendererType == kRendererGLES20 || rendererType == kRendererGLES30 || rendererType == kRendererGLES30Other)
            count = 1;
    }
    context.cascadeCount = count;
    CalculateCascadeSplits(context.camera.nearClip, context.cullData.shadowDistance, count, context.splitDistances,
                           context.splitFractions);
    // Slots past the count keep growing instead of holding old values: one cascade ending at 100
    // is followed by 110, 121 and about 133.1.
    for (int i = count + 1; i <= kMaxShadowCascades; ++i)
    {
        context.splitDistances[i] = context.splitDistances[i - 1] * 1.1f;
        context.splitFractions[i] = context.splitFractions[i - 1] * 1.1f;
    }
    for (int i = 0; i < kMaxShadowCascades; ++i)
        context.splitSpheres[i] = Vector4f(0, 0, 0, -std::numeric_limits<float>::infinity());
    context.resolutionShift = GetShadowResolutionShift(lightResolution);
}
