/*
 * Keeps a scene light's serialized settings and derives from them what rendering needs: final
 * colour, spot angle terms, light texture, keyword, halo and the vertex light for the graphics
 * device. Most setters store a value and call Precalc, which rebuilds the derived state; the
 * vertex light is instead marked stale and rebuilt when SetupVertexLight next needs it. Lights
 * link themselves into one LightManager list through a node they own, created and freed by the
 * class callbacks. Halo and flare managers are set from outside and may be null, so their uses are
 * guarded.
 */
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightEffectManagers.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
// Lets CheckConsistency tell cube cookies from flat ones by class ID.
constexpr int kCubemapClassID = 89;
// Owned here: made in InitializeClass and deleted in CleanupClass. The two pointers below are only
// borrowed and are never deleted in this code.
LightManager* s_LightManager = nullptr;
HaloManagerInterface* s_HaloManager = nullptr;
FlareManagerInterface* s_FlareManager = nullptr;

// A black light of range 0 to start from. GetVertexLight leaves some fields unwritten for area
// lights, and those then keep these values.
GfxVertexLight InitialVertexLight()
{
    GfxVertexLight light;
    light.position = Vector4f(0, 0, 0, 1);
    light.spotDirection = Vector4f(0, 0, 1, 1);
    light.color = ColorRGBAf(0, 0, 0, 1);
    light.range = 0.0f;
    light.quadAtten = 0.0f;
    light.spotAngle = 0.0f;
    light.type = kLightDirectional;
    return light;
}

// The cast is unchecked. It holds because the handler is registered for the Light class ID.
void OnTransformChangedHandler(Object* receiver, int, MessageData&)
{
    static_cast<Light*>(receiver)->OnTransformChanged();
}
}  // namespace

Light::Light(int memoryLabel, ObjectCreationMode mode)
    : Behaviour(memoryLabel, mode), m_ListNode(this), m_VertexLight(InitialVertexLight())
{
    m_WorldToLocalMatrix.SetIdentity();
    m_LocalToWorldMatrix.SetIdentity();
}

Light::~Light()
{
    // The node lives inside the light, so the manager's list would point into freed memory if it
    // stayed linked.
    m_ListNode.RemoveFromList();
}

void Light::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Shadows = ShadowSettings();
    m_Color = ColorRGBAf(1, 1, 1, 1);
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    m_Lightmapping = 1;
    // These two match the default angle of 30 degrees: cot(15) = 3.7320508 and 1 / cos(15) =
    // 1.0352762. Change them together with m_SpotAngle.
    m_CotanHalfSpotAngle = 3.7320508f;
    m_InvCosHalfSpotAngle = 1.0352762f;
    m_RenderMode = kLightRenderAuto;
    m_DrawHalo = false;
    m_Type = kLightPoint;
    m_CullingMask = 0xFFFFFFFFu;
}

Texture* Light::GetCookie() const
{
    return m_Cookie.Resolve();
}

void Light::CheckConsistency()
{
    Super::CheckConsistency();
    if (Texture* cookie = m_Cookie.Resolve())
    {
        const bool isCube = Object::IsDerivedFrom(cookie->GetClassID(), kCubemapClassID);
        // A point light needs a cube cookie and every other type a flat one; a mismatch drops the
        // cookie silently. A flat spot cookie must also be square, and that case logs an error.
        if ((m_Type == kLightPoint) != isCube)
            m_Cookie = PPtr<Texture>();
        else if (m_Type == kLightSpot && cookie->GetDataWidth() != cookie->GetDataHeight())
        {
            ErrorStringObject("Spotlight cookies must be square (width and height must be equal)", GetInstanceID());
            m_Cookie = PPtr<Texture>();
        }
    }
    m_Range = std::max(0.0f, m_Range);
    // Keeps the half angle between 0.5 and 89.5 degrees, so neither the sine nor the cosine that
    // Precalc divides by is zero.
    m_SpotAngle = std::clamp(m_SpotAngle, 1.0f, 179.0f);
    m_CookieSize = std::max(0.0f, m_CookieSize);
    m_Shadows.m_Bias = std::clamp(m_Shadows.m_Bias, 0.0f, 10.0f);
    m_Shadows.m_Softness = std::clamp(m_Shadows.m_Softness, 1.0f, 8.0f);
    m_Shadows.m_SoftnessFade = std::clamp(m_Shadows.m_SoftnessFade, 0.1f, 5.0f);
}

