/*
 * Stores a level's fog, ambient, halo, flare and skybox values and pushes them into global shader
 * and device state. Loading applies fog and the global textures at once, then refreshes the
 * lights' halos and flares. Ambient light is not applied on load; ApplyAmbient has to be called
 * for it. The setters only store, so a change to fog reaches shaders with the next ApplyFog. Class
 * registration also starts up and shuts down the Light class.
 */
#include "Runtime/Camera/Lighting/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Math/ColorRGBAfSerialize.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Serialize/TypeTree/NameConversions.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderState.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Material.h"

CORVA_IMPLEMENT_OBJECT_CLASS(RenderSettings, false)

namespace
{
// The remembered built-in spot cookie: kept for the life of the process, looked up again only
// while it does not resolve.
int s_DefaultSpotCookieID = 0;

// The names keep their full indices, which the property sheet takes as they are;
// BuiltinVectorIndex strips the kind bits for the fog vectors.
struct RenderSettingsNames
{
    ShaderPropertyName lightTexture;
    ShaderPropertyName haloFalloff;
    ShaderPropertyName fogStart, fogEnd, fogDensity, fogColor;
    RenderSettingsNames()
    {
        lightTexture.Init("_LightTextureB0");
        haloFalloff.Init("_HaloFalloff");
        fogStart.Init("corva_FogStart");
        fogEnd.Init("corva_FogEnd");
        fogDensity.Init("corva_FogDensity");
        fogColor.Init("corva_FogColor");
    }
};

const RenderSettingsNames& Names()
{
    static const RenderSettingsNames names;
    return names;
}

int BuiltinVectorIndex(const ShaderPropertyName& name)
{
    return (int)((UInt32)name.index & ~(UInt32)kShaderPropertyKindMask);
}

ColorRGBAf ToActiveColorSpace(const ColorRGBAf& color)
{
    return GetActiveColorSpace() == kLinearColorSpace ? GammaToLinearSpace(color) : color;
}

// Does nothing while there is no global property sheet.
void SetGlobalTexture(int id, Texture* texture)
{
    if (Lumacrest::PropertySheet* sheet = Lumacrest::GetGlobalProperties())
        sheet->SetTexture(id, texture);
}
}  // namespace

RenderSettings::RenderSettings(int memoryLabel, ObjectCreationMode mode) : LevelGameManager(memoryLabel, mode) {}

// The call order is the stored layout. The base class comes last here, after the class's own
// fields.
template <class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Fog, "m_Fog", 0x800);
    // m_Fog is a bool, so padding follows it to bring the colour to an aligned offset.
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor", 0x800);
    transfer.Transfer(m_FogMode, "m_FogMode", 0x800);
    transfer.Transfer(m_FogDensity, "m_FogDensity", 0x800);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", 0x800);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", 0x800);
    transfer.Transfer(m_AmbientLight, "m_AmbientLight", 0x800);
    transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", 0x800);
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_FlareFadeSpeed, "m_FlareFadeSpeed");
    transfer.Transfer(m_HaloTexture, "m_HaloTexture");
    transfer.Transfer(m_SpotCookie, "m_SpotCookie");
    Super::Transfer(transfer);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(RenderSettings)

void RenderSettings::ResetToDefaults()
{
    // The values match the member initialisers in the header, and both need the same edit. The
    // skybox, halo texture and spot cookie references are not reset here.
    Super::ResetToDefaults();
    m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_FogDensity = 0.01f;
    m_Fog = false;
    m_FogMode = 3;
    m_AmbientLight = ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
}

// Only density and halo strength are clamped. The fog start and end are left as stored, even if
// they are reversed.
void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_FogDensity = std::clamp(m_FogDensity, 0.0f, 1.0f);
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0f, 1.0f);
}

// The base class runs first, then global state is replaced with this level's. All of it happens
// before the lights are refreshed, since they read the strengths of these settings.
void RenderSettings::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    SetGlobalTexture(Names().lightTexture.index, GetAttenuationTexture());
    ApplyFog();
    ApplyHaloTexture();
    // Passing 0 drops every fixed-function light, so none set up earlier carries over into this
    // level.
    GetGfxDevice().DisableLights(0);
    // Halos and flares take their strengths from here: a freshly loaded level's lights redo them.
    if ((mode & 1) == 0)
    {
        std::vector<Object*> lights;
        FindAllDerivedObjects(Light::ClassID, &lights, 0);
        for (Object* object : lights)
        {
            Light* light = static_cast<Light*>(object);
            light->RefreshHalo();
            light->RefreshFlare();
        }
    }
}

