/*
 * Adds up the scene's local and directional lights in a screen-sized light buffer, testing each
 * against the depth and stencil that the camera target already holds. RenderPrepassLights prepares
 * the shared state and passes the lights one by one to RenderPrepassLight, the main light last.
 * For each light the shader values are set first, then its shadows are rendered, then its volume
 * or quad is drawn under a stencil test that picks the pixels it may reach. Rendering shadows
 * changes the render target and matrices and can run scripts, so both are put back and the light
 * is checked again before its draw. Shadow textures come from a pool and go back to it after use,
 * except the main directional light's, which is handed to the caller.
 */
#include "Runtime/Camera/RenderLoops/DeferredLights.h"

#include <cmath>
#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/RenderLoops/DeferredLightVolumes.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Objects/ObjectDefines.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Camera/CameraDeviceSetup.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Camera/RenderLoops/PrepassRenderLoop.h"
#include "Runtime/Camera/RenderLoops/PrepassStencil.h"
#include "Runtime/Camera/RenderLoops/RemovedByScripts.h"
#include "Runtime/Camera/RenderLoops/ForwardShadows.h"
#include "Runtime/Camera/Shadows/ScreenSpaceShadowBlur.h"
#include "Runtime/Camera/Shadows/ShadowKeywords.h"
#include "Runtime/Camera/Shadows/ShadowMap.h"
#include "Runtime/Camera/Shadows/ShadowRenderContext.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Lighting/ShadowCullData.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"

extern "C" const unsigned char corva_builtin_prepass_lighting_shader[];
extern "C" const size_t corva_builtin_prepass_lighting_shader_size;
extern "C" const unsigned char corva_builtin_prepass_collect_shadows_shader[];
extern "C" const size_t corva_builtin_prepass_collect_shadows_shader_size;