// Rebuilds everything derived from the type, cookie, colour, intensity and spot angle, then brings
// halo and flare in line. Call it after changing any of these fields.
void Light::Precalc()
{
    Texture* cookie = m_Cookie.Resolve();
    switch (m_Type)
    {
        case kLightSpot:
            if (cookie)
                m_LightTextureID = cookie->GetInstanceID();
            else
            {
                // A spot light without a cookie uses the default one from the render settings; the
                // ID is 0 if there are no settings or no default.
                RenderSettings* settings = GetRenderSettings();
                Texture2D* fallback = settings ? settings->GetDefaultSpotCookie() : nullptr;
                m_LightTextureID = fallback ? fallback->GetInstanceID() : 0;
            }
            m_LightTextureKind = kLightTextureSpotCookie;
            m_KeywordIndex = kLightKeywordSpot;
            break;
        case kLightDirectional:
            m_LightTextureID = cookie ? cookie->GetInstanceID() : 0;
            m_LightTextureKind = cookie ? kLightTextureDirectionalCookie : kLightTextureNone;
            m_KeywordIndex = cookie ? kLightKeywordDirectionalCookie : kLightKeywordDirectional;
            break;
        case kLightPoint:
            if (cookie)
                m_LightTextureID = cookie->GetInstanceID();
            else
            {
                Texture2D* attenuation = GetAttenuationTexture();
                m_LightTextureID = attenuation ? attenuation->GetInstanceID() : 0;
            }
            m_LightTextureKind = kLightTexturePoint;
            m_KeywordIndex = cookie ? kLightKeywordPointCookie : kLightKeywordPoint;
            break;
        default:
            break;
    }

    // The conversion comes before the intensity is applied: it is not linear, so scaling first
    // would give another brightness.
    ColorRGBAf color = m_Color;
    if (GetActiveColorSpace() == kLinearColorSpace)
        color = GammaToLinearSpace(color);
    m_FinalColor = ColorRGBAf(color.r * m_Intensity, color.g * m_Intensity, color.b * m_Intensity,
                              color.a * m_Intensity);

    // Half the angle in radians: 30 degrees gives 15 degrees, or 0.2618. Doubles limit the
    // rounding error before the results are stored as floats.
    const double halfAngle = double(m_SpotAngle) * 0.5 / 360.0 * 2.0 * 3.14159265358979323846;
    m_CotanHalfSpotAngle = float(std::cos(halfAngle) / std::sin(halfAngle));
    m_InvCosHalfSpotAngle = float(1.0 / std::cos(halfAngle));

    RefreshHalo();
    RefreshFlare();
}

bool Light::IsLitAndActive()
{
    Corva::GameObject* gameObject = GetGameObject();
    return GetEnabled() && gameObject && gameObject->IsActiveInHierarchy();
}

// Makes, updates or removes the halo so that it matches the current state. Handle 0 means there is
// none. An existing handle is reused, so repeated calls do not add halos.
void Light::RefreshHalo()
{
    HaloManagerInterface* halos = s_HaloManager;
    if (m_DrawHalo && halos && IsLitAndActive())
    {
        if (m_HaloHandle == 0)
        {
            m_HaloHandle = halos->AddHalo();
            // No handle was given out, so there is nothing to update; a later refresh tries again.
            if (m_HaloHandle == 0)
                return;
        }
        RenderSettings* settings = GetRenderSettings();
        const float strength = settings ? settings->GetHaloStrength() : 0.5f;
        // With strength 0.5, intensity 1 and a white opaque colour k is 0.5, and a range of 10
        // gives a halo size of 5.
        const float k = strength * m_Intensity * m_Color.a;
        const ColorRGBA32 color = ColorRGBAfToRGBA32(ColorRGBAf(m_Color.r * k, m_Color.g * k, m_Color.b * k, m_Color.a * k));
        Corva::GameObject* gameObject = GetGameObject();
        Transform* transform = gameObject->GetTransform();
        const unsigned layer = gameObject->GetLayer();
        // Shifting a 32-bit value by 32 or more is undefined, so such a layer gives an empty mask.
        halos->UpdateHalo(m_HaloHandle, transform ? transform->GetPosition() : m_WorldPosition, color,
                          strength * m_Range, layer < 32 ? (1u << layer) : 0u);
    }
    else if (m_HaloHandle != 0)
    {
        if (halos)
            halos->DeleteHalo(m_HaloHandle);
        // Cleared even without a manager, so a stale handle is never passed to one set later.
        m_HaloHandle = 0;
    }
}

