#pragma once
// The splat layers of a terrain asset: one prototype per layer, the alpha maps that weigh them
// (four layers a texture) and the basemap composed from them for distant patches.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Objects/PPtr.h"

class TerrainData;
class Texture2D;

struct SplatPrototype
{
    PPtr<Texture2D> texture;
    PPtr<Texture2D> normalMap;
    Vector2f tileSize{15.0f, 15.0f};
    Vector2f tileOffset{0.0f, 0.0f};

    static const char* GetTypeString() { return "SplatPrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class SplatDatabase
{
public:
    explicit SplatDatabase(TerrainData* owner);
    ~SplatDatabase();
    SplatDatabase(const SplatDatabase&) = delete;
    SplatDatabase& operator=(const SplatDatabase&) = delete;

    static const char* GetTypeString() { return "SplatDatabase"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // After loading: missing alpha maps are made and the basemap is marked for composition.
    void AwakeFromLoad(int mode);
    // Composes the basemap; uploads it when upload is 1.
    void RecalculateBasemap(int upload);
    // Composes and uploads the basemap when it is marked; true when it did.
    bool RegenerateBasemapIfDirty();
    void UploadBasemap();

    dynamic_array<SplatPrototype>& GetSplatPrototypes() { return m_Splats; }
    dynamic_array<PPtr<Texture2D>>& GetAlphaTextures() { return m_AlphaTextures; }
    int GetAlphamapResolution() const { return m_AlphamapResolution; }
    int GetBaseMapResolution() const { return m_BaseMapResolution; }
    void SetAlphamapResolution(int resolution) { m_AlphamapResolution = resolution; }
    void SetBaseMapResolution(int resolution) { m_BaseMapResolution = resolution; }
    bool IsBasemapDirty() const { return m_BasemapDirty; }
    void SetBasemapDirty() { m_BasemapDirty = true; }

    // All weights, splat count bytes a texel: out[t * n + s] is layer s's weight at texel t.
    void GetAlphamaps(dynamic_array<UInt8>& out);
    // Entry i of the alpha maps, resolved; null when it does not resolve.
    Texture2D* GetAlphaTexture(int index);
    // Null when none was composed yet, or once the engine destroyed it.
    Texture2D* GetBasemap() const;

private:
    // A registered ARGB32 alpha map of the alpha-map resolution filled with the colour.
    Texture2D* CreateAlphaTexture(const float color[4]);

    TerrainData* m_Owner;
    dynamic_array<SplatPrototype> m_Splats;
    dynamic_array<PPtr<Texture2D>> m_AlphaTextures;
    // Composed here, owned, registered at the first upload.
    Texture2D* m_Basemap = nullptr;
    // Its instance ID from the first upload on (0 before).
    int m_BasemapID = 0;
    int m_AlphamapResolution = 512;
    int m_BaseMapResolution = 512;
    bool m_BasemapDirty = true;
};
