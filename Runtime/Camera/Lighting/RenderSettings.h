#pragma once
// The level's global lighting look: fog, ambient light, the skybox material, halo and flare
// strengths, and the textures of halos and of spot lights without a cookie. It pushes its fog
// into the device when loaded and hands the ambient colour to the render loops.

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Objects/PPtr.h"

class Texture2D;
namespace Corva
{
class Material;
}

class RenderSettings : public LevelGameManager
{
    CORVA_OBJECT_CLASS(RenderSettings, LevelGameManager, 104)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    RenderSettings(int memoryLabel, ObjectCreationMode mode);

    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;

    void ApplyFog();
    void ApplyAmbient();
    void ApplyHaloTexture();
    // 1 - e^(-(d density)^2) with fog on, whatever the mode; 0 with fog off.
    float CalcFogFactor(float distance) const;
    // m_SpotCookie, else the built-in "Soft.psd"; null when neither exists.
    Texture2D* GetDefaultSpotCookie();

    const ColorRGBAf& GetAmbientLight() const { return m_AmbientLight; }
    void SetAmbientLight(const ColorRGBAf& color) { m_AmbientLight = color; }
    float GetHaloStrength() const { return m_HaloStrength; }
    void SetHaloStrength(float strength) { m_HaloStrength = strength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    float GetFlareFadeSpeed() const { return m_FlareFadeSpeed; }
    bool GetUseFog() const { return m_Fog; }
    void SetUseFog(bool fog) { m_Fog = fog; }
    int GetFogMode() const { return m_FogMode; }
    void SetFogMode(int mode) { m_FogMode = mode; }
    const ColorRGBAf& GetFogColor() const { return m_FogColor; }
    void SetFogColor(const ColorRGBAf& color) { m_FogColor = color; }
    float GetLinearFogStart() const { return m_LinearFogStart; }
    void SetLinearFogStart(float start) { m_LinearFogStart = start; }
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    void SetLinearFogEnd(float end) { m_LinearFogEnd = end; }
    float GetFogDensity() const { return m_FogDensity; }
    void SetFogDensity(float density) { m_FogDensity = density; }
    void SetSpotCookie(Texture2D* cookie);
    // The skybox of cameras without their own skybox component; null for none.
    Corva::Material* GetSkyboxMaterial() const;
    void SetSkyboxMaterial(Corva::Material* material);

    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass();

private:
    ColorRGBAf m_AmbientLight = ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
    float m_HaloStrength = 0.5f;
    float m_FlareStrength = 1.0f;
    float m_FlareFadeSpeed = 3.0f;
    bool m_Fog = false;
    int m_FogMode = 3;
    ColorRGBAf m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    float m_LinearFogStart = 0.0f;
    float m_LinearFogEnd = 300.0f;
    float m_FogDensity = 0.01f;
    PPtr<Texture2D> m_SpotCookie;
    PPtr<Texture2D> m_HaloTexture;
    PPtr<Corva::Material> m_SkyboxMaterial;
};

// The manager of level slot 18, or null.
RenderSettings* GetRenderSettings();
// Registers class 104 with its callbacks: the field rename and the light list, the built-in
// textures after initialisation, the light list's end at clean-up.
void RegisterRenderSettingsClass();