void Light::RefreshFlare()
{
    // Lens flare assets are not a registered class, so m_Flare never resolves: only an entry made
    // earlier can need removing.
    FlareManagerInterface* flares = s_FlareManager;
    // Here -1 means no entry, unlike the halo handle, where it is 0.
    if (m_FlareHandle != -1)
    {
        if (flares)
            flares->DeleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

void Light::RefreshCachedTransform()
{
    Corva::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject ? gameObject->GetTransform() : nullptr;
    // Without a transform the last cached matrices and position stay in use.
    if (!transform)
        return;
    // The scale is left out, so an object's scale does not distort light space. The second matrix
    // is the inverse of the first, which keeps the pair consistent.
    m_WorldToLocalMatrix = transform->GetWorldToLocalMatrixNoScale();
    InvertMatrix3x4(m_WorldToLocalMatrix.m_Data, m_LocalToWorldMatrix.m_Data);
    m_WorldPosition = transform->GetPosition();
}

void Light::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    if ((mode & 1) == 0 && GetEnabled())
    {
        Corva::GameObject* gameObject = GetGameObject();
        if (gameObject && gameObject->IsActiveInHierarchy())
        {
            // Comes first because the halo falls back to the cached position when there is no
            // transform.
            RefreshCachedTransform();
            RefreshHalo();
            RefreshFlare();
        }
    }
    m_VertexLightValid = false;
    Precalc();
}

void Light::OnTransformChanged()
{
    // A light that is not added skips the work; AddToManager refreshes the cached transform when
    // it joins. The vertex light is marked stale either way, as it is built from the transform.
    if (IsAddedToManager())
    {
        RefreshCachedTransform();
        Precalc();
    }
    m_VertexLightValid = false;
}

void Light::AddToManager()
{
    RefreshCachedTransform();
    if (s_LightManager)
        s_LightManager->AddLight(*this);
    RefreshHalo();
    RefreshFlare();
}

void Light::RemoveFromManager()
{
    // The node unlinks itself, so this works even when the manager is already gone.
    m_ListNode.RemoveFromList();
    if (m_HaloHandle != 0)
    {
        if (s_HaloManager)
            s_HaloManager->DeleteHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
    if (m_FlareHandle != -1)
    {
        if (s_FlareManager)
            s_FlareManager->DeleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

void Light::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    // The pattern of the setters below: mark the vertex light stale if it depends on the value,
    // then rebuild the derived state.
    m_VertexLightValid = false;
    Precalc();
}

void Light::SetType(int type)
{
    m_Type = type;
    m_VertexLightValid = false;
    Precalc();
}

void Light::SetIntensity(float intensity)
{
    m_Intensity = intensity;
    m_VertexLightValid = false;
    Precalc();
}

void Light::SetRange(float range)
{
    m_Range = range;
    m_VertexLightValid = false;
    Precalc();
}

void Light::SetSpotAngle(float angle)
{
    m_SpotAngle = angle;
    m_VertexLightValid = false;
    Precalc();
}

void Light::SetCookie(Texture* cookie)
{
    m_Cookie = PPtr<Texture>(cookie);
    // The vertex light stays valid, since GetVertexLight does not read the cookie.
    Precalc();
}

void Light::SetDrawHalo(bool draw)
{
    m_DrawHalo = draw;
    // Precalc ends in RefreshHalo, which adds or removes the halo at once.
    Precalc();
}

void Light::SetRenderMode(int mode)
{
    m_RenderMode = mode;
}

int Light::GetShadowResolution() const
{
    // -1 means the light has no resolution of its own and follows the current quality level, or a
    // default-built setting if there is no quality manager.
    if (m_Shadows.m_Resolution != -1)
        return m_Shadows.m_Resolution;
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality ? quality->GetCurrent().shadowResolution : QualitySetting().shadowResolution;
}

// Range and angle limit only point and spot lights; any other type counts as visible here.
bool Light::HasVisibleEffect() const
{
    if (m_Type == kLightPoint)
        return m_Range >= 1e-8f;
    if (m_Type == kLightSpot)
        return m_Range >= 0.001f && m_SpotAngle >= 0.001f;
    return true;
}

float Light::GetAttenuationForSqrDistance(float sqrDistance) const
{
    // The same falloff as LightQuadraticAttenuation. At half the range it gives 1 / (1 + 6.25) =
    // 0.138, at the full range 1 / 26 = 0.038, so it does not reach zero there.
    return 1.0f / (1.0f + sqrDistance * 25.0f / (m_Range * m_Range));
}

float LightQuadraticAttenuation(float range)
{
    // A range of 10 gives 0.25. The range must not be 0.
    return 25.0f / (range * range);
}

// Fills the device's description from the live transform, or from the cached position and a +z
// direction if there is none. Colour and range are written for every type, even an unsupported
// one.
void Light::GetVertexLight(GfxVertexLight& out)
{
    Corva::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject ? gameObject->GetTransform() : nullptr;
    const Vector3f position = transform ? transform->GetPosition() : m_WorldPosition;
    const Vector3f forward = transform ? transform->TransformDirection(Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
    out.type = m_Type;
    switch (m_Type)
    {
        case kLightSpot:
            out.position = Vector4f(position.x, position.y, position.z, 1.0f);
            out.spotDirection = Vector4f(forward.x, forward.y, forward.z, 0.0f);
            out.spotAngle = m_SpotAngle;
            out.quadAtten = LightQuadraticAttenuation(m_Range);
            break;
        case kLightDirectional:
            // The position field carries a direction here, marked by w = 0; point and spot lights
            // use w = 1.
            out.position = Vector4f(forward.x, forward.y, forward.z, 0.0f);
            out.quadAtten = 0.0f;
            out.spotAngle = -1.0f;
            out.spotDirection = Vector4f(1, 0, 0, 0);
            break;
        case kLightPoint:
            out.position = Vector4f(position.x, position.y, position.z, 1.0f);
            out.spotAngle = -1.0f;
            out.quadAtten = LightQuadraticAttenuation(m_Range);
            out.spotDirection = Vector4f(1, 0, 0, 0);
            break;
        case kLightArea:
            break;
        default:
            ErrorStringObject("Unsupported light type", GetInstanceID());
            break;
    }
    out.color = m_FinalColor;
    out.range = m_Range;
}

void Light::SetupVertexLight(int index, float intensityMultiplier)
{
    if (!m_VertexLightValid)
    {
        GetVertexLight(m_VertexLight);
        m_VertexLightValid = true;
    }
    // Computed from m_FinalColor on each call, not from the stored colour, so multipliers do not
    // pile up: two calls with 0.5 both give half, not a quarter.
    m_VertexLight.color = ColorRGBAf(m_FinalColor.r * intensityMultiplier, m_FinalColor.g * intensityMultiplier,
                                     m_FinalColor.b * intensityMultiplier, m_VertexLight.color.a);
    GetGfxDevice().SetLight(index, m_VertexLight);
}

void Light::InitializeClass()
{
    if (!s_LightManager)
        s_LightManager = NewObjectWithLabel<LightManager>(kMemRenderer);
    RegisterMessageCallback(ClassID, kOnTransformChanged, &OnTransformChangedHandler, kParamNone);
}

void Light::CleanupClass()
{
    if (!s_LightManager)
        return;
    // Lights may outlive the manager. Clearing their links first keeps their nodes from pointing
    // at a deleted list head when they unlink later.
    s_LightManager->GetAllLights().ClearLinksOfAll();
    DeleteObjectWithLabel(s_LightManager, kMemRenderer);
    s_LightManager = nullptr;
}

void RegisterLightClass()
{
    // The check makes repeated calls harmless.
    if (!Object::HasClassCallbacks(Light::ClassID))
        Object::RegisterClassCallbacks(Light::ClassID, &Light::RegisterClass, &Light::InitializeClass, nullptr,
                                       &Light::CleanupClass);
}

HaloManagerInterface* GetHaloManagerInterface()
{
    return s_HaloManager;
}

FlareManagerInterface* GetFlareManagerInterface()
{
    return s_FlareManager;
}

void SetHaloManagerInterface(HaloManagerInterface* manager)
{
    s_HaloManager = manager;
}

void SetFlareManagerInterface(FlareManagerInterface* manager)
{
    s_FlareManager = manager;
}

LightManager* GetLightManager()
{
    return s_LightManager;
}

void LightManager::AddLight(Light& light)
{
    // The list links the node inside the light and does not own the light.
    m_Lights.push_back(light.GetListNode());
}

void LightManager::RemoveLight(Light& light)
{
    light.GetListNode().RemoveFromList();
}

int LightManager::GetLightCount() const
{
    return m_Lights.size_slow();
}

void LightManager::GetLightsOfType(int type, int layer, dynamic_array<Light*>& outLights)
{
    // Layer 3 gives bit 8. A layer outside 0 to 31 gives 0, which matches no culling mask, so no
    // light is found.
    const UInt32 layerBit = (layer >= 0 && layer < 32) ? (1u << layer) : 0u;
    for (List<Light>::Node* node = m_Lights.begin(); node != m_Lights.end(); node = node->GetNext())
    {
        Light* light = node->GetData();
        // Matches are appended; entries already in the array are kept.
        if (light->GetType() == type && (light->GetCullingMask() & layerBit) != 0)
            outLights.push_back(light);
    }
}
