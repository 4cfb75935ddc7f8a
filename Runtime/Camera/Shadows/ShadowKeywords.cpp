/*
 * Translates a light's shadow settings into the state of seven global shader keywords, whose names
 * are resolved to indices once and reused. SetShadowsOffKeywords and SetShadowKeywords each write
 * all seven, so neither depends on what the previous light left enabled. The split-sphere choice
 * and UseSoftShadows also follow the current quality level, while the native variant and the
 * depth-shadow test follow the device caps.
 */
#include "Runtime/Camera/Shadows/ShadowKeywords.h"

#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexLightParams.h"
#include "Runtime/Graphics/RenderTextureFormat.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"

namespace
{
ShadowKeywordIndices ResolveNames()
{
    ShadowKeywordIndices k;
    k.off = ShaderKeywordMap::Create("SHADOWS_OFF");
    k.depth = ShaderKeywordMap::Create("SHADOWS_DEPTH");
    k.screen = ShaderKeywordMap::Create("SHADOWS_SCREEN");
    k.cube = ShaderKeywordMap::Create("SHADOWS_CUBE");
    k.soft = ShaderKeywordMap::Create("SHADOWS_SOFT");
    k.splitSpheres = ShaderKeywordMap::Create("SHADOWS_SPLIT_SPHERES");
    k.native = ShaderKeywordMap::Create("SHADOWS_NATIVE");
    ShaderPropertyName projection;
    projection.Init("_ShadowProjectionParams");
    k.shadowProjectionParams = projection.index;
    return k;
}

void SetKeyword(int index, bool on)
{
    if (on)
        g_ShaderKeywords.Enable(index);
    else
        g_ShaderKeywords.Disable(index);
}

// A default level (no shadows, stable fit) stands in while the quality settings are not loaded.
const QualitySetting& CurrentQuality()
{
    static const QualitySetting kDefault;
    QualitySettings* settings = GetQualitySettingsPtr();
    return settings ? settings->GetCurrent() : kDefault;
}
} // namespace

const ShadowKeywordIndices& GetShadowKeywordIndices()
{
    static const ShadowKeywordIndices indices = ResolveNames();
    return indices;
}

void SetShadowsOffKeywords()
{
    const ShadowKeywordIndices& k = GetShadowKeywordIndices();
    g_ShaderKeywords.Enable(k.off);
    for (int index : {k.depth, k.screen, k.cube, k.soft, k.splitSpheres, k.native})
        g_ShaderKeywords.Disable(index);
}

// A directional light (1) with soft shadows (2) and soft shadows enabled, drawn without screen
// space on a device with native maps, ends with depth, soft and native on and with off, screen and
// cube disabled; splitSpheres follows the quality level.
void SetShadowKeywords(int lightType, int shadowType, bool screenSpace, bool softShadowsEnabled)
{
    const ShadowKeywordIndices& k = GetShadowKeywordIndices();
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Cleared up front because only some branches below turn it on again; a point light reaches
    // none of them.
    g_ShaderKeywords.Disable(k.native);
    g_ShaderKeywords.Disable(k.off);
    SetKeyword(k.soft, shadowType == 2 && softShadowsEnabled);
    SetKeyword(k.splitSpheres,
               shadowType != 0 && lightType == kLightDirectional && CurrentQuality().shadowProjection == 1);
    if (screenSpace)
    {
        g_ShaderKeywords.Enable(k.screen);
        g_ShaderKeywords.Disable(k.depth);
        g_ShaderKeywords.Disable(k.cube);
        // A point light's shadows come from a cube map, never from a native comparison.
        if (caps.hasNativeShadowMap && !caps.hasShadowCollectorPass && lightType != kLightPoint)
            g_ShaderKeywords.Enable(k.native);
    }
    else if (lightType == kLightPoint)
    {
        g_ShaderKeywords.Enable(k.cube);
        g_ShaderKeywords.Disable(k.depth);
        g_ShaderKeywords.Disable(k.screen);
    }
    else
    {
        g_ShaderKeywords.Enable(k.depth);
        g_ShaderKeywords.Disable(k.cube);
        g_ShaderKeywords.Disable(k.screen);
        // The flag for faulty native maps concerns spot lights alone; directional lights ignore
        // it.
        if (caps.hasNativeShadowMap && !(lightType == kLightSpot && caps.buggySpotNativeShadowMap))
            g_ShaderKeywords.Enable(k.native);
    }
}

bool SupportsDepthTextureShadows()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Cube rendering is demanded even if no point light is in use, since the answer is for the
    // device, not for one light.
    return caps.shaderCapsLevel >= 20 && caps.hasRenderToTexture &&
           caps.IsRenderTextureFormatSupported(kRTFormatDepth) && caps.hasRenderToCubemap &&
           caps.npotRenderTextureSupport != 0;
}

bool UseSoftShadows()
{
    if (GetGraphicsCaps().disableSoftShadows)
        return false;
    const QualitySetting& quality = CurrentQuality();
    // A distance of zero rules soft shadows out at every level.
    return quality.shadows >= 2 && quality.shadowDistance > 0.0f;
}
