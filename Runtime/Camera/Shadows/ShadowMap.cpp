/*
 * Renders the shadow map of one light and works out the matrices that take world positions into
 * it. RenderShadowMap sets up the cascades, borrows a texture from the buffer pool, culls and
 * collects the casters, then passes them to the routine for the light's type, which sets view and
 * projection before each RenderShadowCasters call. Cascade setup comes first because the texture
 * request reads its results, and an exit after the texture is taken must hand it back.
 * SetCascadeShaderParams is a separate step that uploads matrices, split distances and spheres.
 */
#include "Runtime/Camera/Shadows/ShadowMap.h"

#include <cmath>
#include <limits>

#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/Culling/CullingRoutines.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Camera/Shadows/ShadowCascadeFit.h"
#include "Runtime/Camera/Shadows/ShadowCascades.h"
#include "Runtime/Camera/Shadows/ShadowCasterCulling.h"
#include "Runtime/Camera/Shadows/ShadowCasterDraw.h"
#include "Runtime/Camera/Shadows/ShadowMapSize.h"
#include "Runtime/Camera/Shadows/ShadowRenderContext.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Frustum.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Memory/GfxMemoryTracker.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureFormat.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"

namespace
{
// Looked up by name once, so that per-light work does no string searches. All are built-in
// parameter indices except shadowProjectionParams, a property ID for the global property sheet;
// the two kinds are not interchangeable.
struct ShadowShaderNames
{
    int lightPositionRange, lightShadowBias, splitsNear, splitsFar, splitSpheres[4], splitSqRadii;
    int world2Shadow[4];
    int shadowProjectionParams;

    static int Vector(const char* name)
    {
        int index = 0;
        FindBuiltinShaderParamByName(name, index);
        return index;
    }
    static int Matrix(const char* name)
    {
        int index = 0;
        FindBuiltinMatrixParam(name, index);
        return index;
    }

    ShadowShaderNames()
    {
        lightPositionRange = Vector("_LightPositionRange");
        lightShadowBias = Vector("corva_LightShadowBias");
        splitsNear = Vector("_LightSplitsNear");
        splitsFar = Vector("_LightSplitsFar");
        const char* spheres[4] = {"corva_ShadowSplitSpheres0", "corva_ShadowSplitSpheres1",
                                  "corva_ShadowSplitSpheres2", "corva_ShadowSplitSpheres3"};
        for (int i = 0; i < 4; ++i)
            splitSpheres[i] = Vector(spheres[i]);
        splitSqRadii = Vector("corva_ShadowSplitSqRadii");
        const char* matrices[4] = {"corva_World2Shadow", "corva_World2Shadow1", "corva_World2Shadow2",
                                   "corva_World2Shadow3"};
        for (int i = 0; i < 4; ++i)
            world2Shadow[i] = Matrix(matrices[i]);
        ShaderPropertyName property;
        property.Init("_ShadowProjectionParams");
        shadowProjectionParams = property.index;
    }
};

const ShadowShaderNames& Names()
{
    static const ShadowShaderNames names;
    return names;
}

BuiltinShaderParamValues& Builtins()
{
    return GetGfxDevice().GetBuiltinParamValues();
}

void SetShadowProjectionParams(float nearPlane, float farPlane)
{
    // The near distance goes in y and the far one in z. Without a global sheet the call does
    // nothing.
    if (Lumacrest::PropertySheet* globals = Lumacrest::GetGlobalProperties())
        globals->SetVector(Names().shadowProjectionParams, 0.0f, nearPlane, farPlane, 0.0f);
}

// Recognises an inverted box, with min at plus infinity or max at minus infinity on all three
// axes; being infinite on one axis is not enough.
bool IsEmpty(const MinMaxAABB& box)
{
    return (box.m_Min.x == INFINITY && box.m_Min.y == INFINITY && box.m_Min.z == INFINITY) ||
           (box.m_Max.x == -INFINITY && box.m_Max.y == -INFINITY && box.m_Max.z == -INFINITY);
}

// Gives null when the size calculation, the memory budget, the pool or the surface creation fails.
// On success the texture stays taken from the pool until it is released.
RenderTexture* CreateShadowTexture(const ShadowRenderContext& context, const ActiveLight& active, const Light& light)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    ShadowMapRequest request;
    request.lightType = light.GetType();
    request.viewWidth = context.cullData.viewWidth;
    request.viewHeight = context.cullData.viewHeight;
    request.lightRect = &active.screenRect;
    request.resolutionShift = context.resolutionShift;
    request.cascadeCount = context.cascadeCount;
    int width = 0, height = 0;
    if (!CalculateShadowMapSize(request, caps, width, height))
        return nullptr;
    const int format = ChooseShadowMapFormat(request.lightType, caps);
    const bool cube = request.lightType == kLightPoint;
    if (!FitShadowMapToMemoryBudget(width, height, format, cube, caps, GetRegisteredGfxMemory()))
        return nullptr;

    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* texture = pool.GetTempBuffer(width, height, kDepthFormat16, format,
                                                cube ? (uint32_t)RenderBufferManager::kCubeMap : 0u,
                                                RenderBufferManager::kReadWriteLinear, 1);
    if (texture == nullptr)
        return nullptr;
    // This system's devices neither disable shadow-map filtering nor collect shadows in screen
    // space, so only soft shadows on a native map filter bilinearly.
    const bool bilinear = format == kRTFormatShadowMap && light.GetShadows().m_Type == 2;
    // Written both ways, since a pooled texture may carry the filter mode of an earlier use.
    texture->GetSettings().m_FilterMode = bilinear ? 1 : 0;
    texture->ApplySettings();
    // A map the pool hands back still has its surfaces from an earlier frame: made again, they would
    // cost the driver a new texture and its clearing every frame. Each frame clears it before drawing.
    if (!texture->IsCreated() && !texture->Create())
    {
        pool.ReleaseTempBuffer(texture);
        return nullptr;
    }
    return texture;
}