// With fog off the shader values are still written, but chosen to have no visible effect: a linear
// start of 10000 and end of 20000, and a density of 0. A shader that computes fog regardless then
// gets none at ordinary distances.
void RenderSettings::ApplyFog()
{
    const int mode = m_Fog ? m_FogMode : 0;
    Lumacrest::SetGlobalFogMode(mode);
    const float start = mode ? m_LinearFogStart : 10000.0f;
    const float end = mode ? m_LinearFogEnd : 20000.0f;
    const float density = mode ? m_FogDensity : 0.0f;
    // Converted on each call, so the stored colour remains in gamma space and a change of colour
    // space needs another ApplyFog.
    const ColorRGBAf color = ToActiveColorSpace(m_FogColor);
    BuiltinShaderParamValues& builtins = GetGfxDevice().GetBuiltinParamValues();
    const RenderSettingsNames& names = Names();
    builtins.SetVectorParam(BuiltinVectorIndex(names.fogStart), Vector4f(start, start, start, start));
    builtins.SetVectorParam(BuiltinVectorIndex(names.fogEnd), Vector4f(end, end, end, end));
    builtins.SetVectorParam(BuiltinVectorIndex(names.fogDensity), Vector4f(density, density, density, density));
    builtins.SetVectorParam(BuiltinVectorIndex(names.fogColor), Vector4f(color.r, color.g, color.b, color.a));
}

// The device receives half the colour, after conversion: in gamma space the default 0.2 arrives as
// 0.1. Alpha is halved too.
void RenderSettings::ApplyAmbient()
{
    const ColorRGBAf color = ToActiveColorSpace(m_AmbientLight);
    const float ambient[4] = {color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, color.a * 0.5f};
    GetGfxDevice().SetAmbient(ambient);
}

float RenderSettings::CalcFogFactor(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    // Distance 100 at density 0.01 gives x = 1 and a factor of 1 - e^-1, about 0.63. Squaring x
    // keeps nearby objects almost clear.
    const float x = distance * m_FogDensity;
    return 1.0f - std::exp(-(x * x));
}

// The level's own halo texture wins; the built-in falloff stands in when none is set or it does
// not resolve.
void RenderSettings::ApplyHaloTexture()
{
    Texture2D* texture = m_HaloTexture.Resolve();
    SetGlobalTexture(Names().haloFalloff.index, texture ? texture : GetHaloFalloffTexture());
}

void RenderSettings::SetSpotCookie(Texture2D* cookie)
{
    m_SpotCookie = PPtr<Texture2D>(cookie);
}

Corva::Material* RenderSettings::GetSkyboxMaterial() const
{
    return m_SkyboxMaterial.Resolve();
}

void RenderSettings::SetSkyboxMaterial(Corva::Material* material)
{
    m_SkyboxMaterial = PPtr<Corva::Material>(material);
}

// Tries the level's cookie, then the remembered built-in one, and only then searches the built-in
// resources. The remembered ID is shared by all instances and survives level changes.
Texture2D* RenderSettings::GetDefaultSpotCookie()
{
    if (Texture2D* cookie = m_SpotCookie.Resolve())
        return cookie;
    if (Texture2D* remembered = PPtr<Texture2D>(s_DefaultSpotCookieID).Resolve())
        return remembered;
    Object* builtin = GetBuiltinResourceManager().GetResource(Texture2D::ClassID, "Soft.psd");
    // An ID is kept instead of a pointer, so if the texture is destroyed the lookup above fails
    // and the resource is fetched again. A failed search stores 0.
    s_DefaultSpotCookieID = builtin ? builtin->GetInstanceID() : 0;
    return static_cast<Texture2D*>(builtin);
}

void RenderSettings::InitializeClass()
{
    // Lets data saved under the field name m_Ambient load into m_AmbientLight.
    RegisterFieldRename("RenderSettings", "m_Ambient", "m_AmbientLight");
    Light::InitializeClass();
}

void RenderSettings::PostInitializeClass()
{
    InitBuiltinTextures();
}

void RenderSettings::CleanupClass()
{
    Light::CleanupClass();
}

RenderSettings* GetRenderSettings()
{
    // The slot may be empty or hold a manager of another class, so the class is checked before the
    // cast.
    GameManager* manager = GetGlobalManagerIfExists(kRenderSettingsSlot);
    if (manager == nullptr || !Object::IsDerivedFrom(manager->GetClassID(), RenderSettings::ClassID))
        return nullptr;
    return static_cast<RenderSettings*>(manager);
}

void RegisterRenderSettingsClass()
{
    // Makes repeated calls harmless: the callbacks are registered once.
    if (!Object::HasClassCallbacks(RenderSettings::ClassID))
        Object::RegisterClassCallbacks(RenderSettings::ClassID, &RenderSettings::RegisterClass,
                                       &RenderSettings::InitializeClass, &RenderSettings::PostInitializeClass,
                                       &RenderSettings::CleanupClass);
}
