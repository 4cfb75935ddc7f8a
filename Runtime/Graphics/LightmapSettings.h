#pragma once
// The scene's baked lightmaps: texture sets indexed by the renderers' lightmap index, the
// lightmaps mode, the colour space they were baked in and the light-probe asset. Additive scene
// loads append their sets. The render code reads the texture IDs from a flat table of three per set.

#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class Texture2D;

struct LightmapData
{
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;
    // Set at run time only; never written to files.
    PPtr<Texture2D> m_ThirdLightmap;

    static const char* GetTypeString() { return "LightmapData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class LightmapSettings : public LevelGameManager
{
    CORVA_OBJECT_CLASS(LightmapSettings, LevelGameManager, 157)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr int kMaxLightmaps = 254;
    enum LightmapsMode
    {
        kSingleLightmapsMode = 0,
        kDualLightmapsMode = 1,
        kDirectionalLightmapsMode = 2,
    };

    LightmapSettings(int memoryLabel, ObjectCreationMode mode);
    ~LightmapSettings() override;

    void OnAfterLoad(int mode) override;

    // The light-probe object, or null (also when the reference names an object of another class).
    Object* GetLightProbes() const;
    int GetLightProbesInstanceID() const { return m_LightProbes; }
    void SetLightProbesInstanceID(int instanceID) { m_LightProbes = instanceID; }
    bool UseDualLightmapsInForward() const;
    // Never beyond 254 sets; the surplus is dropped with an error.
    void AppendLightmaps(const std::vector<LightmapData>& lightmaps);
    void SetLightmaps(const std::vector<LightmapData>& lightmaps);

    const std::vector<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    // Three IDs per set: lightmap, indirect lightmap, third lightmap (0 for a null reference).
    const TextureID* GetLightmapTextureIDs() const { return m_TextureIDs.data(); }
    int GetLightmapTextureCount() const { return (int)(m_TextureIDs.size() / 3); }
    int GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int mode) { m_LightmapsMode = mode; }
    int GetBakedColorSpace() const { return m_BakedColorSpace; }
    void SetBakedColorSpace(int space) { m_BakedColorSpace = space; }
    bool GetUseDualLightmapsInForwardFlag() const { return m_UseDualLightmapsInForward; }
    void SetUseDualLightmapsInForwardFlag(bool value) { m_UseDualLightmapsInForward = value; }

private:
    void RebuildTextureIDs();

    std::vector<TextureID> m_TextureIDs;
    int m_LightProbes = 0;
    std::vector<LightmapData> m_Lightmaps;
    int m_LightmapsMode = kDualLightmapsMode;
    int m_BakedColorSpace = 0;
    bool m_UseDualLightmapsInForward = false;
};

// The scene's lightmap settings in global manager slot 20, or null.
LightmapSettings* GetLightmapSettings();
// Registers the class with the object model (before InitializeAllClasses).
void RegisterLightmapSettingsClass();