// Wipes the active target, so the texture or face has to be made active first. Depth starts at 1,
// the far end, so a texel no caster covers shadows nothing.
void ClearShadowTarget()
{
    const float white[4] = {1, 1, 1, 1};
    GetGfxDevice().Clear(kGfxClearAll, white, 1.0f, 0);
}

void RenderPointLight(const ShadowRenderContext& context, const Light& light, RenderTexture* texture,
                      ShadowCasters& casters, const ShadowCasterParts& parts)
{
    GfxDevice& device = GetGfxDevice();
    const Vector3f position = light.GetWorldPosition();
    const float range = light.GetRange();
    Builtins().SetVectorParam(Names().lightPositionRange,
                              Vector4f(position.x, position.y, position.z, 1.0f / range));
    // Range 10 gives planes at 0.01 and 10.1; range 0.5 gives 0.005 and 0.505. Scaling the near
    // plane down keeps it in front of the far plane for tiny ranges, and the extra one percent
    // keeps casters right at the range from being clipped.
    const float nearPlane = std::min(0.01f, 0.01f * range);
    const float farPlane = 1.01f * range;
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, nearPlane, farPlane);
    for (int face = 0; face < 6; ++face)
    {
        RenderTexture::SetActive(texture, 0, face);
        ClearShadowTarget();
        Matrix4x4f view;
        GetPointShadowFaceView(face, position, view);
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(view.m_Data);
        SetShadowProjectionParams(nearPlane, farPlane);
        Matrix4x4f viewProjection;
        MultiplyMatrices4x4(&projection, &view, &viewProjection);
        Plane planes[6];
        ExtractFrustumPlanes(viewProjection, planes);
        // Bit 0 serves as the visibility flag of the current face. Each face overwrites the mask
        // before drawing, so cascade 0 then means the casters touching this face.
        for (ShadowCaster& caster : casters)
            caster.cascadeMask = IntersectAABBPlaneBounds(*caster.worldAABB, planes, 4) ? 1u : 0u;
        RenderShadowCasters(0, casters, parts, context);
    }
}

