#pragma once
// The component that lights the scene: a spot, directional or point light (and a baked-only area
// type). Besides its serialized fields it keeps what it derives from them whenever one changes:
// the final colour (linear when rendering is linear, times the intensity), the spot cone terms,
// the light texture with its kind and the light keyword. Enabled lights on active objects are in
// the global light list, in order of registration.

#include "Runtime/Camera/Effects/Flare.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/GfxDevice/VertexLightParams.h"

class Texture;

// Spot, directional and point are the device's vertex light types; the baked-only area type
// follows them.
enum
{
    kLightArea = 3,
};

enum LightRenderMode
{
    kLightRenderAuto = 0,
    kLightRenderImportant = 1,
    kLightRenderNotImportant = 2,
};

// Which light texture a light uses (the light texture matrix differs per kind).
enum LightTextureKind
{
    kLightTextureSpotCookie = 0,
    kLightTexturePoint = 1,
    kLightTextureDirectionalCookie = 2,
    kLightTextureNone = 3,
};

// Indices of the light keywords: the first five of the shader keyword map.
enum LightKeyword
{
    kLightKeywordSpot = 0,
    kLightKeywordDirectional = 1,
    kLightKeywordDirectionalCookie = 2,
    kLightKeywordPoint = 3,
    kLightKeywordPointCookie = 4,
    kLightKeywordCount = 5,
};

struct ShadowSettings
{
    int m_Type = 0;
    int m_Resolution = -1;
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_Softness = 4.0f;
    float m_SoftnessFade = 1.0f;

    // The defaults: no shadows, the quality level's resolution, strength 1, bias 0.05, softness 4
    // and softness fade 1.
    void Reset() { *this = ShadowSettings(); }

    static const char* GetTypeString() { return "ShadowSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class Light;
typedef ListNode<Light> LightListNode;

class Light : public Behaviour
{
    CORVA_OBJECT_CLASS(Light, Behaviour, 108)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    Light(int memoryLabel, ObjectCreationMode mode);
    ~Light() override;

    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    void SetColor(const ColorRGBAf& color);
    // Recomputes every derived value.
    void Precalc();
    void OnTransformChanged();

    int GetShadowResolution() const;
    bool HasVisibleEffect() const;
    float GetAttenuationForSqrDistance(float sqrDistance) const;
    void GetVertexLight(GfxVertexLight& out);
    // Hands the light to the device as fixed-function light index, colour scaled by multiplier.
    void SetupVertexLight(int index, float intensityMultiplier);

    // Setters for code and tests; each ends with Precalc, as the load paths do.
    void SetType(int type);
    void SetIntensity(float intensity);
    void SetRange(float range);
    void SetSpotAngle(float angle);
    void SetCookie(Texture* cookie);
    void SetRenderMode(int mode);
    void SetCullingMask(UInt32 mask) { m_CullingMask = mask; }
    void SetLightmapping(int mode) { m_Lightmapping = mode; }
    void SetActuallyLightmapped(bool baked) { m_ActuallyLightmapped = baked; }
    void SetDrawHalo(bool draw);
    ShadowSettings& GetShadows() { return m_Shadows; }
    const ShadowSettings& GetShadows() const { return m_Shadows; }

    int GetType() const { return m_Type; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    const ColorRGBAf& GetFinalColor() const { return m_FinalColor; }
    float GetIntensity() const { return m_Intensity; }
    float GetRange() const { return m_Range; }
    float GetSpotAngle() const { return m_SpotAngle; }
    float GetCookieSize() const { return m_CookieSize; }
    float GetSpotCotangent() const { return m_CotanHalfSpotAngle; }
    float GetSpotInverseCosine() const { return m_InvCosHalfSpotAngle; }
    int GetRenderMode() const { return m_RenderMode; }
    int GetLightmapping() const { return m_Lightmapping; }
    bool IsActuallyLightmapped() const { return m_ActuallyLightmapped; }
    bool GetDrawHalo() const { return m_DrawHalo; }
    UInt32 GetCullingMask() const { return m_CullingMask; }
    Texture* GetCookie() const;
    bool HasCookie() const { return GetCookie() != nullptr; }
    int GetLightTextureID() const { return m_LightTextureID; }
    int GetLightTextureKind() const { return m_LightTextureKind; }
    int GetLightKeyword() const { return m_KeywordIndex; }
    const Matrix4x4f& GetWorldToLocalMatrix() const { return m_WorldToLocalMatrix; }
    const Vector3f& GetWorldPosition() const { return m_WorldPosition; }
    // The light's local-to-world matrix without scale: the inverse of the cached world-to-local
    // matrix, worked out when that is refreshed, as culling reads it per light and per object.
    const Matrix4x4f& GetLocalToWorldMatrix() const { return m_LocalToWorldMatrix; }
    LightListNode& GetListNode() { return m_ListNode; }

    // Shader set-up of this light: "_LightColor0" (final colour times multiplier) and its light
    // texture as "_LightTexture0"; its light keyword alone among the five; the matrix from world
    // space into its light texture's space (output untouched for kind 3).
    void SetLightShaderParams(float multiplier) const;
    void SetLightKeyword() const;
    void GetLightTextureMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& outMatrix) const;

    static void InitializeClass();
    static void CleanupClass();

    int GetHaloHandle() const { return m_HaloHandle; }
    int GetFlareHandle() const { return m_FlareHandle; }
    // Brings the halo and flare entries in line with the light's state.
    void RefreshHalo();
    void RefreshFlare();

private:
    void RefreshCachedTransform();
    bool IsLitAndActive();

    LightListNode m_ListNode;
    Matrix4x4f m_WorldToLocalMatrix;
    Matrix4x4f m_LocalToWorldMatrix;
    Vector3f m_WorldPosition = Vector3f(0, 0, 0);
    ShadowSettings m_Shadows;
    ColorRGBAf m_Color = ColorRGBAf(1, 1, 1, 1);
    ColorRGBAf m_FinalColor = ColorRGBAf(1, 1, 1, 1);
    PPtr<Flare> m_Flare;
    PPtr<Texture> m_Cookie;
    UInt32 m_CullingMask = 0xFFFFFFFFu;
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    float m_SpotAngle = 30.0f;
    float m_CookieSize = 10.0f;
    float m_CotanHalfSpotAngle = 3.7320508f;
    float m_InvCosHalfSpotAngle = 1.0352762f;
    int m_RenderMode = kLightRenderAuto;
    int m_Lightmapping = 1;
    int m_Type = kLightPoint;
    bool m_DrawHalo = false;
    bool m_ActuallyLightmapped = false;
    int m_LightTextureID = 0;
    int m_LightTextureKind = kLightTextureNone;
    int m_KeywordIndex = kLightKeywordPoint;
    int m_HaloHandle = 0;
    int m_FlareHandle = -1;
    GfxVertexLight m_VertexLight;
    bool m_VertexLightValid = false;
};

// The global list of registered lights, created with the light class and gone at its cleanup.
class LightManager
{
public:
    // Appends at the end; a light already linked moves there.
    void AddLight(Light& light);
    void RemoveLight(Light& light);
    // In list order, every light of the type that lights the layer.
    void GetLightsOfType(int type, int layer, dynamic_array<Light*>& outLights);
    List<Light>& GetAllLights() { return m_Lights; }
    int GetLightCount() const;

private:
    List<Light> m_Lights;
};

// Null before the light class is initialised.
LightManager* GetLightManager();
float LightQuadraticAttenuation(float range);

// Registers class 108 with the light list as its class start-up and clean-up.
void RegisterLightClass();