namespace
{
// Side length of the stand-alone buffer made when no light has created the real one.
constexpr int kNoLightBufferSize = 16;
// Point filtering makes a read of the light buffer return a single texel, without mixing in the
// light of neighbouring pixels.
constexpr int kFilterPoint = 0;
constexpr int kLightAreaType = 3;

// The lighting and shadow collection materials, made once; main thread only, like the objects.
int s_LightingShader = 0;
int s_LightingMaterial = 0;
int s_CollectShader = 0;
int s_CollectMaterial = 0;

Corva::Material* LightingMaterial()
{
    return PrepassBuiltinMaterial("Hidden/Internal-PrePassLighting", corva_builtin_prepass_lighting_shader,
                                  corva_builtin_prepass_lighting_shader_size, s_LightingShader, s_LightingMaterial);
}

Corva::Material* CollectShadowsMaterial()
{
    return PrepassBuiltinMaterial("Hidden/Internal-PrePassCollectShadows", corva_builtin_prepass_collect_shadows_shader,
                                  corva_builtin_prepass_collect_shadows_shader_size, s_CollectShader,
                                  s_CollectMaterial);
}

// Gives -1 unless the lookup writes an index, which is why the caller tests for >= 0 before it
// sets the matrix.
int MatrixParam(const char* name)
{
    int index = -1;
    FindBuiltinMatrixParam(name, index);
    return index;
}

// Front and back faces get the same settings, because the volumes are drawn with either side
// culled or with none culled at all.
GfxStencilStateDesc StencilDesc(int compare, uint8_t readMask, uint8_t writeMask, int pass, int fail, int depthFail)
{
    GfxStencilStateDesc desc = {};
    desc.enabled = 1;
    desc.readMask = readMask;
    desc.writeMask = writeMask;
    desc.stencilFuncFront = desc.stencilFuncBack = compare;
    desc.stencilPassOpFront = desc.stencilPassOpBack = pass;
    desc.stencilFailOpFront = desc.stencilFailOpBack = fail;
    desc.stencilZFailOpFront = desc.stencilZFailOpBack = depthFail;
    return desc;
}

void SetRasterAndDepth(GfxDevice& device, int cull, int depthFunc)
{
    GfxRasterStateDesc raster = {};
    raster.cullMode = cull;
    device.SetRasterState(device.CreateRasterState(raster));
    GfxDepthStateDesc depth = {};
    // The bound depth is the camera's own. Volumes only test against it; writing would spoil it
    // for the lights and passes that follow.
    depth.depthWrite = 0;
    depth.depthFunc = depthFunc;
    device.SetDepthState(device.CreateDepthState(depth));
}

// A spot light's pyramid; a point light's low-detail sphere up to a quarter of the screen height.
LightVolumeKind ChooseLightVolume(const ActiveLight& active)
{
    if (active.type == kLightSpot)
        return kLightVolumePyramid;
    return active.screenRect.height <= 0.25f ? kLightVolumeIcosahedron : kLightVolumeIcosphere;
}

// A volume that crosses both the near and the far plane can lose front faces to one and back faces
// to the other, so neither side is sure to cover its pixels. The light's screen rectangle is drawn
// instead.
bool DrawsAsQuad(const ActiveLight& active)
{
    return active.type == kLightDirectional || (active.intersectsNear && active.intersectsFar);
}

// The light's volume: a screen quad, a sphere at the light scaled by its range, or the spot pyramid.
void DrawLightVolume(Camera& camera, const ActiveLight& active, const ShaderChannelBindings& channels, bool asQuad)
{
    GfxDevice& device = GetGfxDevice();
    const Light& light = *active.light;
    if (asQuad)
    {
        // The quad needs its own orthographic matrices in viewport units, 0 to 1, so the camera's
        // are saved here and restored before returning.
        const SavedDeviceMatrices saved = SaveDeviceMatrices(device);
        SetupFullscreenOrtho(0.0f, camera.GetFar(), false, device);
        const Rectf& r = active.screenRect;
        // The light pass culls back faces for quads, so the winding of these corners matters.
        const float corners[4][2] = {
            {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
        device.ImmediateBegin(kPrimitiveQuads);
        for (const auto& corner : corners)
        {
            // The normal carries the camera-space ray through the corner, which gets interpolated
            // across the quad. The factor 1.001 puts the point just beyond the near plane.
            const Vector3f ray = camera.ViewportToCameraPoint(Vector3f(corner[0], corner[1], camera.GetNear() * 1.001f));
            device.ImmediateNormal(ray.x, ray.y, ray.z);
            device.ImmediateVertex(corner[0], corner[1], 0.0f);
        }
        device.ImmediateEnd();
        RestoreDeviceMatrices(device, saved);
        return;
    }
    const bool spot = light.GetType() == kLightSpot;
    Mesh* mesh = GetLightVolumeMesh(ChooseLightVolume(active));
    if (mesh == nullptr)
        return;
    const float range = light.GetRange();
    Matrix4x4f matrix;
    if (spot)
    {
        // Dividing by the cotangent multiplies by the tangent of the half angle. A 60 degree spot
        // with range 10 gets x and y scaled by 10 * tan(30), about 5.77, and z by 10, so the
        // pyramid's base at z = 1 lands at the end of the range.
        const float cotangent = 1.0f / std::tan(light.GetSpotAngle() * 0.5f * 3.14159265358979323846f / 180.0f);
        Matrix4x4f scale;
        scale.SetScale(Vector3f(range / cotangent, range / cotangent, range));
        const Matrix4x4f& localToWorld = light.GetLocalToWorldMatrix();
        MultiplyMatrices4x4(&localToWorld, &scale, &matrix);
    }
    else
    {
        const Vector3f position = light.GetWorldPosition();
        // SetScale comes first and the position is then written into elements 12 to 14, the
        // translation. The light's rotation and scale are left out, as a sphere needs only its
        // range.
        matrix.SetScale(Vector3f(range, range, range));
        matrix.m_Data[12] = position.x;
        matrix.m_Data[13] = position.y;
        matrix.m_Data[14] = position.z;
    }
    DrawUtil::DrawMesh(channels, *mesh, matrix, -1);
}

int PropertyID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

GfxStencilStateDesc DisabledStencilDesc()
{
    // The zero initialisation leaves the stencil test off. The masks and the compare function are
    // still filled in, so that the description lets everything through.
    GfxStencilStateDesc desc = {};
    desc.readMask = 255;
    desc.writeMask = 255;
    desc.stencilFuncFront = desc.stencilFuncBack = kFuncAlways;
    return desc;
}

// What every light's shadows are made from: a copy of the camera's shadow cull data with the
// camera's own values, the quality level's shadows setting and the grown receiver bounds. No
// context: the camera culled no shadow casters, so no light is shadowed.
struct DeferredShadowSetup
{
    // Points at a local of RenderPrepassLights, so the setup must not outlive that call.
    ShadowRenderContext* context = nullptr;
    // 0 turns shadows off and 1 forces shadow type 1 on each light; other values leave the light's
    // own type in place.
    int qualityShadows = 0;
    const MinMaxAABB* bounds = nullptr;
};

// Two kinds of index live here: shadowMapTexture names a property for materials and the global
// sheet, while the other three index the device's built-in parameter values. They can't be swapped
// for one another.
struct DeferredShadowNames
{
    int shadowMapTexture, lightShadowData, lightmapFade, world2Shadow;

    DeferredShadowNames()
    {
        shadowMapTexture = PropertyID("_ShadowMapTexture");
        lightShadowData = lightmapFade = world2Shadow = 0;
        FindBuiltinShaderParamByName("_LightShadowData", lightShadowData);
        FindBuiltinShaderParamByName("corva_LightmapFade", lightmapFade);
        FindBuiltinMatrixParam("_World2Shadow", world2Shadow);
    }
};

const DeferredShadowNames& ShadowNames()
{
    // Built on the first call, so the name lookups happen once.
    static const DeferredShadowNames names;
    return names;
}

bool IsEmptyBounds(const MinMaxAABB& box)
{
    // Written as a negated "all in order" test so that a NaN in any coordinate also counts as
    // empty. A box with equal corners is not empty.
    return !(box.m_Min.x <= box.m_Max.x && box.m_Min.y <= box.m_Max.y && box.m_Min.z <= box.m_Max.z);
}

// Pairs the light buffer's colour with the camera target's depth surface, or the back buffer's
// when there is no target. The light draws need that depth and stencil to find the surfaces they
// light.
void BindLightBuffer(RenderTexture* buffer, RenderTexture* cameraTarget)
{
    RenderSurfaceHandle color = buffer->GetColorSurface();
    RenderTexture::SetActiveSurfaces(1, &color,
                                     cameraTarget != nullptr ? cameraTarget->GetDepthSurface()
                                                             : GetGfxDevice().GetBackBufferDepthSurface(),
                                     buffer, 0, -1, 4u);
}

// The directional light's shadow term at every pixel of the view: one full-screen quad through the
// collection material reads the camera depth against the map. The map goes back to the pool; the
// result (blurred for soft shadows where allowed) is a temporary texture of the viewport's size,
// null when none can be had.
RenderTexture* CollectDeferredScreenShadows(Camera& camera, const Light& light, int shadowType, RenderTexture* map)
{
    const DeferredShadowNames& names = ShadowNames();
    RenderBufferManager& pool = GetRenderBufferManager();
    GfxDevice& device = GetGfxDevice();
    // The keywords for reading the map itself have to be in place before the collection pass is
    // set below. They are switched again once the screen texture is ready for the lighting pass.
    SetShadowKeywords(kLightDirectional, shadowType, false, false);
    Corva::Material* material = CollectShadowsMaterial();
    RenderTexture* screen =
        material != nullptr ? pool.GetTempBuffer(-1, -1, 0, 0, 0, RenderBufferManager::kReadWriteDefault, 1) : nullptr;
    // On failure both buffers go back to the pool, since the caller gives up the map with this
    // call. The null result makes the caller turn the shadow keywords off.
    if (screen == nullptr || !screen->Create())
    {
        if (screen != nullptr)
            pool.ReleaseTempBuffer(screen);
        pool.ReleaseTempBuffer(map);
        return nullptr;
    }
    RenderTexture::SetActive(screen);
    const float white[4] = {1, 1, 1, 1};
    // White means unshadowed, so if the pass below can't be set the light is drawn without shadows
    // and not left dark.
    device.Clear(kGfxClearColor, white, 1.0f, 0);
    SetupFullscreenOrtho(-1.0f, 100.0f, false, device);
    material->SetTexture(names.shadowMapTexture, map);
    Lumacrest::GetGlobalProperties()->SetTexture(names.shadowMapTexture, map);
    const float farPlane = camera.GetFar();
    if (material->SetPassWithShader(material->GetShader(), 0, 0) != nullptr)
    {
        Matrix4x4f worldToCamera;
        // Identity stays in use when the camera has no game object or transform, so the rays are
        // then left in world space.
        worldToCamera.SetIdentity();
        if (Corva::GameObject* gameObject = camera.GetGameObject())
            if (Transform* transform = gameObject->GetTransform())
                worldToCamera = transform->GetWorldToLocalMatrixNoScale();
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        device.ImmediateBegin(kPrimitiveQuads);
        for (const auto& corner : corners)
        {
            // The view ray to the far plane in the camera's own space (z forward).
            const Vector3f ray =
                worldToCamera.MultiplyPoint3(camera.ViewportToWorldPoint(Vector3f(corner[0], corner[1], farPlane)));
            device.ImmediateNormal(ray.x, ray.y, ray.z);
            device.ImmediateTexCoordAll(corner[0], corner[1], 0.0f);
            device.ImmediateVertex(corner[0], corner[1], 0.1f);
        }
        device.ImmediateEnd();
    }
    // Released only after the quad that samples it has been drawn. The property sheets still refer
    // to the map here; the caller replaces it there with the returned texture.
    pool.ReleaseTempBuffer(map);
    SetShadowKeywords(kLightDirectional, shadowType, true, true);
    // The blur's result replaces screen, so from here on only the returned texture may be used.
    if (shadowType == 2 && UseSoftShadows())
        screen = BlurScreenSpaceShadows(screen, farPlane, light.GetShadows().m_Softness,
                                        light.GetShadows().m_SoftnessFade);
    return screen;
}

// The light's shadows for its draws: its shadow map (a spot light's, or a point light's cube map of
// distances whose light position and range the map's rendering leaves in _LightPositionRange), its
// screen-space shadow texture (a directional light), or null with the no-shadow keywords. The
// light buffer is bound again and the camera's matrices set again when a map was drawn.
RenderTexture* RenderDeferredLightShadows(RenderLoop& loop, const ActiveLight& active, const DeferredShadowSetup& setup,
                                          const GfxStencilState* disabledStencil, Corva::Material& lightingMaterial,
                                          RenderTexture* lightBuffer, RenderTexture* cameraTarget)
{
    const Light& light = *active.light;
    const int type = light.GetType();
    // Nothing has been bound or changed on the device at this point, so this exit needs no
    // restoring, just the keywords that keep the lighting pass from sampling a shadow texture.
    if (setup.context == nullptr || !active.castsShadows || setup.qualityShadows == 0 || setup.bounds == nullptr ||
        IsEmptyBounds(*setup.bounds))
    {
        SetShadowsOffKeywords();
        return nullptr;
    }
    const DeferredShadowNames& names = ShadowNames();
    GfxDevice& device = GetGfxDevice();
    BuiltinShaderParamValues& builtins = device.GetBuiltinParamValues();
    const int shadowType = setup.qualityShadows == 1 ? 1 : light.GetShadows().m_Type;
    SetShadowKeywords(type, shadowType, false, true);
    // Saved before the view matrix is changed, because the shadow rendering below works with
    // matrices of its own.
    const SavedDeviceMatrices saved = SaveDeviceMatrices(device);
    device.SetViewMatrix(loop.worldToCamera.m_Data);
    device.SetStencilState(disabledStencil, 0);
    Matrix4x4f worldToShadow[kMaxShadowCascades];
    // Can run script callbacks, so visible renderers and even this light may be gone when it
    // returns. That is why the cull results are tidied next and the caller checks the light before
    // reading it again.
    RenderTexture* texture = RenderShadowMap(*setup.context, active, *setup.bounds, worldToShadow);
    // The casters' "OnBecameVisible" ran in there: what it removed of the camera's visible renderers is
    // not drawn by the final pass nor by the forward loop after it.
    if (loop.cullResults != nullptr)
        ForgetWhatScriptsRemoved(*loop.cullResults);
    // A light a caster's handler destroyed there gets no map, so nothing below reads it; the caller then
    // draws nothing of it.
    if (texture != nullptr)
    {
        // Holds the light that remains in full shadow: a strength of 0.8 gives 0.2, and a strength
        // of 0 gives 1, which is no darkening.
        builtins.SetVectorParam(names.lightShadowData, Vector4f(1.0f - light.GetShadows().m_Strength, 0, 0, 0));
        // A cube map is looked up by direction: a point light has no matrix into its map.
        if (type != kLightPoint)
            builtins.SetMatrixParam(names.world2Shadow, worldToShadow[0]);
        if (type == kLightDirectional)
        {
            SetCascadeShaderParams(worldToShadow, setup.context->splitDistances, setup.context->splitSpheres);
            // The collection step takes over the shadow map and releases it. What comes back is
            // the screen-space texture, or null, in which case the branch below turns shadows off
            // again.
            texture = CollectDeferredScreenShadows(*loop.camera, light, shadowType, texture);
        }
    }
    if (texture != nullptr)
    {
        SetShadowOffsets(texture);
        lightingMaterial.SetTexture(names.shadowMapTexture, texture);
        Lumacrest::GetGlobalProperties()->SetTexture(names.shadowMapTexture, texture);
    }
    else
        SetShadowsOffKeywords();
    // Needed with or without a texture: the shadow rendering has moved the render target, and the
    // light must be added to the light buffer.
    BindLightBuffer(lightBuffer, cameraTarget);
    RestoreDeviceMatrices(device, saved);
    // The frustum is updated from the matrices just restored, so it has to come after them.
    UpdateDeviceFrustum(device);
    return texture;
}
} // namespace

// Reports the choice that the draw itself makes, through the same two helpers: "quad", or the
// resource name of the mesh.
const char* LightVolumeChoiceName(const ActiveLight& active)
{
    return DrawsAsQuad(active) ? "quad" : LightVolumeResourceName(ChooseLightVolume(active));
}

// The main light's screen-space shadow texture for the caller, else null (any other shadow texture
// goes back to the pool once the light is drawn).
RenderTexture* RenderPrepassLight(PrepassContext& context, const ActiveLight& active, RenderTexture* cameraTarget,
                                  RenderTexture*& inOutLightBuffer, const GfxStencilState* disabledStencil,
                                  const Vector4f& fade, const LightLayerStencilTable& layers, bool dualLightmaps,
                                  const DeferredShadowSetup& shadows, bool isMain)
{
    // The IDs are looked up on the first call and kept for later lights.
    static const int lightPosID = PropertyID("_LightPos");
    static const int lightDirID = PropertyID("_LightDir");
    static const int lightColorID = PropertyID("_LightColor");
    static const int lightTextureID = PropertyID("_LightTexture0");
    static const int attenuationID = PropertyID("_LightTextureB0");
    static const int asQuadID = PropertyID("_LightAsQuad");
    static const int lightMatrixParam = MatrixParam("_LightMatrix0");
    if (active.light == nullptr)
        return nullptr;
    Corva::Material* material = LightingMaterial();
    if (material == nullptr)
        return nullptr;
    RenderLoop& loop = *context.loop;
    Camera& camera = *loop.camera;
    GfxDevice& device = GetGfxDevice();
    const Light& light = *active.light;
    const int type = light.GetType();
    // 0 leads to a single draw for the light. Other values can lead to two, each limited by the
    // stencil to a different set of pixels. Area lights are handled as 2 whatever lightmapping
    // mode they carry.
    const int lightClass = type == kLightAreaType ? 2 : active.lightmappingForRender;
    const bool hdr = camera.GetUsingHDR();

    // The buffer is created by the first light that gets this far and reaches later lights through
    // the reference, so their light adds up in it. If none can be had the light is skipped and the
    // next one tries again.
    if (inOutLightBuffer == nullptr)
    {
        RenderBufferManager* pool = GetRenderBufferManagerPtr();
        RenderTexture* buffer =
            pool != nullptr ? pool->GetTempBuffer(-1, -1, 0, hdr ? device.GetDefaultHDRRTFormat() : 0, 0, 0, 1) : nullptr;
        if (buffer == nullptr)
            return nullptr;
        buffer->SetFilterMode(kFilterPoint);
        buffer->Create();
        BindLightBuffer(buffer, cameraTarget);
        const float white[4] = {1, 1, 1, 1}, black[4] = {0, 0, 0, 0};
        // Black means no light in an HDR buffer and white means no light otherwise. Only colour is
        // cleared, because the depth and stencil bound with it are the camera's and are still
        // needed.
        device.Clear(kGfxClearColor, hdr ? black : white, 1.0f, 0);
        inOutLightBuffer = buffer;
    }
    // The keyword for the light's kind has to be set before the lighting pass is chosen further
    // down.
    light.SetLightKeyword();

    ColorRGBAf colour = light.GetColor();
    if (GetActiveColorSpace() == kLinearColorSpace)
        colour = GammaToLinearSpace(colour);
    // The factor is applied after the colour space conversion, so intensity acts linearly on the
    // result: an intensity of 0.5 gives a scale of 1 and leaves the colour as it is.
    const float scale = 2.0f * light.GetIntensity();
    const Matrix4x4f& worldToLocal = light.GetWorldToLocalMatrix();
    Matrix4x4f lightMatrix = worldToLocal;
    if (type == kLightDirectional)
    {
        Matrix4x4f translate, cookieScale, scaled;
        translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        // Maps light space to cookie coordinates: with a cookie size of 10, a point 5 units to the
        // side gets 5 / 10 + 0.5 = 1, the cookie's edge. A size of 0 gives a scale of 0, so the
        // whole scene reads the cookie's centre instead of dividing by zero.
        const float size = light.GetCookieSize() != 0.0f ? 1.0f / light.GetCookieSize() : 0.0f;
        cookieScale.SetScale(Vector3f(size, size, 0.0f));
        MultiplyMatrices4x4(&cookieScale, &worldToLocal, &scaled);
        MultiplyMatrices4x4(&translate, &scaled, &lightMatrix);
    }
    else if (type == kLightSpot)
    {
        const float cotangent = 1.0f / std::tan(light.GetSpotAngle() * 0.5f * 3.14159265358979323846f / 180.0f);
        Matrix4x4f translate, perspective, flip, a, b;
        translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        perspective.SetPerspectiveCotan(cotangent, 0.0f, light.GetRange());
        flip.SetScale(Vector3f(-0.5f, -0.5f, 1.0f));
        // The steps apply in this order: world to light space, halve and flip x and y, project,
        // then shift by 0.5. Because the shift comes after the projection it is multiplied by w
        // and is still 0.5 once the shader divides.
        MultiplyMatrices4x4(&flip, &worldToLocal, &a);
        MultiplyMatrices4x4(&perspective, &a, &b);
        MultiplyMatrices4x4(&translate, &b, &lightMatrix);
    }
    if (lightMatrixParam >= 0)
        device.GetBuiltinParamValues().SetMatrixParam(lightMatrixParam, lightMatrix);

    Texture* lightTexture = light.GetCookie();
    // Only spot lights fall back to a default cookie. Point and directional lights without one
    // leave the texture unset.
    if (lightTexture == nullptr && type == kLightSpot)
    {
        RenderSettings* settings = GetRenderSettings();
        lightTexture = settings != nullptr ? (Texture*)settings->GetDefaultSpotCookie() : nullptr;
        // Without any spot cookie the cone is lit evenly rather than not at all.
        if (lightTexture == nullptr)
            lightTexture = GetWhiteTexture();
    }

    const bool asQuad = DrawsAsQuad(active);
    Lumacrest::PropertySheet* globals = Lumacrest::GetGlobalProperties();
    // Tells the shader which geometry it gets, since the quad supplies view rays in its normals
    // and the volume meshes do not.
    globals->SetFloat(asQuadID, asQuad ? 1.0f : 0.0f);
    if (lightTexture != nullptr)
    {
        material->SetTexture(lightTextureID, lightTexture);
        globals->SetTexture(lightTextureID, lightTexture);
    }
    const Vector3f position = light.GetWorldPosition();
    const float range = light.GetRange();
    // w is one over the squared range, so squared distance times w runs from 0 at the light to 1
    // at its range. Range 10 gives 0.01, and a point 5 away gets 0.25. A range of 0 gives 0 and
    // avoids the division.
    globals->SetVector(lightPosID, position.x, position.y, position.z, range != 0.0f ? 1.0f / (range * range) : 0.0f);
    // Elements 8 to 10 are the matrix's third column, the light's z axis in world space.
    const Vector3f forward(light.GetLocalToWorldMatrix().m_Data[8], light.GetLocalToWorldMatrix().m_Data[9],
                           light.GetLocalToWorldMatrix().m_Data[10]);
    globals->SetVector(lightDirID, forward.x, forward.y, forward.z, 0.0f);
    globals->SetVector(lightColorID, colour.r * scale, colour.g * scale, colour.b * scale, colour.a * scale);
    material->SetTexture(attenuationID, GetAttenuationTexture());
    // The pass binds these by name from the global sheet (the render settings keep the ramp there
    // too); the material's own values do not reach a shader that declares no properties.
    globals->SetTexture(attenuationID, GetAttenuationTexture());

    RenderTexture* shadowTexture = RenderDeferredLightShadows(loop, active, shadows, disabledStencil, *material,
                                                              inOutLightBuffer, cameraTarget);
    // From here on the light is read again through its reference, which is valid only if the
    // scripts run during shadow rendering did not destroy it. This check must stay ahead of those
    // reads.
    if (IsActiveLightGone(active))
    {
        device.SetStencilState(disabledStencil, 0);
        return nullptr;
    }
    const float shadowStrength = light.GetShadows().m_Strength;

    // Stencil bits of the layers this light must not reach. They are added to the read mask below
    // but not to the reference, so a pixel with one of them set fails the equality test.
    const uint32_t excluded = layers.ExcludedBits(light.GetCullingMask());
    const bool local = type == kLightPoint || type == kLightSpot;
    // Marking counts depth failures on both sides of the volume, so it needs all faces present. A
    // volume cut by the near or far plane would give wrong marks.
    const bool maskPrePass = lightClass == 0 && local && !active.intersectsNear && !active.intersectsFar;
    if (maskPrePass)
    {
        Corva::Material* plain = Corva::Material::GetDefaultMaterial();
        if (const ShaderChannelBindings* channels =
                plain != nullptr ? plain->SetPassWithShader(plain->GetShader(), 0, 0) : nullptr)
        {
            GfxBlendStateDesc blend = {};
            blend.srcBlend = blend.srcBlendAlpha = kBlendOne;
            blend.dstBlend = blend.dstBlendAlpha = kBlendZero;
            // No colour is written: this draw exists for its effect on the stencil alone.
            blend.writeMask = 0;
            device.SetBlendState(device.CreateBlendState(blend), 0.0f);
            SetRasterAndDepth(device, kCullOff, kFuncLEqual);
            // Each face that lies behind the surface inverts the mark bit. A surface inside the
            // volume hides only the back face, so the bit flips once and ends up set. A surface in
            // front of the volume hides both faces, so it flips twice and ends up clear. A surface
            // behind it hides neither and stays clear. Only the mark bit can change, as the write
            // mask holds nothing else.
            device.SetStencilState(device.CreateStencilState(StencilDesc(
                                       excluded != 0 ? kFuncNotEqual : kFuncAlways, 255, kPrepassStencilLightMark,
                                       kStencilOpKeep, kStencilOpKeep, kStencilOpInvert)),
                                   (int)(0xC0u | excluded));
            DrawLightVolume(camera, active, *channels, false);
        }
    }

    // Two draws for light class 2, and for class 1 with dual lightmaps; one draw for class 0, and
    // for class 1 without them.
    const int subPasses = lightClass != 0 && !(lightClass == 1 && !dualLightmaps) ? 2 : 1;
    // The second pass is used for HDR when the shader has one; otherwise the first pass serves
    // both cases.
    const int passIndex = hdr && material->GetShader()->GetRuntimeShader() != nullptr &&
                                  material->GetShader()->GetRuntimeShader()->GetSubShader(0).GetPassCount() >= 2
                              ? 1
                              : 0;
    const DeferredShadowNames& names = ShadowNames();
    BuiltinShaderParamValues& builtins = device.GetBuiltinParamValues();
    for (int k = 0; k < subPasses; ++k)
    {
        // The first draw carries fade.z and fade.w in the shadow data and zeros in the lightmap
        // fade. The second draw swaps this round, so just one of the two fades is active in each.
        const bool plainFade = k == 0 || lightClass == 0;
        builtins.SetVectorParam(names.lightmapFade,
                                Vector4f(fade.x, fade.y, plainFade ? 0.0f : fade.z, plainFade ? 0.0f : fade.w));
        builtins.SetVectorParam(names.lightShadowData, plainFade ? Vector4f(1.0f - shadowStrength, fade.y, fade.z, fade.w)
                                                                 : Vector4f(1.0f - shadowStrength, fade.y, 0.0f, 0.0f));
        const ShaderChannelBindings* channels = material->SetPassWithShader(material->GetShader(), passIndex, 0);
        if (channels == nullptr)
            continue;
        // Class 0 tests only 0x80 and ignores 0x40. The others test both bits: their first draw
        // wants 0xC0, and their second wants 0x80, which means 0x40 clear. The two draws therefore
        // can't light the same pixel twice. The second also reads kPrepassStencilBeyondShadows,
        // which the reference does not include.
        uint32_t readMask = (lightClass == 0 ? 0x80u : 0xC0u) | (k == 1 ? uint32_t(kPrepassStencilBeyondShadows) : 0u) | excluded;
        uint32_t reference = lightClass != 0 && k == 0 ? 0xC0u : 0x80u;
        // Without dual lightmaps class 1 has a single draw, limited to pixels with both bits set.
        if (lightClass == 1 && !dualLightmaps)
            reference = 0xC0u;
        uint32_t writeMask = 0;
        int op = kStencilOpKeep;
        // The light touches only marked pixels, and the mark is zeroed whether the test passes or
        // fails. Covered pixels are then clean for the next light, which relies on inverting from
        // 0. This works because a marked light has just one draw.
        if (maskPrePass)
        {
            readMask |= kPrepassStencilLightMark;
            writeMask |= kPrepassStencilLightMark;
            reference |= kPrepassStencilLightMark;
            op = kStencilOpZero;
        }
        device.SetStencilState(
            device.CreateStencilState(StencilDesc(kFuncEqual, (uint8_t)readMask, (uint8_t)writeMask, op, op, op)),
            (int)reference);
        // With the near plane inside the volume the front faces may be clipped away, so the back
        // faces are drawn where they lie behind the surface. Otherwise the front faces are drawn
        // where they lie in front of it.
        const bool inside = local && active.intersectsNear && !active.intersectsFar;
        SetRasterAndDepth(device, inside ? kCullFront : kCullBack, inside ? kFuncGreater : kFuncLEqual);
        DrawLightVolume(camera, active, *channels, asQuad);
    }
    device.SetStencilState(disabledStencil, 0);
    // Released only after the draws that sample it. The main directional light's texture is kept,
    // and the caller becomes responsible for it.
    if (shadowTexture != nullptr && !(isMain && type == kLightDirectional))
    {
        GetRenderBufferManager().ReleaseTempBuffer(shadowTexture);
        shadowTexture = nullptr;
    }
    return shadowTexture;
}

// Draws the lights into inOutLightBuffer, creating it if it is null. The bounds are enlarged in
// place, so the caller sees the grown box. outScreenShadowTexture is written only when the main
// light yields a screen-space shadow texture, so the caller must set it beforehand. The render
// target is not put back at the end.
void RenderPrepassLights(PrepassContext& context, ActiveLights& lights, RenderTexture* cameraTarget,
                         RenderTexture* depthTexture, RenderTexture* normals, RenderTexture*& inOutLightBuffer,
                         const Vector4f& fade, const LightLayerStencilTable& layers, MinMaxAABB& bounds,
                         RenderTexture*& outScreenShadowTexture)
{
    static const int depthID = PropertyID("_CameraDepthTexture");
    static const int normalsID = PropertyID("_CameraNormalsTexture");
    GfxDevice& device = GetGfxDevice();
    RenderLoop& loop = *context.loop;
    const LightmapSettings* lightmaps = GetLightmapSettings();
    const bool dual = lightmaps != nullptr && lightmaps->GetLightmapsMode() == LightmapSettings::kDualLightmapsMode;
    // A small margin gives flat receiver bounds some thickness, so a single ground plane still has
    // a volume to fit shadows to.
    const Vector3f grow(0.01f, 0.01f, 0.01f);
    bounds.m_Min = bounds.m_Min - grow;
    bounds.m_Max = bounds.m_Max + grow;
    DeferredShadowSetup shadows;
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Without quality settings the value is 0, which turns shadows off for all lights.
    shadows.qualityShadows = quality != nullptr ? quality->GetCurrent().shadows : 0;
    shadows.bounds = &bounds;
    ShadowRenderContext shadowContext;
    if (loop.shadowCullData != nullptr && loop.shadowCullData->cullParameters != nullptr)
    {
        // A copy, so that changes made to the context while shadows render do not reach the loop's
        // own cull data.
        shadowContext.cullData = *loop.shadowCullData;
        if (loop.cullResults != nullptr)
            shadowContext.camera = loop.cullResults->shadowCamera;
        shadows.context = &shadowContext;
    }

    Lumacrest::PropertySheet* globals = Lumacrest::GetGlobalProperties();
    if (GetGraphicsCaps().hasNativeDepthTexture && depthTexture != nullptr && normals != nullptr)
    {
        // Texel size follows the camera target when there is one and otherwise the normals
        // texture, which is why normals must exist for this branch.
        const float texelWidth = cameraTarget != nullptr ? 1.0f / cameraTarget->GetWidth() : 1.0f / normals->GetWidth();
        const float texelHeight =
            cameraTarget != nullptr ? 1.0f / cameraTarget->GetHeight() : 1.0f / normals->GetHeight();
        globals->SetTextureFromID(depthID, depthTexture->GetTextureID(), normals->GetWidth(), normals->GetHeight(),
                                  texelWidth, texelHeight, 1.0f, 1.0f);
    }
    if (normals != nullptr)
        globals->SetTexture(normalsID, normals);

    const bool wireframe = device.GetWireframe();
    // Wireframe would light only the edges of the volumes and quads. The caller's setting is
    // restored at the end.
    device.SetWireframe(false);
    const GfxStencilState* disabled = device.CreateStencilState(DisabledStencilDesc());
    // Saved before the world matrix is replaced, so the restore at the end brings back the
    // caller's matrices.
    const SavedDeviceMatrices saved = SaveDeviceMatrices(device);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrix(identity.m_Data);

    // Every visible light but the main one, then the main light last.
    const int count = (int)lights.lights.size();
    // The main light, when there is one, sits at index 0 and is skipped here. It is drawn after
    // the loop without the visibility test.
    for (int i = lights.hasMainLight ? 1 : 0; i < count; ++i)
        if (lights.lights[i].isVisibleOnScreen)
            RenderPrepassLight(context, lights.lights[i], cameraTarget, inOutLightBuffer, disabled, fade, layers, dual,
                               shadows, false);
    if (lights.hasMainLight && count > 0)
        if (RenderTexture* screenShadows = RenderPrepassLight(context, lights.lights[0], cameraTarget, inOutLightBuffer,
                                                              disabled, fade, layers, dual, shadows, true))
        {
            // The texture is registered with the loop as a temporary and must not be released
            // here, since later passes receive it through outScreenShadowTexture.
            RenderLoop::AddTemporary(loop, screenShadows);
            outScreenShadowTexture = screenShadows;
        }

    // Clears the keywords left by the last light, so that later draws do not pick a shadowed
    // variant by accident.
    SetShadowsOffKeywords();
    device.GetBuiltinParamValues().SetVectorParam(
        ShadowNames().lightmapFade, dual ? fade : Vector4f(fade.x, fade.y, 1.0f, 1.0f));
    device.SetStencilState(disabled, 0);

    // No light made a buffer, so the caller gets a small one filled with the "no light" colour.
    // Its size does not matter because each texel is the same. It stays null only if the pool
    // can't supply one.
    if (inOutLightBuffer == nullptr)
    {
        const bool hdr = context.loop->camera->GetUsingHDR();
        RenderBufferManager* pool = GetRenderBufferManagerPtr();
        RenderTexture* buffer =
            pool != nullptr ? pool->GetTempBuffer(kNoLightBufferSize, kNoLightBufferSize, 0,
                                                  hdr ? device.GetDefaultHDRRTFormat() : 0, 0, 0, 1)
                            : nullptr;
        if (buffer != nullptr)
        {
            RenderTexture::SetActive(buffer);
            const float white[4] = {1, 1, 1, 1}, black[4] = {0, 0, 0, 0};
            // Depth can be cleared here, unlike for the real light buffer, because the camera's
            // depth surface is not bound with this target.
            device.Clear(kGfxClearColor | kGfxClearDepth, hdr ? black : white, 1.0f, 0);
            inOutLightBuffer = buffer;
        }
    }
    RestoreDeviceMatrices(device, saved);
    device.SetWireframe(wireframe);
}