void RenderSpotLight(const ShadowRenderContext& context, const Light& light, RenderTexture* texture,
                     const ShadowCasters& casters, const ShadowCasterParts& parts, Matrix4x4f outWorldToShadow[4])
{
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(texture);
    ClearShadowTarget();
    Matrix4x4f flip, view;
    // The light looks along its local +z while the view looks along -z: a point 5 units ahead, at
    // local z 5, ends at view z -5.
    flip.SetScale(Vector3f(1, 1, -1));
    MultiplyMatrices4x4(&flip, &light.GetWorldToLocalMatrix(), &view);
    // A range of 10 gives 0.4 to 10. The far-to-near ratio stays 25 for any range, at the price of
    // clipping casters nearer than 4% of it.
    const float nearPlane = 0.04f * light.GetRange();
    const float farPlane = light.GetRange();
    Matrix4x4f projection;
    projection.SetPerspectiveCotan(light.GetSpotCotangent(), nearPlane, farPlane);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view.m_Data);
    Builtins().SetVectorParam(Names().lightShadowBias, Vector4f(light.GetShadows().m_Bias, 0, 0, 0));
    Matrix4x4f bias, biasProjection;
    GetShadowTextureBiasMatrix(bias);
    // Factors apply from right to left: world to view, to clip, to texture space. Only element 0
    // is filled, as a spot light has a single view.
    MultiplyMatrices4x4(&bias, &projection, &biasProjection);
    MultiplyMatrices4x4(&biasProjection, &view, &outWorldToShadow[0]);
    SetShadowProjectionParams(nearPlane, farPlane);
    RenderShadowCasters(0, casters, parts, context);
}

// Works in two passes: all cascades are fitted first, because the per-cascade culling takes them
// together to set the casters' mask bits, and then each enabled one draws the casters carrying its
// bit.
void RenderDirectionalLight(ShadowRenderContext& context, const Light& light, RenderTexture* texture,
                            ShadowCasters& casters, const ShadowCasterParts& parts, const MinMaxAABB& casterBounds,
                            const MinMaxAABB& receiverBounds, Matrix4x4f outWorldToShadow[4])
{
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(texture);
    ClearShadowTarget();
    const int count = context.cascadeCount;
    // Two cascades sit side by side and four form a 2 by 2 grid: a 2048 by 2048 map with four
    // cascades has tiles of 1024 by 1024.
    const int columns = count == 2 || count == 4 ? 2 : 1;
    const int rows = count == 4 ? 2 : 1;
    const int width = texture->GetWidth();
    const int height = texture->GetHeight();
    const int tileWidth = width / columns;
    const int tileHeight = height / rows;

    ShadowCascadeInfo cascades[kMaxShadowCascades];
    for (int i = 0; i < count; ++i)
    {
        FitDirectionalCascade(context, light, i, casterBounds, receiverBounds, tileWidth, tileHeight, cascades[i]);
        if (cascades[i].enabled && cascades[i].outerSphereRadius > 0.0f)
        {
            // w holds the squared radius, so 3 is stored as 9 and can be compared with squared
            // distances. A cascade without a sphere leaves the context's entry as it was.
            const Vector3f& c = cascades[i].outerSphereCenter;
            const float r = cascades[i].outerSphereRadius;
            context.splitSpheres[i] = Vector4f(c.x, c.y, c.z, r * r);
        }
    }
    CullShadowCastersPerCascade(casters, cascades, count, light.GetLocalToWorldMatrix(), context);

    for (int i = 0; i < count; ++i)
    {
        const ShadowCascadeInfo& cascade = cascades[i];
        if (!cascade.enabled)
        {
            // Nothing is drawn for this cascade, so its part of the map keeps the cleared depth.
            outWorldToShadow[i].SetIdentity();
            continue;
        }
        device.SetProjectionMatrix(cascade.projection);
        device.SetViewMatrix(cascade.lightMatrix.m_Data);
        // Read back after SetProjectionMatrix, since it is the device's form of the matrix that
        // counts. Element 10 scales view depth, so the product turns the light's bias into this
        // cascade's depth units: -0.02 and a bias of 0.05 give 0.001.
        const float m22 = device.GetDeviceProjectionMatrix()[10];
        Builtins().SetVectorParam(Names().lightShadowBias, Vector4f(-m22 * light.GetShadows().m_Bias, 1, 0, 0));
        SetShadowProjectionParams(cascade.nearPlane, cascade.farPlane);
        const int column = i % columns;
        const int row = i / columns;
        // Shrinks and shifts the 0..1 shadow coordinates into the cascade's tile. Cascade 3 of
        // four lands in column 1, row 1, so 0.5 becomes 0.5 * 0.5 + 0.5 = 0.75 on both axes.
        Matrix4x4f tile;
        tile.SetIdentity();
        tile.Get(0, 0) = 1.0f / columns;
        tile.Get(1, 1) = 1.0f / rows;
        tile.Get(0, 3) = (float)column / columns;
        tile.Get(1, 3) = (float)row / rows;
        MultiplyMatrices4x4(&tile, &cascade.worldToShadow, &outWorldToShadow[i]);
        // A lone map keeps a one-texel border at the cleared depth, so its outermost texels hold
        // no caster; a width of 1024 leaves 1022 to draw in.
        if (count == 1)
            device.SetViewport(1, 1, width - 2, height - 2);
        else
            device.SetViewport(column * tileWidth, row * tileHeight, tileWidth, tileHeight);
        RenderShadowCasters(i, casters, parts, context);
    }
}
}  // namespace

// Moves the light to the origin, then turns the face's axes onto the view axes. The face indexes
// the table directly and must lie in 0..5.
void GetPointShadowFaceView(int face, const Vector3f& lightPosition, Matrix4x4f& outView)
{
    // Per face: forward, right, up.
    static const float kFaces[6][3][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}},
    };
    const float* forward = kFaces[face][0];
    const float* right = kFaces[face][1];
    const float* up = kFaces[face][2];
    Matrix4x4f rotation;
    rotation.SetIdentity();
    for (int c = 0; c < 3; ++c)
    {
        rotation.Get(0, c) = right[c];
        rotation.Get(1, c) = up[c];
        // Negated as the view looks along -z: on face 0 a point 5 units along +x from the light
        // gets view z -5.
        rotation.Get(2, c) = -forward[c];
    }
    Matrix4x4f translation;
    translation.SetTranslate(-lightPosition);
    MultiplyMatrices4x4(&rotation, &translation, &outView);
}

// The caller has to release the returned texture to the pool; null means there is no map to
// sample. The context is changed on the way: its cascade setup and, for directional lights, its
// split spheres. Point lights write no matrix while drawing.
RenderTexture* RenderShadowMap(ShadowRenderContext& context, const ActiveLight& active,
                               const MinMaxAABB& receiverBounds, Matrix4x4f outWorldToShadow[4])
{
    if (IsEmpty(receiverBounds) || active.light == nullptr)
        return nullptr;
    const Light& light = *active.light;
    const QualitySetting& quality = GetShadowQuality(context);
    // -1 leaves the resolution to the quality level the context works with.
    const int storedResolution = light.GetShadows().m_Resolution;
    const int resolution = storedResolution == -1 ? quality.shadowResolution : storedResolution;
    SetupShadowCascades(context, light.GetType(), resolution, quality, GetGfxDevice().GetRenderer());
    // Slots beyond the cascade count are zeroed so that no matrix of an earlier light lingers
    // there.
    for (int i = context.cascadeCount; i < kMaxShadowCascades; ++i)
        outWorldToShadow[i].SetZero();

    // Taken before the culling, so a failure here costs no culling work.
    RenderTexture* texture = CreateShadowTexture(context, active, light);
    if (texture == nullptr)
        return nullptr;

    const ShadowCullData& data = context.cullData;
    // The output holds bare pointers into these arrays, so they must live as long as it does and
    // keep their size once it is filled in. Each is as long as its node list, enough for every
    // node to be visible.
    dynamic_array<int32_t> indices[kCullingListCount] = {
        dynamic_array<int32_t>(kMemTempAlloc), dynamic_array<int32_t>(kMemTempAlloc),
        dynamic_array<int32_t>(kMemTempAlloc), dynamic_array<int32_t>(kMemTempAlloc),
        dynamic_array<int32_t>(kMemTempAlloc)};
    CullingOutput output;
    for (int l = 0; l < kCullingListCount; ++l)
    {
        indices[l].resize_uninitialized(data.cullParameters->nodeLists[l].count);
        output.visible[l].indices = indices[l].data();
        output.visible[l].reserved = data.cullParameters->nodeLists[l].count;
    }
    CullShadowCasters(light, data, false, output);
    // "OnBecameVisible" handlers may destroy or switch off casters (their own or others'): their nodes wait
    // for removal in place, and their renderers, perhaps gone, are neither drawn nor asked anything.
    if (CullingScene* scene = GetCullingScenePtr(); scene && scene->MarkVisible(output))
        DropNodesPendingRemoval(output, data.cullParameters->nodeLists);
    // A handler may have destroyed the light itself: nothing of it may be read any more.
    if (IsActiveLightGone(active))
    {
        GetRenderBufferManager().ReleaseTempBuffer(texture);
        return nullptr;
    }

    ShadowCasters casters(kMemTempAlloc);
    ShadowCasterParts parts(kMemTempAlloc);
    PrepareShadowCasterArrays(casters, parts);
    MinMaxAABB casterBounds;
    CollectShadowCasterParts(light, data, output, casterBounds, casters, parts);
    if (casters.empty())
    {
        GetRenderBufferManager().ReleaseTempBuffer(texture);
        return nullptr;
    }

    GfxDevice& device = GetGfxDevice();
    const bool wireframe = device.GetWireframe();
    // Lines alone would leave holes in the depth. The previous setting is put back after drawing,
    // so no return may slip in between.
    device.SetWireframe(false);
    // Casters can exist while their box is still inverted; the receivers' box then spares the
    // cascade fit infinite extents.
    if (IsEmpty(casterBounds))
        casterBounds = receiverBounds;

    switch (light.GetType())
    {
        case kLightPoint:
            RenderPointLight(context, light, texture, casters, parts);
            break;
        case kLightSpot:
            RenderSpotLight(context, light, texture, casters, parts, outWorldToShadow);
            break;
        default:
            RenderDirectionalLight(context, light, texture, casters, parts, casterBounds, receiverBounds,
                                   outWorldToShadow);
            break;
    }
    device.SetWireframe(wireframe);
    return texture;
}

void SetCascadeShaderParams(const Matrix4x4f worldToShadow[4], const float splitDistances[5],
                            const Vector4f splitSpheres[4])
{
    BuiltinShaderParamValues& values = Builtins();
    const ShadowShaderNames& names = Names();
    // Starts at 1: matrix 0 is not uploaded here.
    for (int i = 1; i < 4; ++i)
        values.SetMatrixParam(names.world2Shadow[i], worldToShadow[i]);
    // Five distances bound four cascades: 0, 10, 30, 60, 100 give near values (0, 10, 30, 60) and
    // far values (10, 30, 60, 100), so component i of both belongs to cascade i.
    values.SetVectorParam(names.splitsNear,
                          Vector4f(splitDistances[0], splitDistances[1], splitDistances[2], splitDistances[3]));
    values.SetVectorParam(names.splitsFar,
                          Vector4f(splitDistances[1], splitDistances[2], splitDistances[3], splitDistances[4]));
    for (int i = 0; i < 4; ++i)
        values.SetVectorParam(names.splitSpheres[i], splitSpheres[i]);
    // Gathers the four squared radii, so a shader can test all spheres in one vector comparison.
    values.SetVectorParam(names.splitSqRadii,
                          Vector4f(splitSpheres[0].w, splitSpheres[1].w, splitSpheres[2].w, splitSpheres[3].w));
}
